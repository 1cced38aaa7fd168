/*
 * Adds the three grid options to a command's own, prints their shared help and carries the parsed
 * result into the transformation options. A command must pass its specs through with_grid_options
 * before parsing, since the reader looks the options up by the same long names.
 */
#include "app/grid_options.h"

#include <cstdio>

namespace {

const char *const kGridOptionsHelp =
    "      --grid FILE      shift the datum by this NTv2 grid instead of the ones\n"
    "                       DIR/grids.txt names for the pair; repeatable, tried in\n"
    "                       the order given (from the source's datum to the\n"
    "                       target's; inverse where its ellipsoids run the other way)\n"
    "      --no-grid        the seven parameters of the definition files (as the\n"
    "                       library's exports), whatever grids.txt says\n"
    "      --grid-fallback  a point outside every grid gets the seven parameters\n"
    "                       and code 2000 (3000 + c with a height-model code c)\n"
    "                       instead of failing with code 801\n";

}  // namespace

std::vector<OptionSpec> with_grid_options(std::vector<OptionSpec> own) {
    // The 0 means no short form; the last true makes the option repeatable, so its files are
    // collected in parsed.repeated.
    own.push_back({"grid", 0, true, true});
    own.push_back({"no-grid", 0, false});
    own.push_back({"grid-fallback", 0, false});
    return own;
}

void print_help_with_grid_options(const char *before, const char *after) {
    std::fputs(before, stdout);
    std::fputs(kGridOptionsHelp, stdout);
    std::fputs(after, stdout);
}

bool read_grid_options(const ParsedArguments &parsed, lagetrans::TransformationOptions *options,
                       std::string *error) {
    // The parser creates this entry only together with a value, so a list that is found holds at
    // least one file.
    const auto given = parsed.repeated.find("grid");
    const bool no_grid = parsed.has("no-grid");
    if (given != parsed.repeated.end()) {
        if (no_grid) {
            *error = "--grid and --no-grid exclude each other";
            return false;
        }
        for (const std::string &file : given->second) {
            if (file.empty()) {
                *error = "--grid takes a file name, not an empty text";
                return false;
            }
        }
        // The order of the command line is kept, because it is the order of priority.
        options->grids = given->second;
    } else if (no_grid) {
        // An empty list is assigned on purpose: it says "no grids", whereas with neither option
        // grids is left as the caller had it.
        options->grids = std::vector<std::string>{};
    }
    options->grid_fallback = parsed.has("grid-fallback");
    // Fallback without --grid is accepted, since grids may still come from grids.txt.
    if (options->grid_fallback && no_grid) {
        *error = "--grid-fallback needs grids, which --no-grid turns off";
        return false;
    }
    return true;
}
