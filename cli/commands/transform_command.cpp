// lagetrans transform: points from one Lagestatus to another, with a
// prepared transformation (the directory read once). The options become a
// request to the text engine (text_transform.h) or, for GIS vector files,
// to the vector dispatch (vector_dispatch.h).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/arguments.h"
#include "app/data_directory.h"
#include "app/progress_bar.h"
#include "commands/commands.h"
#include "lagetrans/prepared.hpp"
#include "transform/text_transform.h"
#include "transform/vector_dispatch.h"

namespace {

const char *const kCommand = "transform";

const char *const kHelp =
    "Usage: lagetrans transform [-d DIR] -s LS -t LS [--height e|n] [--threads N]\n"
    "                           [--columns KEY=COL,...] [--order xy|yx] [--decimal .|,]\n"
    "                           [-p M[,D]] [--strict] [--quiet] [INPUT [OUTPUT]]\n"
    "       lagetrans transform [-d DIR] -s LS -t LS [-f FORMAT] [--ignore-crs]\n"
    "                           [--keep-failed] [--strict] INPUT.gpkg OUTPUT.gpkg\n"
    "\n"
    "Transforms points from the reference system with Lagestatus -s into the one\n"
    "with Lagestatus -t, as the catalogue DEFAULT of DIR lists them.\n"
    "\n"
    "  -d, --dir DIR        directory with DEFAULT, the definition files and\n"
    "                       hoehe.ini (default: the tool's data/systems)\n"
    "  -s, --source LS      Lagestatus of the source system\n"
    "  -t, --target LS      Lagestatus of the target system\n"
    "      --height e|n     the input heights are ellipsoidal (e, default) or\n"
    "                       normal heights (n)\n"
    "      --threads N      worker threads (default: all cores for inputs of more\n"
    "                       than 4096 points, else 1)\n"
    "      --columns KEY=COL,...  the columns of x (northing, latitude), y\n"
    "                       (easting, longitude), h and id, by header name or\n"
    "                       1-based number, e.g. x=Hochwert,y=Rechtswert,h=3\n"
    "      --order xy|yx    without a header row: x before y (default) or the\n"
    "                       easting first (\"Rechtswert Hochwert\")\n"
    "      --decimal .|,    the decimal mark (default: from the first data line)\n"
    "  -p, --precision M[,D]  decimals of metres (default 4) and of degrees\n"
    "                       (default 9)\n"
    "      --strict         a point that does not fit its source system fails\n"
    "  -f, --format NAME    vector output format (GDAL driver name)\n"
    "      --ignore-crs     vector files: do not refuse an input CRS that differs\n"
    "                       from the source system's\n"
    "      --keep-failed    vector files: failed features go to a layer of their own\n"
    "  -q, --quiet          no header naming the two systems\n"
    "  -h, --help           this text\n"
    "\n"
    "INPUT (default or \"-\": standard input) holds one point per line,\n"
    "\"[id] x y [h]\": x the northing, latitude or geocentric X; y the easting,\n"
    "longitude or geocentric Y; h the height or geocentric Z. Angles are decimal\n"
    "degrees. Fields are separated by blanks or tabs, commas or semicolons, as the\n"
    "first point line shows; blank lines and lines starting with # are copied.\n"
    "A first line that names its columns (Rechtswert, Hochwert, Hoehe, Punkt, ...)\n"
    "is a header row: every record is then kept, its coordinate fields replaced,\n"
    "and the heights and the result code appended.\n"
    "\n"
    "OUTPUT (default or \"-\": standard output) gets one line per input line: the\n"
    "id, the target's x and y, the ellipsoidal height h (geocentric: Z) and the\n"
    "normal height H. A point that fails gets \"error\" and its result code in\n"
    "place of the coordinates; its message goes to standard error.\n"
    "\n"
    "Exit status: 0 all points transformed, 1 some point failed or a line could\n"
    "not be read, 2 wrong arguments or no usable systems.\n";

constexpr std::int32_t kMaxThreads = 1024;
constexpr int kMostDecimals = 15;

struct Options {
    std::string directory;
    std::int32_t source_lagestatus = 0;
    std::int32_t target_lagestatus = 0;
    lagetrans::HeightMode height_mode = lagetrans::HeightMode::ellipsoidal;
    std::int32_t threads = 0;  // 0: chosen from the input's size
    bool quiet = false;
    bool strict = false;
    LayoutRules layout;
    std::string vector_format;
    bool ignore_crs = false;
    bool keep_failed = false;
    std::string input = "-";
    std::string output = "-";
};

bool parse_precision(const std::string &text, Precision *precision) {
    const size_t comma = text.find(',');
    std::int32_t metres = 0;
    std::int32_t degrees = precision->degrees;
    if (!parse_int32(text.substr(0, comma), &metres)) return false;
    if (comma != std::string::npos && !parse_int32(text.substr(comma + 1), &degrees)) return false;
    if (metres < 0 || metres > kMostDecimals || degrees < 0 || degrees > kMostDecimals) return false;
    precision->metres = metres;
    precision->degrees = degrees;
    return true;
}

// Returns -1 when the options are right, else the exit status.
int read_options(const std::vector<std::string> &args, Options *options) {
    static const std::vector<OptionSpec> specs = {
        {"dir", 'd', true},        {"source", 's', true},      {"target", 't', true},
        {"height", 0, true},       {"threads", 0, true},       {"quiet", 'q', false},
        {"columns", 0, true},      {"order", 0, true},         {"decimal", 0, true},
        {"precision", 'p', true},  {"strict", 0, false},       {"format", 'f', true},
        {"ignore-crs", 0, false},  {"keep-failed", 0, false},
    };
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, specs, &parsed, &error)) return usage_error(kCommand, error);
    if (parsed.help) {
        std::fputs(kHelp, stdout);
        return kExitSuccess;
    }
    if (!parsed.has("source")) return usage_error(kCommand, "the source Lagestatus -s is missing");
    if (!parsed.has("target")) return usage_error(kCommand, "the target Lagestatus -t is missing");
    if (!parse_int32(parsed.values["source"], &options->source_lagestatus)) {
        return usage_error(kCommand, "the source Lagestatus \"" + parsed.values["source"] +
                                         "\" is not an integer");
    }
    if (!parse_int32(parsed.values["target"], &options->target_lagestatus)) {
        return usage_error(kCommand, "the target Lagestatus \"" + parsed.values["target"] +
                                         "\" is not an integer");
    }
    if (parsed.has("height")) {
        const std::string &mode = parsed.values["height"];
        if (mode == "e" || mode == "E") {
            options->height_mode = lagetrans::HeightMode::ellipsoidal;
        } else if (mode == "n" || mode == "N") {
            options->height_mode = lagetrans::HeightMode::normal;
        } else {
            return usage_error(kCommand, "--height takes e (ellipsoidal) or n (normal), not \"" +
                                             mode + "\"");
        }
    }
    if (parsed.has("threads")) {
        const std::string &text = parsed.values["threads"];
        if (!parse_int32(text, &options->threads) || options->threads < 1 ||
            options->threads > kMaxThreads) {
            return usage_error(kCommand, "--threads takes a number from 1 to " +
                                             std::to_string(kMaxThreads) + ", not \"" + text +
                                             "\"");
        }
    }
    if (parsed.has("columns") &&
        !parse_column_names(parsed.values["columns"], &options->layout.columns, &error)) {
        return usage_error(kCommand, error);
    }
    if (parsed.has("order")) {
        const std::string &order = parsed.values["order"];
        if (order != "xy" && order != "yx") {
            return usage_error(kCommand, "--order takes xy or yx, not \"" + order + "\"");
        }
        options->layout.line.easting_first = order == "yx";
    }
    if (parsed.has("decimal")) {
        const std::string &mark = parsed.values["decimal"];
        if (mark != "." && mark != ",") {
            return usage_error(kCommand, "--decimal takes . or , not \"" + mark + "\"");
        }
        options->layout.line.decimal_mark = mark[0];
    }
    if (parsed.has("precision") &&
        !parse_precision(parsed.values["precision"], &options->layout.precision)) {
        return usage_error(kCommand, "--precision takes M or M,D (decimals from 0 to " +
                                         std::to_string(kMostDecimals) + "), not \"" +
                                         parsed.values["precision"] + "\"");
    }
    options->quiet = parsed.has("quiet");
    options->strict = parsed.has("strict");
    options->ignore_crs = parsed.has("ignore-crs");
    options->keep_failed = parsed.has("keep-failed");
    if (parsed.has("format")) options->vector_format = parsed.values["format"];
    if (parsed.positionals.size() > 2) {
        return usage_error(kCommand, "too many arguments: \"" + parsed.positionals[2] + "\"");
    }
    if (parsed.positionals.size() >= 1) options->input = parsed.positionals[0];
    if (parsed.positionals.size() >= 2) options->output = parsed.positionals[1];
    if (options->input.empty()) return usage_error(kCommand, "the input file name is empty");
    if (options->output.empty()) return usage_error(kCommand, "the output file name is empty");

    const auto directory = parsed.values.find("dir");
    if (!choose_directory(directory == parsed.values.end() ? nullptr : &directory->second,
                          &options->directory, &error)) {
        return usage_error(kCommand, error);
    }
    return -1;
}

void report_setup_failure(const lagetrans::Error &failure) {
    if (failure.code() == 93) {
        report_error(kCommand, "Lagestatus " + std::to_string(failure.lagestatus()) +
                                   " is not in the catalogue " + failure.file() + ": " +
                                   failure.what());
    } else {
        report_error(kCommand, failure.what());
    }
}

FileRequest file_request(const Options &options) {
    FileRequest request;
    request.input = options.input;
    request.output = options.output;
    request.strict = options.strict;
    request.progress = is_terminal(stderr);
    request.threads = static_cast<unsigned>(options.threads);
    return request;
}

int transform_vector(const Options &options, const lagetrans::Directory &directory,
                     const lagetrans::Transformation &transformation) {
    if (options.input == "-" || options.output == "-") {
        return usage_error(kCommand, "vector files need an INPUT and an OUTPUT file");
    }
    VectorRequest request;
    static_cast<FileRequest &>(request) = file_request(options);
    request.format = options.vector_format;
    request.ignore_crs = options.ignore_crs;
    request.keep_failed = options.keep_failed;
    return transform_vector_file(request, directory, transformation, stderr);
}

bool same_file(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

int transform_text(const Options &options, const lagetrans::Transformation &transformation) {
    if (options.input != "-" && options.output != "-" && same_file(options.input, options.output)) {
        return usage_error(kCommand, "the output \"" + options.output + "\" is the input file");
    }
    TextRequest request;
    static_cast<FileRequest &>(request) = file_request(options);
    request.layout = options.layout;
    request.quiet = options.quiet;
    return transform_text_file(request, transformation, stderr);
}

}  // namespace

int run_transform(const std::vector<std::string> &args) {
    Options options;
    const int status = read_options(args, &options);
    if (status >= 0) return status;

    // Everything that can fail before the first point is checked before the
    // output is opened, so that a failed set-up writes nothing.
    try {
        const lagetrans::Directory directory(options.directory);
        const lagetrans::Transformation transformation(directory, options.source_lagestatus,
                                                       options.target_lagestatus,
                                                       options.height_mode);
        if (!options.vector_format.empty() || is_vector_path(options.input)) {
            return transform_vector(options, directory, transformation);
        }
        return transform_text(options, transformation);
    } catch (const lagetrans::Error &failure) {
        report_setup_failure(failure);
        return kExitUsage;
    } catch (const std::exception &failure) {
        report_error(kCommand, failure.what());
        return kExitUsage;
    }
}
