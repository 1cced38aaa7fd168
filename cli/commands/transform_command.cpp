// lagetrans transform: points from one Lagestatus to another, with a
// prepared transformation (the directory read once). The options become a
// request to the text engine (text_transform.h) or, for GIS vector files,
// to the vector dispatch (vector_dispatch.h).
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/arguments.h"
#include "commands/layout_options.h"
#include "app/data_directory.h"
#include "app/grid_options.h"
#include "app/progress_bar.h"
#include "commands/commands.h"
#include "lagetrans/prepared.hpp"
#include "transform/source_check.h"
#include "transform/text_transform.h"
#include "transform/vector_dispatch.h"

namespace {

const char *const kCommand = "transform";

// The first part of the help; the grid options are printed between it and kHelpRest. The text is
// not built from the option table in read_options, so an option added there has to be described
// here or in kHelpRest by hand.
const char *const kHelp =
    "Usage: lagetrans transform [-d DIR] -s SYSTEM -t SYSTEM [--height e|n] [--threads N]\n"
    "                           [--evaluation reference|fast]\n"
    "                           [--grid FILE]... [--no-grid] [--grid-fallback]\n"
    "                           [--columns KEY=COL,...] [--order xy|yx] [--decimal .|,]\n"
    "                           [-p M[,D]] [--strict] [--force] [--rejects FILE]\n"
    "                           [--overwrite] [--quiet] [INPUT [OUTPUT]]\n"
    "       lagetrans transform [-d DIR] -s SYSTEM -t SYSTEM [grid options] [-f FORMAT]\n"
    "                           [--ignore-crs] [--keep-failed] [--strict] [--force]\n"
    "                           [--overwrite] INPUT.gpkg OUTPUT.gpkg\n"
    "\n"
    "Transforms points from the reference system -s into the system -t, as the\n"
    "catalogue DEFAULT of DIR lists them. A SYSTEM is a Lagestatus (103) or an EPSG\n"
    "code that the catalogue's entry codes or crs.txt give a Lagestatus (EPSG:31467).\n"
    "\n"
    "  -d, --dir DIR        directory with DEFAULT, the definition files,\n"
    "                       hoehe.ini and grids.txt (default: the tool's\n"
    "                       data/systems)\n"
    "  -s, --source SYSTEM  the source system\n"
    "  -t, --target SYSTEM  the target system\n"
    "      --height e|n     the input heights are ellipsoidal (e or ellipsoidal,\n"
    "                       default) or normal heights (n or normal)\n"
    "      --threads N      worker threads (default: all cores for inputs of more\n"
    "                       than 4096 points, else 1)\n"
    "      --evaluation reference|fast  the exports' evaluation, bit for bit\n"
    "                       trans_dll's results (reference, default), or fast\n"
    "                       kernels within nanometres of the exact projections\n"
    "                       and micrometres of the reference (fast)\n"
    "";

// After the grid options.
const char *const kHelpRest =
    "      --columns KEY=COL,...  the columns of x (northing, latitude), y\n"
    "                       (easting, longitude), h and id, by header name or\n"
    "                       1-based number, e.g. x=Hochwert,y=Rechtswert,h=3\n"
    "      --order xy|yx    without a header row: x before y (default) or the\n"
    "                       easting first (\"Rechtswert Hochwert\")\n"
    "      --decimal .|,    the decimal mark (default: from the data records)\n"
    "  -p, --precision M[,D]  decimals of metres (default 4) and of degrees\n"
    "                       (default 9)\n"
    "      --strict         a point that does not fit its source system fails\n"
    "      --force          transform even when most points do not fit the source\n"
    "                       system (otherwise refused, with the systems that fit)\n"
    "      --rejects FILE   write the records that were not transformed, unchanged,\n"
    "                       to FILE (with the header row)\n"
    "      --overwrite      replace an OUTPUT (or rejects file) that exists\n"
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
    "and the heights and the result code appended. A table whose OUTPUT names a\n"
    "GIS vector format (.gpkg, .shp, .geojson, .fgb, ...) becomes a point layer.\n"
    "\n"
    "OUTPUT (default or \"-\": standard output) gets one line per input line: the\n"
    "id, the target's x and y, the ellipsoidal height h (geocentric: Z) and the\n"
    "normal height H. A point that fails gets \"error\" and its result code in\n"
    "place of the coordinates (in a table \"n/a\", and the code in Code); its\n"
    "message goes to standard error. A point with a height-model failure (codes\n"
    "from 1000 on) or transformed by the seven parameters for want of a grid\n"
    "(--grid-fallback: 2000, 3000 + c) gets its code after the heights. An OUTPUT\n"
    "that exists is refused without --overwrite.\n"
    "\n"
    "The datum: where DIR/grids.txt (or --grid) names NTv2 grids for the pair,\n"
    "they shift the position; the heights stay those of the seven parameters.\n"
    "A point outside every grid fails with code 801 unless --grid-fallback is\n"
    "given. 'lagetrans datum S T' shows what a pair uses.\n"
    "\n"
    "Exit status: 0 all points transformed (also by the fallback), 1 some point\n"
    "failed or a line could not be read, 2 wrong arguments, no usable systems, a\n"
    "grid that cannot be read, an output that exists, or a source system that\n"
    "most points do not fit.\n";

constexpr std::int32_t kMaxThreads = 1024;
constexpr int kMostDecimals = 15;

// The command line after parsing. read_options fills it, and the later steps only read it; a
// member keeps its default when its option is absent. "-" as input or output stands for the
// standard stream and is not treated as a file name.
struct Options {
    std::string directory;
    std::string source;  // as given: a Lagestatus or "EPSG:n"
    std::string target;
    // Filled from two sides: read_grid_options gets it for the grid options, and read_options sets
    // heights and evaluation. It goes as a whole to the constructor of the transformation.
    lagetrans::TransformationOptions transformation;  // heights, evaluation and grids
    // Keeps an explicit "--height e" apart from the default, which the height mode alone cannot
    // do. Only the text request receives it.
    bool heights_given = false;
    bool force = false;
    bool overwrite = false;
    // Empty means that no file of rejects is wanted; read_options refuses an empty name given by
    // the user, so the two cases cannot be mixed up.
    std::string rejects;
    std::int32_t threads = 0;  // 0: chosen from the input's size
    bool quiet = false;
    bool strict = false;
    LayoutRules layout;
    // Empty without -f. For a text input a name here is enough to ask for a vector layer, whatever
    // the output is called.
    std::string vector_format;
    bool ignore_crs = false;
    bool keep_failed = false;
    std::string input = "-";
    std::string output = "-";
};

// "e", "n", "ellipsoidal", "normal" (any case).
bool parse_height_mode(const std::string &text, lagetrans::HeightMode *mode) {
    std::string word;
    // The cast matters where char is signed: std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 would become.
    for (char c : text) word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (word == "e" || word == "ellipsoidal") {
        *mode = lagetrans::HeightMode::ellipsoidal;
        return true;
    }
    if (word == "n" || word == "normal") {
        *mode = lagetrans::HeightMode::normal;
        return true;
    }
    return false;
}

// Reads "M" or "M,D" and writes the result only when both numbers are good, so a refused text
// leaves precision untouched. "3,6" gives 3 and 6; "3" gives 3 metres' decimals and keeps the
// decimals of degrees already held; "3,16" is refused, as 15 is the most.
bool parse_precision(const std::string &text, Precision *precision) {
    const size_t comma = text.find(',');
    std::int32_t metres = 0;
    std::int32_t degrees = precision->degrees;
    // Without a comma the length is npos, and substr then takes the whole text.
    if (!parse_int32(text.substr(0, comma), &metres)) return false;
    if (comma != std::string::npos && !parse_int32(text.substr(comma + 1), &degrees)) return false;
    if (metres < 0 || metres > kMostDecimals || degrees < 0 || degrees > kMostDecimals) return false;
    precision->metres = metres;
    precision->degrees = degrees;
    return true;
}

// Returns -1 when the options are right, else the exit status.
int read_options(const std::vector<std::string> &args, Options *options) {
    // Each entry holds the long name, the short letter (0 for none) and whether a value follows. A
    // name here must match the text used with has and values below, since nothing else ties the
    // two together.
    static const std::vector<OptionSpec> specs = with_grid_options({
        {"dir", 'd', true},        {"source", 's', true},      {"target", 't', true},
        {"height", 0, true},       {"threads", 0, true},       {"quiet", 'q', false},
        {"columns", 0, true},      {"order", 0, true},         {"decimal", 0, true},
        {"precision", 'p', true},  {"strict", 0, false},       {"format", 'f', true},
        {"ignore-crs", 0, false},  {"keep-failed", 0, false},  {"force", 0, false},
        {"overwrite", 0, false},   {"rejects", 0, true},       {"evaluation", 0, true},
    });
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, specs, &parsed, &error)) return usage_error(kCommand, error);
    // Answered before the checks for -s and -t, so that --help works alone.
    if (parsed.help) {
        print_help_with_grid_options(kHelp, kHelpRest);
        return kExitSuccess;
    }
    if (!read_grid_options(parsed, &options->transformation, &error)) {
        return usage_error(kCommand, error);
    }
    if (!parsed.has("source")) return usage_error(kCommand, "the source Lagestatus -s is missing");
    if (!parsed.has("target")) return usage_error(kCommand, "the target Lagestatus -t is missing");
    // The subscript would add an empty entry for an absent key, hence the has checks before it
    // here and below.
    options->source = parsed.values["source"];
    options->target = parsed.values["target"];
    if (parsed.has("height")) {
        if (!parse_height_mode(parsed.values["height"], &options->transformation.heights)) {
            return usage_error(kCommand,
                               "--height takes e or ellipsoidal, n or normal, not \"" +
                                   parsed.values["height"] + "\"");
        }
        options->heights_given = true;
    }
    if (parsed.has("evaluation")) {
        const std::string &evaluation = parsed.values["evaluation"];
        if (evaluation == "reference") {
            options->transformation.evaluation = lagetrans::Evaluation::reference;
        } else if (evaluation == "fast") {
            options->transformation.evaluation = lagetrans::Evaluation::fast;
        } else {
            return usage_error(kCommand, "--evaluation takes reference or fast, not \"" +
                                             evaluation + "\"");
        }
    }
    if (parsed.has("threads")) {
        const std::string &text = parsed.values["threads"];
        // The range is looked at only when the text was a number. 1 and 1024 are accepted, 1025 is
        // not; an explicit 0 is refused because 0 in Options means that the count is chosen from
        // the input's size.
        if (!parse_int32(text, &options->threads) || options->threads < 1 ||
            options->threads > kMaxThreads) {
            return usage_error(kCommand, "--threads takes a number from 1 to " +
                                             std::to_string(kMaxThreads) + ", not \"" + text +
                                             "\"");
        }
    }
    if (!read_layout_options(parsed, &options->layout, &error)) return usage_error(kCommand, error);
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
    options->force = parsed.has("force");
    options->overwrite = parsed.has("overwrite");
    if (parsed.has("rejects")) {
        options->rejects = parsed.values["rejects"];
        // "-" would mean a standard stream elsewhere on this command line, but rejects need a file
        // of their own, and an empty name would read as no rejects at all.
        if (options->rejects.empty() || options->rejects == "-") {
            return usage_error(kCommand, "--rejects takes a file name");
        }
    }
    if (parsed.has("format")) options->vector_format = parsed.values["format"];
    if (parsed.positionals.size() > 2) {
        return usage_error(kCommand, "too many arguments: \"" + parsed.positionals[2] + "\"");
    }
    if (parsed.positionals.size() >= 1) options->input = parsed.positionals[0];
    if (parsed.positionals.size() >= 2) options->output = parsed.positionals[1];
    // An omitted name has left "-" in place, so an empty one here was given as an empty argument.
    if (options->input.empty()) return usage_error(kCommand, "the input file name is empty");
    if (options->output.empty()) return usage_error(kCommand, "the output file name is empty");

    const auto directory = parsed.values.find("dir");
    // A null pointer tells choose_directory that -d was not given.
    if (!choose_directory(directory == parsed.values.end() ? nullptr : &directory->second,
                          &options->directory, &error)) {
        return usage_error(kCommand, error);
    }
    // Lies below the exit statuses, so that the caller can tell "go on" from kExitSuccess, which
    // is 0.
    return -1;
}

// Code 93 is a Lagestatus without an entry in the catalogue and gets a sentence of its own; other
// codes print their message as it is. directory is null when loading it was what failed, and then
// no hint can be looked up.
void report_setup_failure(const lagetrans::Error &failure, const lagetrans::Directory *directory) {
    if (failure.code() == 93) {
        std::string text = "Lagestatus " + std::to_string(failure.lagestatus()) +
                           " is not in the catalogue " + failure.file() + ": " + failure.what();
        const std::string hint =
            directory != nullptr ? directory->entry_code_hint(failure.lagestatus()) : "";
        // For a user who gave an EPSG number without its prefix: if entry_code_hint returns a text
        // for 31467, the message ends with that text and ": give EPSG:31467".
        if (!hint.empty()) text += " (" + hint + ": give EPSG:" + std::to_string(failure.lagestatus()) + ")";
        report_error(kCommand, text);
    } else {
        report_error(kCommand, failure.what());
    }
}

// Compares the files themselves and not the spelling, so "a.txt", "./a.txt" and a link to it count
// as one. A path that does not exist gives false. The form with an error code keeps it from
// throwing, since check_outputs runs outside the try block of run_transform.
bool same_file(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

bool exists(const std::string &path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

// An OUTPUT or a file of rejects that may be written: not the input, not
// each other, and not there already unless --overwrite. -1 when they may
// be, else the exit status.
int check_outputs(const Options &options) {
    const bool to_stdout = options.output == "-";
    // Tested before existence, so that --overwrite cannot let the output replace the input while
    // it is being read. "-" names no file and is left out of the comparison.
    if (!to_stdout && options.input != "-" && same_file(options.input, options.output)) {
        return usage_error(kCommand, "the output \"" + options.output + "\" is the input file");
    }
    if (!to_stdout && exists(options.output) && !options.overwrite) {
        report_error(kCommand, "the output \"" + options.output +
                                   "\" exists; remove it, choose another name or give --overwrite");
        return kExitUsage;
    }
    if (options.rejects.empty()) return -1;
    // The output and the rejects are compared by name as well as by file: on a first run neither
    // exists, same_file then gives false, and two equal names would slip through. The input needs
    // no such test by name, as an input that can be read exists.
    if ((options.input != "-" && same_file(options.input, options.rejects)) ||
        (!to_stdout && (options.rejects == options.output || same_file(options.output, options.rejects)))) {
        return usage_error(kCommand, "the file of rejects \"" + options.rejects +
                                         "\" is the input or the output");
    }
    if (exists(options.rejects) && !options.overwrite) {
        report_error(kCommand, "the file of rejects \"" + options.rejects +
                                   "\" exists; remove it, choose another name or give --overwrite");
        return kExitUsage;
    }
    return -1;
}

// The part that text and vector requests share. The progress display depends on standard error
// being a terminal, so a redirected log stays free of it. The cast of threads loses nothing, since
// read_options lets through only 0 or 1 to 1024.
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
    // The input is named like a vector file when this is called, but the output may still be the
    // default "-".
    if (options.input == "-" || options.output == "-") {
        return usage_error(kCommand, "vector files need an INPUT and an OUTPUT file");
    }
    VectorRequest request;
    // Assigns only the base part of the request; the members that VectorRequest adds are set one
    // by one below. A member added to FileRequest belongs in file_request, so that both kinds of
    // input get it.
    static_cast<FileRequest &>(request) = file_request(options);
    request.format = options.vector_format;
    request.ignore_crs = options.ignore_crs;
    request.keep_failed = options.keep_failed;
    request.overwrite = options.overwrite;
    if (!options.rejects.empty()) {
        return usage_error(kCommand, "--rejects is for text files; --keep-failed keeps the "
                                     "failed features of vector files");
    }
    // An empty refusal means that the input may be transformed. With --force the check is not run
    // at all, and without it a refusal returns before transform_vector_file is called, so no
    // output is begun.
    if (!options.force) {
        const std::string refusal =
            wrong_vector_source(directory, transformation.source(), options.input);
        if (!refusal.empty()) {
            report_error(kCommand, refusal);
            return kExitUsage;
        }
    }
    return transform_vector_file(request, directory, transformation, stderr);
}

// Unlike the vector path, this one does not check the source system itself: force travels in the
// request to transform_text_file. The options ignore_crs and keep_failed are not passed on, so
// they have no effect on a text input.
int transform_text(const Options &options, const lagetrans::Directory &directory,
                   const lagetrans::Transformation &transformation) {
    TextRequest request;
    static_cast<FileRequest &>(request) = file_request(options);
    request.layout = options.layout;
    request.quiet = options.quiet;
    request.rejects = options.rejects;
    request.force = options.force;
    request.heights_given = options.heights_given;
    request.overwrite = options.overwrite;
    // Either sign is enough: "points.csv points.gpkg" sets layer through the output's name, and -f
    // sets it for a name that is_vector_path does not know. layer_format stays empty in the first
    // case.
    request.layer = !options.vector_format.empty() || is_vector_path(options.output);
    request.layer_format = options.vector_format;
    return transform_text_file(request, directory, transformation, stderr);
}

}  // namespace

// Runs from cheap checks to costly ones: arguments, output names, the directory, the two systems,
// the transformation with its grids, and only then the input. The points' exit status comes from
// the text or vector function; a failure that arrives here as an exception gives kExitUsage.
int run_transform(const std::vector<std::string> &args) {
    Options options;
    const int status = read_options(args, &options);
    if (status >= 0) return status;

    // Everything that can fail before the first point is checked before the
    // output is opened, so that a failed set-up writes nothing.
    const int outputs = check_outputs(options);
    if (outputs >= 0) return outputs;
    // Declared outside the try block so that the handler for lagetrans::Error can still ask the
    // directory for a hint. It stays null when the constructor throws.
    std::unique_ptr<lagetrans::Directory> directory;
    try {
        directory = std::make_unique<lagetrans::Directory>(options.directory);
        report_load_notes(kCommand, *directory);
        // Names can be resolved only after loading, because an EPSG code gets its Lagestatus from
        // the directory's own data.
        const std::int32_t source = directory->lagestatus_of(options.source);
        const std::int32_t target = directory->lagestatus_of(options.target);
        const lagetrans::Transformation transformation(*directory, source, target,
                                                       options.transformation);
        // The input's name alone decides. A text input with a vector output takes the text path,
        // where the request's layer flag deals with it.
        if (is_vector_path(options.input)) {
            return transform_vector(options, *directory, transformation);
        }
        return transform_text(options, *directory, transformation);
    } catch (const lagetrans::Error &failure) {
        report_setup_failure(failure, directory.get());
        return kExitUsage;
    } catch (const lagetrans::NameError &failure) {
        report_error(kCommand, failure.what());
        return kExitUsage;
    } catch (const lagetrans::GridError &failure) {
        // Never the seven parameters in a grid's place without being asked.
        report_error(kCommand, std::string(failure.what()) +
                                   ": the pair's datum step needs this grid; nothing was "
                                   "transformed (--no-grid transforms with the seven parameters)");
        return kExitUsage;
    } catch (const std::exception &failure) {
        // This handler has to stay last: placed earlier, it would take every exception derived
        // from std::exception before a more specific handler saw it. The try block also covers the
        // transformation itself, so an exception thrown while points are processed ends here too.
        report_error(kCommand, failure.what());
        return kExitUsage;
    }
}
