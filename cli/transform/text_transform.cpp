// Files of points go through a pipeline of blocks: this thread reads a
// block of records, the worker threads parse, transform and format its
// chunks while the next block is read, and a writer thread writes the
// finished blocks in input order with their messages. A few blocks are
// under way at a time, so the memory does not grow with the input.
#include "transform/text_transform.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/outcome.h"
#include "app/progress_bar.h"
#include "app/report.h"
#include "text/block_pipeline.h"
#include "text/input_lines.h"

namespace {

const char *const kCommand = "transform";

constexpr size_t kAutomaticThreadsAbove = 4096;  // points in the first block
constexpr std::uintmax_t kProgressBytesAbove = 4 << 20;

// The tool's kind of output coordinates of a system.
CoordinateKind coordinate_kind(lagetrans::SystemKind kind) {
    switch (kind) {
    case lagetrans::SystemKind::geocentric: return CoordinateKind::geocentric;
    case lagetrans::SystemKind::geographic: return CoordinateKind::geographic;
    case lagetrans::SystemKind::soldner:
    case lagetrans::SystemKind::gauss_krueger:
    case lagetrans::SystemKind::unknown: break;
    }
    return CoordinateKind::plane;
}

std::string describe_system(const lagetrans::System &system) {
    return "Lagestatus " + std::to_string(system.lagestatus) + ", " + system.name + " (" +
           system.ellipsoid + ", " + system.type + ")";
}

// The size of a regular file, 0 where there is none to be had.
std::uintmax_t file_size(const std::string &path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Checks and transforms the points of a chunk.
void transform_chunk(const lagetrans::Transformation &transformation, Chunk *chunk) {
    const ChunkPoints &points = chunk->points;
    const size_t count = points.x.size();
    ChunkResults &results = chunk->results;
    results.resize(count);
    for (size_t i = 0; i < count; ++i) {
        results.fits[i] = transformation.check_source(points.x[i], points.y[i], points.h[i]);
    }
    transformation.transform(count, points.x.data(), points.y.data(), points.h.data(),
                             results.x.data(), results.y.data(), results.h.data(), results.H.data(),
                             results.codes.data(), 1);
}

}  // namespace

int transform_text_file(const TextRequest &request, const lagetrans::Transformation &transformation,
                        std::FILE *err) {
    const auto say = [err](const std::string &text) { report_to(err, kCommand, text); };
    const bool from_stdin = request.input == "-";
    const bool to_stdout = request.output == "-";
    std::FILE *input = from_stdin ? stdin : std::fopen(request.input.c_str(), "rb");
    if (input == nullptr) {
        say("cannot open the input \"" + request.input + "\"");
        return kExitUsage;
    }
    const auto close_input = [&] {
        if (!from_stdin) std::fclose(input);
    };

    LayoutRules rules = request.layout;
    rules.geographic_source = transformation.source().kind == lagetrans::SystemKind::geographic;
    rules.target = coordinate_kind(transformation.target().kind);
    InputLines lines(input);
    RecordReader reader(&lines, rules);

    // The first block is read before the output is opened: columns that
    // cannot be found are a failed set-up, which writes nothing.
    std::unique_ptr<Block> first(new Block());
    std::string error;
    const bool any = reader.fill(first.get(), &error);
    if (!error.empty()) {
        say(error);
        close_input();
        return kExitUsage;
    }

    std::FILE *output = to_stdout ? stdout : std::fopen(request.output.c_str(), "wb");
    if (output == nullptr) {
        say("cannot open the output \"" + request.output + "\" for writing");
        close_input();
        return kExitUsage;
    }

    // The bar counts the bytes read against the file's size: nothing is
    // read twice.
    std::unique_ptr<ProgressBar> progress;
    if (request.progress && !from_stdin && is_terminal(err)) {
        const std::uintmax_t total = file_size(request.input);
        if (total > kProgressBytesAbove) {
            progress.reset(new ProgressBar(err, static_cast<std::int64_t>(total), "MB", 1e6));
        }
    }

    unsigned threads = request.threads;
    if (threads == 0) {
        size_t points = 0;
        for (const Record &record : first->records) points += record.kind == RecordKind::pending;
        const unsigned cores = std::thread::hardware_concurrency();
        const bool large = first->records.size() == kRecordsPerBlock ||
                           first->bytes.size() >= kBytesPerBlock || points > kAutomaticThreadsAbove;
        threads = large && cores > 1 ? cores : 1;
    }

    FormatContext context;
    context.command = kCommand;
    context.height_model = transformation.height_model_path();
    const lagetrans::HeightDependence dependence = transformation.height_dependence();
    context.height_failure.ellipsoidal = dependence.ellipsoidal_height;
    context.height_failure.normal = dependence.normal_height;
    context.strict = request.strict;

    const std::string systems_header =
        "# source: " + describe_system(transformation.source()) + "\n" +
        "# target: " + describe_system(transformation.target()) + "\n";
    const bool byte_order_mark = reader.byte_order_mark();
    OutcomeCounts totals;
    std::int64_t bytes_done = 0;
    const auto write = [&](Block &block) {
        if (block.first) {
            if (byte_order_mark) std::fputs("\xEF\xBB\xBF", output);
            if (!request.quiet && block.layout.mode != FileMode::table) {
                std::fwrite(systems_header.data(), 1, systems_header.size(), output);
            }
        }
        bool messages = false;
        for (const Chunk &chunk : block.chunks) messages = messages || !chunk.messages.empty();
        // Messages start on a line of their own, below the bar.
        if (progress && messages) progress->finish();
        for (const Chunk &chunk : block.chunks) {
            std::fwrite(chunk.messages.data(), 1, chunk.messages.size(), err);
            std::fwrite(chunk.text.data(), 1, chunk.text.size(), output);
            totals.add(chunk.counts);
        }
        bytes_done += static_cast<std::int64_t>(block.bytes.size());
        if (progress) progress->update(bytes_done);
    };
    const auto work = [&](Block &block, size_t chunk) {
        parse_chunk(&block, chunk);
        transform_chunk(transformation, &block.chunks[chunk]);
        format_chunk(&block, chunk, context);
    };

    int result = kExitSuccess;
    {
        // Three blocks a worker keep every thread busy while one block is
        // read and one written.
        BlockPipeline<Block> pipeline(threads, static_cast<size_t>(threads) + 3, work, write);
        // The first block, read before, goes into one of the pipeline's.
        std::unique_ptr<Block> block = pipeline.empty_block();
        std::swap(*block, *first);
        first.reset();
        bool more = any;
        while (more) {
            const size_t chunks = block->chunk_count();
            pipeline.submit(std::move(block), chunks);
            block = pipeline.empty_block();
            more = reader.fill(block.get(), &error) && !pipeline.failed();
        }
        pipeline.discard(std::move(block));
        pipeline.finish();
    }
    if (!error.empty()) {
        // The layout was decided only after the first block.
        say(error);
        result = kExitUsage;
    }
    if (progress) progress->finish();

    if (lines.failed()) {
        say("reading the input \"" + request.input + "\" failed");
        result = kExitUsage;
    }
    const bool write_failed = std::fflush(output) != 0 || std::ferror(output) != 0;
    if (!to_stdout && std::fclose(output) != 0) result = kExitUsage;
    if (write_failed) {
        say("writing the output \"" + request.output + "\" failed");
        result = kExitUsage;
    }
    close_input();
    if (result != kExitSuccess) return result;

    SummaryWords words;
    words.unread = reader.layout().mode == FileMode::table ? "not read" : "skipped";
    const std::string summary = outcome_summary(totals, words);
    if (!summary.empty()) say(summary);
    return outcome_exit_status(totals);
}
