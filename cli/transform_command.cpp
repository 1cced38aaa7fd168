// lagetrans transform: points from one Lagestatus to another, with a
// prepared transformation (the directory read once).
//
// Files of points go through a pipeline of blocks: this thread reads a
// block of records, the worker threads parse, transform and format its
// chunks while the next block is read, and a writer thread writes the
// finished blocks in input order with their messages. A few blocks are
// under way at a time, so the memory does not grow with the input.
// Vector files (GeoPackage, Shapefile, ...) go to vector_files.h.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "arguments.h"
#include "block_pipeline.h"
#include "commands.h"
#include "data_directory.h"
#include "input_lines.h"
#include "lagetrans/prepared.hpp"
#include "point_records.h"
#include "progress_bar.h"
#include "vector_files.h"

namespace {

const char *const kCommand = "transform";

// The 4096 in the text for --threads repeats kAutomaticThreadsAbove by hand, so the two have to be
// changed together.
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

constexpr size_t kAutomaticThreadsAbove = 4096;  // points in the first block
// An input of exactly this many lines still gets no progress bar; one line more does.
constexpr std::int64_t kProgressLinesAbove = 100000;
constexpr std::int32_t kMaxThreads = 1024;
// Limits both numbers of --precision: 15 is accepted, 16 refused.
constexpr int kMostDecimals = 15;

// The command line after checking, for both kinds of file. Text runs use layout and quiet; vector
// runs use vector_format, ignore_crs and keep_failed; the systems, height mode, threads, strict
// and the two file names serve both.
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
    // "-" stands for standard input here and for standard output below, so a name left out and a
    // "-" typed by the user are treated alike.
    std::string input = "-";
    std::string output = "-";
};

// Reads "M" or "M,D". With "3" the degrees keep the value already in precision; "3,8" sets both.
// Nothing is stored until both numbers are known to be in range, so a refused text leaves
// precision as it was.
bool parse_precision(const std::string &text, Precision *precision) {
    const size_t comma = text.find(',');
    std::int32_t metres = 0;
    std::int32_t degrees = precision->degrees;
    // Without a comma find gives npos, and substr(0, npos) is the whole text.
    if (!parse_int32(text.substr(0, comma), &metres)) return false;
    if (comma != std::string::npos && !parse_int32(text.substr(comma + 1), &degrees)) return false;
    if (metres < 0 || metres > kMostDecimals || degrees < 0 || degrees > kMostDecimals) return false;
    precision->metres = metres;
    precision->degrees = degrees;
    return true;
}

// Returns -1 when the options are right, else the exit status.
int read_options(const std::vector<std::string> &args, Options *options) {
    // Each entry holds the long name, the short letter (0 for none) and whether the option takes a
    // value. The long name is also the key under which parsed is asked below.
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
    // Help is answered before the required options are looked for, so that "transform -h" works
    // without -s and -t.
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
        // An explicit 0 is refused, because 0 in Options means that --threads was not given and
        // the number is still to be chosen.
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
        // The check above leaves exactly one character, so mark[0] is the whole mark.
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
    // Names not given keep their default "-". An empty name given explicitly is refused below and
    // does not fall back to a standard stream.
    if (parsed.positionals.size() >= 1) options->input = parsed.positionals[0];
    if (parsed.positionals.size() >= 2) options->output = parsed.positionals[1];
    if (options->input.empty()) return usage_error(kCommand, "the input file name is empty");
    if (options->output.empty()) return usage_error(kCommand, "the output file name is empty");

    const auto directory = parsed.values.find("dir");
    // nullptr tells choose_directory that --dir was not given, which differs from a --dir with an
    // empty value.
    if (!choose_directory(directory == parsed.values.end() ? nullptr : &directory->second,
                          &options->directory, &error)) {
        return usage_error(kCommand, error);
    }
    // Negative, so that it cannot be mistaken for an exit status; the help text above ends with
    // status 0, which also stops the run.
    return -1;
}

// Only code 93 gets the Lagestatus and the catalogue file put before the library's text; for other
// codes that text stands alone.
void report_setup_failure(const lagetrans::Error &failure) {
    if (failure.code() == 93) {
        report_error(kCommand, "Lagestatus " + std::to_string(failure.lagestatus()) +
                                   " is not in the catalogue " + failure.file() + ": " +
                                   failure.what());
    } else {
        report_error(kCommand, failure.what());
    }
}

// rfind with position 0 can match only at the very start, so a long text is not searched through.
bool starts_with(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

// Goes by the start of the system's type text, so words may follow the prefix. A type with neither
// prefix counts as plane, including one that is unknown or empty.
CoordinateKind coordinate_kind(const lagetrans::System &system) {
    if (starts_with(system.type, "Geozentrisch")) return CoordinateKind::geocentric;
    if (starts_with(system.type, "Geographisch")) return CoordinateKind::geographic;
    return CoordinateKind::plane;
}

std::string describe_system(const lagetrans::System &system) {
    return "Lagestatus " + std::to_string(system.lagestatus) + ", " + system.name + " (" +
           system.ellipsoid + ", " + system.type + ")";
}

// The singular is for exactly 1: "1 line", but "0 lines" and "2 lines".
std::string counted(std::int64_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Compares the files themselves and not the spelling of their names, so "a.txt" and "./a.txt", or
// a link and its target, are the same. When the comparison fails, for instance because the output
// does not exist yet, the answer is false.
bool same_file(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Checks and transforms the points of a chunk.
void transform_chunk(const lagetrans::Transformation &transformation, Chunk *chunk) {
    const ChunkPoints &points = chunk->points;
    const size_t count = points.x.size();
    ChunkResults &results = chunk->results;
    // The result arrays need their full length before the call below, which writes count values
    // through their data pointers.
    results.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const lagetrans::SourceFit fit =
            transformation.check_source(points.x[i], points.y[i], points.h[i]);
        // A misfit is only noted here; the point is still transformed with the others. Points that
        // fit leave their entry alone.
        if (fit != lagetrans::SourceFit::fits) results.misfits[i] = lagetrans::describe(fit);
    }
    transformation.transform(count, points.x.data(), points.y.data(), points.h.data(),
                             results.x.data(), results.y.data(), results.h.data(),
                             results.H.data(), results.codes.data(), 1);
}

int transform_vector(const Options &options, const lagetrans::Directory &directory,
                     const lagetrans::Transformation &transformation) {
    // The request carries file names, so a standard stream cannot be passed on. As "-" is the
    // default, leaving out one of the names ends here too.
    if (options.input == "-" || options.output == "-") {
        return usage_error(kCommand, "vector files need an INPUT and an OUTPUT file");
    }
    VectorRequest request;
    request.input = options.input;
    request.output = options.output;
    request.format = options.vector_format;
    request.ignore_crs = options.ignore_crs;
    request.keep_failed = options.keep_failed;
    request.strict = options.strict;
    request.progress = is_terminal(stderr);
    // Options holds 0 or a number from 1 to kMaxThreads, so the cast cannot wrap; 0 is passed on
    // as the request's own "choose for me".
    request.threads = static_cast<unsigned>(options.threads);
    return transform_vector_file(request, directory, transformation, stderr);
}

// The order of the steps matters: compare the files, read the first block, open the output, run
// the pipeline, then check both streams, and only then sum up. Each step may end the run, and each
// early return after the input is opened has to call close_input.
int transform_text(const Options &options, const lagetrans::Transformation &transformation) {
    const bool from_stdin = options.input == "-";
    const bool to_stdout = options.output == "-";
    // Opening the output with "wb" empties it, which would destroy the input before it was read if
    // both were one file.
    if (!from_stdin && !to_stdout && same_file(options.input, options.output)) {
        return usage_error(kCommand, "the output \"" + options.output + "\" is the input file");
    }
    std::FILE *input = from_stdin ? stdin : std::fopen(options.input.c_str(), "rb");
    if (input == nullptr) {
        report_error(kCommand, "cannot open the input \"" + options.input + "\"");
        return kExitUsage;
    }
    // Standard input was not opened here, so it is not closed here either.
    const auto close_input = [&] {
        if (!from_stdin) std::fclose(input);
    };

    LayoutRules rules = options.layout;
    // What the columns mean and how the target is written depend on the two systems, which are
    // known only now that the transformation exists, not when the options were read.
    rules.geographic_source = coordinate_kind(transformation.source()) == CoordinateKind::geographic;
    rules.target = coordinate_kind(transformation.target());
    InputLines lines(input);
    RecordReader reader(&lines, rules);

    // The first block is read before the output is opened: columns that
    // cannot be found are a failed set-up, which writes nothing.
    std::unique_ptr<Block> first(new Block());
    std::string error;
    // any may be false without an error, as when there is nothing to read. The output is then
    // still opened, but no block is submitted and so no header is written.
    const bool any = reader.fill(first.get(), &error);
    if (!error.empty()) {
        report_error(kCommand, error);
        close_input();
        return kExitUsage;
    }

    std::FILE *output = to_stdout ? stdout : std::fopen(options.output.c_str(), "wb");
    if (output == nullptr) {
        report_error(kCommand, "cannot open the output \"" + options.output + "\" for writing");
        close_input();
        return kExitUsage;
    }

    std::unique_ptr<ProgressBar> progress;
    if (!from_stdin && is_terminal(stderr)) {
        // Counting goes through the file by name before the transformation starts. Standard input
        // is left out because it could not be read a second time.
        const std::int64_t total = count_lines(options.input);
        if (total > kProgressLinesAbove) progress.reset(new ProgressBar(stderr, total));
    }

    int threads = options.threads;
    // The choice needs the records of the first block, so it has to come before that block is
    // swapped into the pipeline.
    if (threads == 0) {
        size_t points = 0;
        // Only pending records count as points; the comparison adds 1 for each of them and 0 for
        // the others.
        for (const Record &record : first->records) points += record.kind == RecordKind::pending;
        const unsigned cores = std::thread::hardware_concurrency();
        // A first block that is full in records or bytes suggests that more follows, so it counts
        // as large whatever number of points it holds. Otherwise 4096 points still run on one
        // thread and 4097 use all cores.
        const bool large = first->records.size() == kRecordsPerBlock ||
                           first->bytes.size() >= kBytesPerBlock || points > kAutomaticThreadsAbove;
        // hardware_concurrency may return 0 when the number is unknown; that also gives one
        // thread.
        threads = large && cores > 1 ? static_cast<int>(cores) : 1;
    }

    // Filled completely before the pipeline starts, because the work function below refers to it
    // from the worker threads.
    FormatContext context;
    context.command = kCommand;
    context.height_model = transformation.height_model_path();
    const lagetrans::HeightDependence dependence = transformation.height_dependence();
    context.height_failure.ellipsoidal = dependence.ellipsoidal_height;
    context.height_failure.normal = dependence.normal_height;
    context.strict = options.strict;

    const std::string systems_header =
        "# source: " + describe_system(transformation.source()) + "\n" +
        "# target: " + describe_system(transformation.target()) + "\n";
    // Known only once the first block has been read. The mark is written again ahead of everything
    // else, so that an input that began with one gives an output that does.
    const bool byte_order_mark = reader.byte_order_mark();
    // Changed only by write while the pipeline runs, and read for the summary after the pipeline
    // has finished, which is why it needs no lock.
    Counts totals;
    const auto write = [&](Block &block) {
        if (block.first) {
            if (byte_order_mark) std::fputs("\xEF\xBB\xBF", output);
            // A table gets no such lines, with or without --quiet, so that its header row stays
            // the first line.
            if (!options.quiet && block.layout.mode != FileMode::table) {
                std::fwrite(systems_header.data(), 1, systems_header.size(), output);
            }
        }
        bool messages = false;
        for (const Chunk &chunk : block.chunks) messages = messages || !chunk.messages.empty();
        // Messages start on a line of their own, below the bar.
        if (progress && messages) progress->finish();
        // Going through the chunks by index keeps the input order, whichever worker was done
        // first. A chunk's messages go out before its text.
        for (const Chunk &chunk : block.chunks) {
            std::fwrite(chunk.messages.data(), 1, chunk.messages.size(), stderr);
            std::fwrite(chunk.text.data(), 1, chunk.text.size(), output);
            totals.add(chunk.counts);
        }
        // The bar follows the lines written, not the lines read, which run ahead by the blocks
        // still under way.
        if (progress) progress->update(totals.lines);
    };
    // The steps depend on each other: parsing fills the points, transforming reads them and fills
    // the results, formatting turns both into text, messages and counts. Each call is given one
    // chunk, so that several chunks of a block can be worked on at once.
    const auto work = [&](Block &block, size_t chunk) {
        parse_chunk(&block, chunk);
        transform_chunk(transformation, &block.chunks[chunk]);
        format_chunk(&block, chunk, context);
    };

    int result = kExitSuccess;
    {
        // Three blocks a worker keep every thread busy while one block is
        // read and one written.
        BlockPipeline<Block> pipeline(static_cast<unsigned>(threads),
                                      static_cast<size_t>(threads) + 3, work, write);
        // The first block, read before, goes into one of the pipeline's.
        std::unique_ptr<Block> block = pipeline.empty_block();
        // Swapping moves the records over without copying them. From here on first must not be
        // used, and reset frees what it received in exchange.
        std::swap(*block, *first);
        first.reset();
        bool more = any;
        while (more) {
            // Taken before the call, because inside the argument list std::move(block) could empty
            // the pointer before chunk_count was reached.
            const size_t chunks = block->chunk_count();
            pipeline.submit(std::move(block), chunks);
            block = pipeline.empty_block();
            // Ends the loop at the end of the input, on a layout error, or when the pipeline has
            // failed, since reading on would then be useless. The block just filled is not
            // submitted in any of these cases.
            more = reader.fill(block.get(), &error) && !pipeline.failed();
        }
        // The loop leaves one block that was taken but not submitted; it goes back before finish.
        // Only after finish may the output be closed and totals be read, as the pipeline's
        // functions refer to both.
        pipeline.discard(std::move(block));
        pipeline.finish();
    }
    // Blocks submitted before the error are already in the output by now, unlike with an error in
    // the first block, which leaves the output unopened.
    if (!error.empty()) {
        // The layout was decided only after the first block.
        report_error(kCommand, error);
        result = kExitUsage;
    }
    if (progress) progress->finish();

    // A read error looks like an early end of the input to the loop above, so it has to be asked
    // for separately; otherwise a shortened output would pass as complete.
    if (lines.failed()) {
        report_error(kCommand, "reading the input \"" + options.input + "\" failed");
        result = kExitUsage;
    }
    // Written text may still sit in the stream's buffer, so it is flushed first to bring a full
    // disk to light. This has to happen before fclose, after which output can no longer be asked.
    const bool write_failed = std::fflush(output) != 0 || std::ferror(output) != 0;
    if (!to_stdout && std::fclose(output) != 0) result = kExitUsage;
    if (write_failed) {
        report_error(kCommand, "writing the output \"" + options.output + "\" failed");
        result = kExitUsage;
    }
    close_input();
    // After a file error the counts cover only part of the input, so no summary is given.
    if (result != kExitSuccess) return result;

    if (totals.failed + totals.warned + totals.unreadable + totals.misfits > 0) {
        std::string summary = counted(totals.points, "point", "points") + ": " +
                              std::to_string(totals.failed) + " failed";
        if (totals.warned > 0) {
            summary += ", " + std::to_string(totals.warned) + " with a height model failure";
        }
        if (totals.misfits > 0) {
            summary += ", " + std::to_string(totals.misfits) + " not fitting the source system";
        }
        if (totals.unreadable > 0) {
            // A table keeps the records it could not read, so they are called "not read"; in plain
            // point files such lines are "skipped".
            summary += ", " + counted(totals.unreadable, "line", "lines") +
                       (reader.layout().mode == FileMode::table ? " not read" : " skipped");
        }
        report_error(kCommand, summary);
        // Misfits alone give a summary but not a failure: 10 points of which 2 do not fit print
        // "10 points: 0 failed, 2 not fitting the source system" and the status stays 0.
        if (totals.failed + totals.warned + totals.unreadable > 0) return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace

// Turns every outcome into an exit status: options that end the run return their own, and
// exceptions from the set-up or the transformation become kExitUsage with a message.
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
        // A format given with -f sends even "points.csv" the vector way. The output's extension
        // plays no part in the choice.
        if (!options.vector_format.empty() || is_vector_path(options.input)) {
            return transform_vector(options, directory, transformation);
        }
        return transform_text(options, transformation);
    } catch (const lagetrans::Error &failure) {
        // The library's own error type is caught apart from the general one because its code,
        // Lagestatus and file go into the message.
        report_setup_failure(failure);
        return kExitUsage;
    } catch (const std::exception &failure) {
        report_error(kCommand, failure.what());
        return kExitUsage;
    }
}
