// lagetrans datum: how a pair of systems moves a point between their
// datums: by the seven parameters of the definition files or by NTv2 grids
// (which, in which direction, over which extent), as transform would use
// them with the same options.
#include <cstdio>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/data_directory.h"
#include "app/grid_options.h"
#include "commands/commands.h"
#include "lagetrans/prepared.hpp"

namespace {

const char *const kCommand = "datum";

const char *const kHelp =
    "Usage: lagetrans datum [-d DIR] [--grid FILE]... [--no-grid] [--grid-fallback]\n"
    "                       S T\n"
    "       lagetrans show [-d DIR] S T\n"
    "\n"
    "Shows the datum step from the system with Lagestatus S to the one with\n"
    "Lagestatus T, as 'lagetrans transform -s S -t T' with the same options uses\n"
    "it: the seven parameters of the definition files, or the NTv2 grids that\n"
    "DIR/grids.txt (or --grid) names for the pair, each with the datums it\n"
    "joins, the direction it is applied in, its sub-grids and its extent, and\n"
    "what becomes of a point outside every grid.\n"
    "\n"
    "  -d, --dir DIR        directory of reference systems (default: the tool's\n"
    "                       data/systems)\n";

// The help is kept in two parts because print_help_with_grid_options takes them separately.
const char *const kHelpRest =
    "  -h, --help           this text\n"
    "\n"
    "Exit status: 0 shown, 2 wrong arguments, a system that cannot be used or a\n"
    "grid that cannot be read.\n";

}  // namespace

// Checks the arguments first, then loads the systems and prints the two systems and the step
// between their datums. Every failure, of the arguments or of the data, ends in kExitUsage.
int run_datum(const std::vector<std::string> &args) {
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, with_grid_options({{"dir", 'd', true}}), &parsed, &error)) {
        return usage_error(kCommand, error);
    }
    // Answered before the operands are counted, so that --help works without S and T.
    if (parsed.help) {
        print_help_with_grid_options(kHelp, kHelpRest);
        return kExitSuccess;
    }
    lagetrans::TransformationOptions options;
    if (!read_grid_options(parsed, &options, &error)) return usage_error(kCommand, error);
    if (parsed.positionals.size() != 2) {
        return usage_error(kCommand, "give the source and the target Lagestatus, S T");
    }
    // Exactly two positionals are certain here, so the loop can index them directly; lagestatus[0]
    // is the source and lagestatus[1] the target.
    std::int32_t lagestatus[2];
    for (int k = 0; k < 2; ++k) {
        if (!parse_int32(parsed.positionals[k], &lagestatus[k])) {
            return usage_error(kCommand, "the Lagestatus \"" + parsed.positionals[k] +
                                             "\" is not an integer");
        }
    }
    std::string directory;
    const auto given = parsed.values.find("dir");
    // A missing --dir is passed as a null pointer, which keeps it distinct from a --dir with an
    // empty value.
    if (!choose_directory(given == parsed.values.end() ? nullptr : &given->second, &directory,
                          &error)) {
        return usage_error(kCommand, error);
    }
    // Loading the directory and setting up the pair report failure by throwing. Both are done
    // before the first printf, so a system or grid that cannot be used leaves standard output
    // empty.
    try {
        const lagetrans::Directory loaded(directory);
        // Takes the same options as read from the command line, since they decide which datum step
        // the pair gets.
        const lagetrans::Transformation pair(loaded, lagestatus[0], lagestatus[1], options);
        const auto system = [](const char *role, const lagetrans::System &s) {
            std::printf("%s: Lagestatus %d, %s (%s)\n", role, static_cast<int>(s.lagestatus),
                        s.name.c_str(), s.ellipsoid.c_str());
        };
        system("source", pair.source());
        system("target", pair.target());
        const std::string step = lagetrans::describe(pair.datum_step());
        std::printf("datum step: %s\n", step.c_str());
        return kExitSuccess;
    } catch (const lagetrans::Error &failure) {
        report_error(kCommand, failure.what());
    } catch (const std::exception &failure) {
        report_error(kCommand, failure.what());
    }
    // Reached only after one of the handlers above has reported a failure.
    return kExitUsage;
}
