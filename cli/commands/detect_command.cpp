// lagetrans detect: which systems of a catalogue the points of a text file
// (or the vertices of a vector file's features) fit as their source, best
// first, with the share of points that fit.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "commands/layout_options.h"
#include "app/data_directory.h"
#include "app/table.h"
#include "commands/commands.h"
#include "lagetrans/prepared.hpp"
#include "text/input_lines.h"
#include "text/point_records.h"
#include "transform/source_check.h"
#include "transform/vector_dispatch.h"

namespace {

const char *const kCommand = "detect";

const char *const kHelp =
    "Usage: lagetrans detect [-d DIR] [--columns KEY=COL,...] [--order xy|yx]\n"
    "                        [--decimal .|,] [FILE]\n"
    "\n"
    "Lists the systems of the catalogue DEFAULT of DIR whose checks the points of\n"
    "FILE (default or \"-\": standard input) pass as their source: zone digits,\n"
    "the range of latitudes, longitudes and northings, and the system's area of\n"
    "use (extents.txt), best first, with the share of the points that fit, as\n"
    "given or with x and y exchanged. FILE is read as lagetrans transform reads\n"
    "text files (plain point lines or a table with a header row); of a GIS vector\n"
    "file (.gpkg, .shp, .geojson, ...) the vertices of its features are checked.\n"
    "\n"
    "  -d, --dir DIR        directory of reference systems\n"
    "      --columns, --order, --decimal   as for lagetrans transform\n"
    "  -h, --help           this text\n"
    "\n"
    "Exit status: 0 some system fits most of the points, 1 none does, 2 wrong\n"
    "arguments, or a file or catalogue that cannot be read.\n";

// Points read at most; the checks take an even sample of them.
constexpr size_t kMostPoints = 1000000;
// Upper limit for the points handed to the checks; the count printed at the end still covers all
// points read.
constexpr size_t kSamplePoints = 2000;

// Rounds down, so that 1999 of 2000 points show as 99 % and not as 100 %. The small addition makes
// up for binary fractions: 0.29 * 100.0 comes out just below 29 and would otherwise show as 28 %.
std::string percent(double share) {
    return std::to_string(static_cast<int>(std::floor(share * 100.0 + 1e-9))) + " %";
}

}  // namespace

// Collects points from a vector or a text file into one PointSample, thins it and lets the
// directory rate its systems against it. The exit status tells whether some system reached
// kLeastFittingShare, not merely whether the table has rows.
int run_detect(const std::vector<std::string> &args) {
    static const std::vector<OptionSpec> specs = {
        {"dir", 'd', true}, {"columns", 0, true}, {"order", 0, true}, {"decimal", 0, true}};
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, specs, &parsed, &error)) return usage_error(kCommand, error);
    if (parsed.help) {
        std::fputs(kHelp, stdout);
        return kExitSuccess;
    }
    if (parsed.positionals.size() > 1) {
        return usage_error(kCommand, "too many arguments: \"" + parsed.positionals[1] + "\"");
    }
    const std::string input = parsed.positionals.empty() ? "-" : parsed.positionals[0];
    LayoutRules rules;
    if (!read_layout_options(parsed, &rules, &error)) return usage_error(kCommand, error);
    // Decides how the input is read and, further down, which hint is given for exchanged axes.
    const bool vector = is_vector_path(input);
    std::string directory_path;
    const auto given = parsed.values.find("dir");
    if (!choose_directory(given == parsed.values.end() ? nullptr : &given->second,
                          &directory_path, &error)) {
        return usage_error(kCommand, error);
    }

    // Held by pointer so that the directory can be built inside the try block and still be used
    // after it.
    std::unique_ptr<lagetrans::Directory> directory;
    try {
        directory = std::make_unique<lagetrans::Directory>(directory_path);
    } catch (const std::exception &failure) {
        report_error(kCommand, failure.what());
        return kExitUsage;
    }
    report_load_notes(kCommand, *directory);

    PointSample points;
    bool table = false;
    if (vector) {
        // The vertices of the features, through the vector module.
        std::vector<double> vertices;
        if (!read_vector_vertices(input, kMostPoints, false, &vertices, stderr, &error)) {
            report_error(kCommand, error);
            return kExitUsage;
        }
        points = vertex_points(vertices);
    } else {
        const bool from_stdin = input == "-";
        // Standard input is used as it is already open, and for that reason it is not closed below
        // either.
        std::FILE *file = from_stdin ? stdin : std::fopen(input.c_str(), "rb");
        if (file == nullptr) {
            report_error(kCommand, "cannot open the input \"" + input + "\"");
            return kExitUsage;
        }
        InputLines lines(file);
        RecordReader reader(&lines, rules);
        Block block;
        // The limit is tested before each further block. fill returns false at the end of the
        // input as well as on an error, so the loop's end alone does not tell which it was.
        while (points.size() < kMostPoints && reader.fill(&block, &error)) {
            // All chunks of a block must be parsed before add_points collects their points.
            for (size_t chunk = 0; chunk < block.chunks.size(); ++chunk) parse_chunk(&block, chunk);
            add_points(block, &points);
            // Kept for the hint on exchanged axes, since block is gone by then.
            table = block.layout.mode == FileMode::table;
        }
        // Asked before the file is closed, because lines still works on it.
        const bool failed = lines.failed();
        if (!from_stdin) std::fclose(file);
        // An error set by the reader takes precedence; a plain read failure has no text of its own
        // and gets the general one.
        if (!error.empty() || failed) {
            report_error(kCommand, error.empty() ? "reading \"" + input + "\" failed" : error);
            return kExitUsage;
        }
    }
    // The file could be read but gave nothing to check, hence kExitFailure and not kExitUsage.
    if (points.size() == 0) {
        report_error(kCommand, "\"" + input + "\" holds no point that could be read");
        return kExitFailure;
    }

    const PointSample sample = thinned(points, kSamplePoints);
    // The heading is the first row, so a size of 1 after the loop means that no system was listed.
    std::vector<std::vector<std::string>> rows = {{"Lagestatus", "Fit", "Axes", "System"}};
    bool most = false;
    for (const lagetrans::SystemFit &fit :
         directory->fits(sample.size(), sample.x.data(), sample.y.data(), sample.h.data())) {
        const lagetrans::System *system = directory->find(fit.lagestatus);
        if (system == nullptr) continue;
        // The exchanged order must fit strictly more points: with 1500 fitting either way, the
        // points count as given.
        const bool exchanged = fit.fitting_swapped > fit.fitting;
        const double share = exchanged ? fit.swapped_share() : fit.share();
        // The share is that of the better order, so zero means that the system fits in neither.
        if (share == 0.0) continue;
        // Systems below the threshold are still listed; they just do not make the run a success.
        most = most || share >= kLeastFittingShare;
        rows.push_back({std::to_string(fit.lagestatus), percent(share),
                        exchanged ? (vector  ? "x and y exchanged"
                                     : table ? "x and y exchanged (--columns)"
                                             : "x and y exchanged (--order)")
                                  : "as given",
                        system_label(*directory, *system)});
    }
    // The count includes points left out by the thinning. The temporary string lives until printf
    // returns, so passing its c_str() is valid.
    std::printf("%zu points%s\n", points.size(),
                sample.size() < points.size()
                    ? (", " + std::to_string(sample.size()) + " of them looked at").c_str()
                    : "");
    if (rows.size() == 1) {
        std::printf("no system of the catalogue fits them\n");
        return kExitFailure;
    }
    std::fputs(format_table(rows, {true, true, false, false}).c_str(), stdout);
    return most ? kExitSuccess : kExitFailure;
}
