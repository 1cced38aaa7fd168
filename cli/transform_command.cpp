// lagetrans transform: points from one Lagestatus to another.
//
// The catalogue and both definitions are read once; then every point goes
// through transr_dll as trans_dll would send it. The input is worked in
// blocks of lines: a block is read, its points are transformed by the
// worker threads, and its output is written in input order before the
// next block is read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "data_directory.h"
#include "failure_message.h"
#include "input_lines.h"
#include "point_line.h"
#include "progress_bar.h"
#include "system_pair.h"
#include "text_output.h"

namespace {

const char *const kCommand = "transform";

const char *const kHelp =
    "Usage: lagetrans transform [-d DIR] -s LS -t LS [--height e|n] [--threads N]\n"
    "                           [--quiet] [INPUT [OUTPUT]]\n"
    "\n"
    "Transforms points from the reference system with Lagestatus -s into the one\n"
    "with Lagestatus -t, as the catalogue DEFAULT of DIR lists them.\n"
    "\n"
    "  -d, --dir DIR      directory with DEFAULT, the definition files and\n"
    "                     hoehe.ini (default: the tool's data/systems)\n"
    "  -s, --source LS    Lagestatus of the source system\n"
    "  -t, --target LS    Lagestatus of the target system\n"
    "      --height e|n   the input heights are ellipsoidal (e, default) or\n"
    "                     normal heights (n)\n"
    "      --threads N    worker threads (default: all cores for inputs of more\n"
    "                     than 4096 points, else 1)\n"
    "  -q, --quiet        no header naming the two systems\n"
    "  -h, --help         this text\n"
    "\n"
    "INPUT (default or \"-\": standard input) holds one point per line,\n"
    "\"[id] x y [h]\": x the northing, latitude or geocentric X; y the easting,\n"
    "longitude or geocentric Y; h the height or geocentric Z. Angles are decimal\n"
    "degrees. Fields are separated by blanks or tabs, commas or semicolons, as the\n"
    "first point line shows; blank lines and lines starting with # are copied.\n"
    "\n"
    "OUTPUT (default or \"-\": standard output) gets one line per input line: the\n"
    "id, the target's x and y, the ellipsoidal height h (geocentric: Z) and the\n"
    "normal height H. A point that fails gets \"error\" and its result code in\n"
    "place of the coordinates; its message goes to standard error.\n"
    "\n"
    "Exit status: 0 all points transformed, 1 some point failed or a line could\n"
    "not be read, 2 wrong arguments or no usable systems.\n";

constexpr size_t kLinesPerBlock = 16384;
constexpr size_t kAutomaticThreadsAbove = 4096;  // points in the first block
constexpr size_t kPointsPerThreadAtLeast = 256;
constexpr std::int64_t kProgressLinesAbove = 100000;
constexpr std::int32_t kMaxThreads = 1024;

enum class SlotKind { copied, candidate, point, unreadable };

struct LineSlot {
    std::string text;
    SlotKind kind = SlotKind::copied;
    std::string id;
    std::string output;
    std::int32_t code = 0;
};

struct Options {
    std::string directory;
    std::int32_t source_lagestatus = 0;
    std::int32_t target_lagestatus = 0;
    HeightMode height_mode = HeightMode::ellipsoidal;
    std::int32_t threads = 0;  // 0: chosen from the input's size
    bool quiet = false;
    std::string input = "-";
    std::string output = "-";
};

struct Totals {
    std::int64_t line_number = 0;
    std::int64_t points = 0;
    std::int64_t failed = 0;
    std::int64_t warned = 0;
    std::int64_t unreadable = 0;
};

// Returns -1 when the options are right, else the exit status.
int read_options(const std::vector<std::string> &args, Options *options) {
    static const std::vector<OptionSpec> specs = {
        {"dir", 'd', true},     {"source", 's', true},   {"target", 't', true},
        {"height", 0, true},    {"threads", 0, true},    {"quiet", 'q', false},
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
            options->height_mode = HeightMode::ellipsoidal;
        } else if (mode == "n" || mode == "N") {
            options->height_mode = HeightMode::normal;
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
    options->quiet = parsed.has("quiet");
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

void report_setup_failure(const SetupFailure &failure) {
    if (failure.code == 93) {
        report_error(kCommand, "Lagestatus " + std::to_string(failure.lagestatus) +
                                   " is not in the catalogue " + failure.file + ": " +
                                   describe_failure(failure.code, failure.file));
    } else {
        report_error(kCommand, describe_failure(failure.code, failure.file));
    }
}

CoordinateKind coordinate_kind(const SystemDefinition &target) {
    if (is_geocentric(target.projection_type)) return CoordinateKind::geocentric;
    if (is_geographic(target.projection_type)) return CoordinateKind::geographic;
    return CoordinateKind::plane;
}

std::string describe_system(std::int32_t lagestatus, const SystemDefinition &system) {
    return "Lagestatus " + std::to_string(lagestatus) + ", " + units_to_utf8(system.system_name) + " (" +
           units_to_utf8(system.ellipsoid_name) + ", " + units_to_utf8(system.projection_type) +
           ")";
}

// Transforms the point lines of slots[begin, end).
void transform_slice(const SystemPair &pair, const LineFormat &format, CoordinateKind kind,
                     std::vector<LineSlot> *slots, size_t begin, size_t end) {
    PointLine point;
    double out[4];
    for (size_t i = begin; i < end; ++i) {
        LineSlot &slot = (*slots)[i];
        if (slot.kind != SlotKind::candidate) continue;
        if (!parse_point_line(slot.text, format, &point)) {
            slot.kind = SlotKind::unreadable;
            continue;
        }
        slot.kind = SlotKind::point;
        slot.id = point.id;
        slot.code = transform_point(pair, point.in, out);
        slot.output.clear();
        if (slot.code >= 1 && slot.code < 1000) {
            append_failure(&slot.output, format, point.id, slot.code);
        } else {
            append_point(&slot.output, format, point.id, kind, out);
        }
    }
}

void transform_block(const SystemPair &pair, const LineFormat &format, CoordinateKind kind,
                     std::vector<LineSlot> *slots, size_t points, int threads) {
    size_t workers = std::min<size_t>(static_cast<size_t>(threads),
                                      (points + kPointsPerThreadAtLeast - 1) /
                                          kPointsPerThreadAtLeast);
    if (workers <= 1) {
        transform_slice(pair, format, kind, slots, 0, slots->size());
        return;
    }
    const size_t per_worker = (slots->size() + workers - 1) / workers;
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w) {
        const size_t begin = std::min(slots->size(), w * per_worker);
        const size_t end = std::min(slots->size(), begin + per_worker);
        pool.emplace_back(transform_slice, std::cref(pair), std::cref(format), kind, slots, begin,
                          end);
    }
    transform_slice(pair, format, kind, slots, 0, std::min(slots->size(), per_worker));
    for (std::thread &worker : pool) worker.join();
}

// Writes a block's output lines and its messages, in input order.
void write_block(const std::vector<LineSlot> &slots, const std::string &height_model,
                 std::FILE *output, Totals *totals) {
    std::string text;
    for (const LineSlot &slot : slots) {
        ++totals->line_number;
        const auto where = [totals] { return "line " + std::to_string(totals->line_number); };
        switch (slot.kind) {
        case SlotKind::copied:
            text.append(slot.text);
            text.push_back('\n');
            break;
        case SlotKind::candidate:
        case SlotKind::unreadable:
            ++totals->unreadable;
            report_error(kCommand, where() + ": not a point line \"" + text_to_utf8(slot.text) +
                                       "\", skipped");
            break;
        case SlotKind::point:
            ++totals->points;
            text.append(slot.output);
            text.push_back('\n');
            if (slot.code != 0) {
                const std::string point =
                    slot.id.empty() ? where() : where() + " (" + text_to_utf8(slot.id) + ")";
                if (slot.code >= 1000) {
                    ++totals->warned;
                    report_error(kCommand, point + ": " +
                                               describe_failure(slot.code, height_model) +
                                               "; point written");
                } else {
                    ++totals->failed;
                    report_error(kCommand, point + ": " + describe_failure(slot.code, height_model));
                }
            }
            break;
        }
    }
    std::fwrite(text.data(), 1, text.size(), output);
}

bool has_messages(const std::vector<LineSlot> &slots) {
    for (const LineSlot &slot : slots) {
        if (slot.kind != SlotKind::copied && (slot.kind != SlotKind::point || slot.code != 0)) {
            return true;
        }
    }
    return false;
}

std::string counted(std::int64_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool same_file(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

int run_transform(const std::vector<std::string> &args) {
    Options options;
    const int status = read_options(args, &options);
    if (status >= 0) return status;

    // Everything that can fail before the first point is checked before the
    // output is opened, so that a failed set-up writes nothing.
    std::unique_ptr<SystemPair> pair(new SystemPair());
    SetupFailure failure;
    if (open_system_pair(options.directory, options.source_lagestatus, options.target_lagestatus,
                         options.height_mode, pair.get(), &failure) != 0) {
        report_setup_failure(failure);
        return kExitUsage;
    }

    const bool from_stdin = options.input == "-";
    const bool to_stdout = options.output == "-";
    if (!from_stdin && !to_stdout && same_file(options.input, options.output)) {
        return usage_error(kCommand, "the output \"" + options.output + "\" is the input file");
    }
    std::FILE *input = from_stdin ? stdin : std::fopen(options.input.c_str(), "rb");
    if (input == nullptr) {
        report_error(kCommand, "cannot open the input \"" + options.input + "\"");
        return kExitUsage;
    }
    std::FILE *output = to_stdout ? stdout : std::fopen(options.output.c_str(), "w");
    if (output == nullptr) {
        report_error(kCommand, "cannot open the output \"" + options.output + "\" for writing");
        if (!from_stdin) std::fclose(input);
        return kExitUsage;
    }

    if (!options.quiet) {
        const std::string header =
            "# source: " + describe_system(pair->source_lagestatus, pair->source) + "\n" +
            "# target: " + describe_system(pair->target_lagestatus, pair->target) + "\n";
        std::fwrite(header.data(), 1, header.size(), output);
    }

    std::unique_ptr<ProgressBar> progress;
    if (!from_stdin && is_terminal(stderr)) {
        const std::int64_t lines = count_lines(options.input);
        if (lines > kProgressLinesAbove) progress.reset(new ProgressBar(stderr, lines));
    }

    const CoordinateKind kind = coordinate_kind(pair->target);
    const std::string height_model = height_model_path(options.directory);
    InputLines lines(input);
    LineFormat format;
    bool format_known = false;
    int threads = options.threads;
    Totals totals;
    std::vector<LineSlot> slots;
    for (;;) {
        slots.resize(kLinesPerBlock);
        size_t count = 0;
        size_t points = 0;
        while (count < kLinesPerBlock && lines.next(&slots[count].text)) {
            LineSlot &slot = slots[count++];
            if (is_comment_or_blank(slot.text)) {
                slot.kind = SlotKind::copied;
                continue;
            }
            // The first line that reads as a point sets the format of all.
            if (!format_known) {
                format_known = detect_format(slot.text, &format);
                if (!format_known) {
                    slot.kind = SlotKind::unreadable;
                    continue;
                }
            }
            slot.kind = SlotKind::candidate;
            ++points;
        }
        slots.resize(count);
        if (count == 0) break;
        if (threads == 0) {
            const unsigned cores = std::thread::hardware_concurrency();
            const bool large = count == kLinesPerBlock || points > kAutomaticThreadsAbove;
            threads = large && cores > 1 ? static_cast<int>(cores) : 1;
        }
        transform_block(*pair, format, kind, &slots, points, threads);
        // Messages start on a line of their own, below the bar.
        if (progress && has_messages(slots)) progress->finish();
        write_block(slots, height_model, output, &totals);
        if (progress) progress->update(totals.line_number);
        if (count < kLinesPerBlock) break;
    }
    if (progress) progress->finish();

    int result = kExitSuccess;
    if (lines.failed()) {
        report_error(kCommand, "reading the input \"" + options.input + "\" failed");
        result = kExitUsage;
    }
    const bool write_failed = std::fflush(output) != 0 || std::ferror(output) != 0;
    if (!to_stdout && std::fclose(output) != 0) result = kExitUsage;
    if (write_failed) {
        report_error(kCommand, "writing the output \"" + options.output + "\" failed");
        result = kExitUsage;
    }
    if (!from_stdin) std::fclose(input);
    if (result != kExitSuccess) return result;

    if (totals.failed + totals.warned + totals.unreadable > 0) {
        std::string summary = counted(totals.points, "point", "points") + ": " +
                              std::to_string(totals.failed) + " failed";
        if (totals.warned > 0) {
            summary += ", " + std::to_string(totals.warned) + " with a height model failure";
        }
        if (totals.unreadable > 0) {
            summary += ", " + counted(totals.unreadable, "line", "lines") + " skipped";
        }
        report_error(kCommand, summary);
        return kExitFailure;
    }
    return kExitSuccess;
}
