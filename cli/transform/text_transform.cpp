// Files of points go through a pipeline of blocks: this thread reads a
// block of records, the worker threads parse, transform and format its
// chunks while the next block is read, and a writer thread writes the
// finished blocks in input order with their messages. A few blocks are
// under way at a time, so the memory does not grow with the input.
#include "transform/text_transform.h"

#include <cstdio>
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
#include "text/decimal_number.h"
#include "text/input_lines.h"
#include "text_encoding.h"
#include "transform/point_layer_output.h"
#include "transform/source_check.h"

namespace {

const char *const kCommand = "transform";

constexpr size_t kAutomaticThreadsAbove = 4096;  // points in the first block
constexpr std::uintmax_t kProgressBytesAbove = 4 << 20;
// Points of the first block scored against the source system (each costs
// a few microseconds per system).
constexpr size_t kSamplePoints = 1000;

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

// Checks and transforms the points of a chunk. A missing height (NaN) is
// checked as 0 and transformed as missing (NanHeight::missing).
void transform_chunk(const lagetrans::Transformation &transformation, Chunk *chunk) {
    const ChunkPoints &points = chunk->points;
    const size_t count = points.x.size();
    ChunkResults &results = chunk->results;
    results.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double h = points.height_missing[i] != 0 ? 0.0 : points.h[i];
        results.fits[i] = transformation.check_source(points.x[i], points.y[i], h);
    }
    transformation.transform(count, points.x.data(), points.y.data(), points.h.data(),
                             results.x.data(), results.y.data(), results.h.data(), results.H.data(),
                             results.codes.data(), 1, lagetrans::NanHeight::missing);
}

// The header row's names of the first block (UTF-8), none without one.
std::vector<std::string> header_of(const Block &block) {
    for (const Record &record : block.records) {
        if (record.kind == RecordKind::header) {
            return header_names(block.text(record), block.layout.table.separator);
        }
    }
    return {};
}

// The sentence of the summary on the heights: how they were read, where
// the user did not say; and what became of points without one.
std::string heights_sentence(const HeightCounts &heights, lagetrans::HeightMode mode,
                             bool mode_given, bool geocentric_source) {
    if (geocentric_source) return "";
    std::string text;
    if (heights.read > 0 && !mode_given) {
        text = mode == lagetrans::HeightMode::normal
                   ? "heights read as normal heights; for ellipsoidal heights use --height e"
                   : "heights read as ellipsoidal heights; for normal heights use --height n";
    }
    if (heights.missing > 0) {
        if (!text.empty()) text += "; ";
        text += counted(heights.missing, "point", "points") +
                " without a height: positions at height 0, no heights written";
    }
    return text;
}

// The base name of path without its extension, for a layer's name.
std::string layer_name(const std::string &path) {
    std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.find('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? "points" : name;
}

// The request for the point layer of a table: the table's columns (UTF-8
// names; "field_N" without a header row) and the appended ones, numbers
// where they hold coordinates and heights.
PointLayerRequest layer_request(const TextRequest &request, const lagetrans::Directory &directory,
                                const lagetrans::Transformation &transformation,
                                const Block &first, const FileLayout &layout) {
    PointLayerRequest layer;
    layer.path = request.output;
    layer.format = request.layer_format;
    layer.overwrite = request.overwrite;
    layer.layer = layer_name(request.output);
    const TableFormat &table = layout.table;
    const std::vector<std::string> header = header_of(first);
    for (size_t k = 0; k < table.width; ++k) {
        PointLayerField field;
        field.name = k < header.size() && !header[k].empty() ? header[k]
                                                             : "field_" + std::to_string(k + 1);
        const int column = static_cast<int>(k);
        field.numeric = column == table.columns.x || column == table.columns.y ||
                        column == table.columns.h;
        layer.fields.push_back(field);
    }
    const bool geocentric = layout.target == CoordinateKind::geocentric;
    for (const char *name : geocentric ? std::vector<const char *>{"Z"}
                                       : std::vector<const char *>{"h_ell", "H_normal"}) {
        layer.fields.push_back({name, true});
    }
    layer.fields.push_back({"Code", false});
    layer.crs = directory.crs(transformation.target().lagestatus).value_or("");
    layer.geographic = layout.target == CoordinateKind::geographic;
    layer.has_z = geocentric || table.columns.h >= 0;
    return layer;
}

// The feature of an output record of a table.
PointLayerFeature layer_feature(std::string_view record, const LayerRecord &noted,
                                const PointLayerRequest &layer, const TableFormat &table,
                                std::vector<FieldSpan> *fields) {
    PointLayerFeature feature;
    feature.has_point = noted.has_point;
    feature.x = noted.x;
    feature.y = noted.y;
    feature.z = noted.z;
    split_record(record, table.separator, fields);
    std::string scratch;
    for (size_t k = 0; k < layer.fields.size() && k < fields->size(); ++k) {
        std::string value(field_value(record, (*fields)[k], &scratch));
        if (layer.fields[k].numeric) {
            // As written in the table (in its decimal mark), given to GDAL
            // with a point; "n/a" and empty cells are no value.
            double number = 0.0;
            char exact[32] = "";
            if (parse_grouped_decimal(value, table.decimal_mark, &number)) {
                std::snprintf(exact, sizeof exact, "%.17g", number);
            }
            value = exact;
        } else {
            value = lagetrans::encoding::text_to_utf8(value);
        }
        feature.values.push_back(std::move(value));
    }
    return feature;
}

}  // namespace

int transform_text_file(const TextRequest &request, const lagetrans::Directory &directory,
                        const lagetrans::Transformation &transformation, std::FILE *err) {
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
    rules.source = coordinate_kind(transformation.source().kind);
    rules.target = coordinate_kind(transformation.target().kind);
    InputLines lines(input);
    RecordReader reader(&lines, rules);

    // The first block is read and parsed before the output is opened:
    // columns that cannot be found, a decimal mark the records disagree on
    // and a source most points do not fit are a failed set-up, which
    // writes nothing.
    std::unique_ptr<Block> first(new Block());
    std::string error;
    const bool any = reader.fill(first.get(), &error);
    if (!error.empty()) {
        say(error);
        close_input();
        return kExitUsage;
    }
    for (size_t chunk = 0; chunk < first->chunks.size(); ++chunk) parse_chunk(first.get(), chunk);
    if (!request.force) {
        PointSample sample;
        add_points(*first, &sample);
        const std::string refusal =
            wrong_source(directory, transformation.source(), thinned(sample, kSamplePoints),
                         exchange_option(first->layout, header_of(*first)));
        if (!refusal.empty()) {
            say(refusal);
            close_input();
            return kExitUsage;
        }
    }

    std::unique_ptr<PointLayerOutput> layer;
    PointLayerRequest layer_schema;
    std::FILE *output = nullptr;
    if (request.layer) {
        if (first->layout.mode != FileMode::table) {
            say("the output \"" + request.output +
                "\" is a GIS vector file, which lagetrans writes from a table with a header "
                "row (or --columns); this input is none");
            close_input();
            return kExitUsage;
        }
        layer_schema = layer_request(request, directory, transformation, *first, first->layout);
        layer = open_point_layer(layer_schema, err, &error);
        if (!layer) {
            say(error);
            close_input();
            return kExitUsage;
        }
    } else {
        // Binary: the line ends are the input's (CR LF stays CR LF).
        output = to_stdout ? stdout : std::fopen(request.output.c_str(), "wb");
        if (output == nullptr) {
            say("cannot open the output \"" + request.output + "\" for writing");
            close_input();
            return kExitUsage;
        }
    }
    std::FILE *rejects = nullptr;
    if (!request.rejects.empty()) {
        rejects = std::fopen(request.rejects.c_str(), "wb");
        if (rejects == nullptr) {
            say("cannot open the file of rejects \"" + request.rejects + "\" for writing");
            if (layer) layer->discard();
            if (output != nullptr && !to_stdout) std::fclose(output);
            close_input();
            return kExitUsage;
        }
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
        for (const Chunk &chunk : first->chunks) points += chunk.points.x.size();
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
    context.rejects = rejects != nullptr;
    context.layer = layer != nullptr;
    if (layer && layer_schema.has_z) {
        // The layer's Z is the same kind of height as the input's, as in
        // vector files; a geocentric target's is Z.
        context.layer_z = transformation.target().kind != lagetrans::SystemKind::geocentric &&
                                  transformation.height_mode() == lagetrans::HeightMode::normal
                              ? 3
                              : 2;
    }

    const char *line_end = first->layout.line_end;
    const std::string systems_header = "# source: " + describe_system(transformation.source()) +
                                       line_end + "# target: " +
                                       describe_system(transformation.target()) + line_end;
    const bool byte_order_mark = reader.byte_order_mark();
    OutcomeCounts totals;
    HeightCounts heights;
    std::int64_t bytes_done = 0;
    std::vector<FieldSpan> layer_fields;
    bool layer_failed = false;
    // Records longer than the header: the layer's fields are the header's,
    // so their extra fields have no place there (the text output keeps them).
    std::int64_t records_cut_for_layer = 0;
    const auto write = [&](Block &block) {
        if (block.first) {
            if (byte_order_mark && output != nullptr) std::fputs("\xEF\xBB\xBF", output);
            if (byte_order_mark && rejects != nullptr) std::fputs("\xEF\xBB\xBF", rejects);
            if (!request.quiet && output != nullptr && block.layout.mode != FileMode::table) {
                std::fwrite(systems_header.data(), 1, systems_header.size(), output);
            }
        }
        bool messages = false;
        for (const Chunk &chunk : block.chunks) messages = messages || !chunk.messages.empty();
        // Messages start on a line of their own, below the bar.
        if (progress && messages) progress->finish();
        for (Chunk &chunk : block.chunks) {
            std::fwrite(chunk.messages.data(), 1, chunk.messages.size(), err);
            if (output != nullptr) std::fwrite(chunk.text.data(), 1, chunk.text.size(), output);
            if (rejects != nullptr) std::fwrite(chunk.rejects.data(), 1, chunk.rejects.size(), rejects);
            for (const LayerRecord &noted : chunk.layer_records) {
                if (layer_failed) break;
                const std::string_view text =
                    std::string_view(chunk.text).substr(noted.begin, noted.length);
                const PointLayerFeature feature =
                    layer_feature(text, noted, layer_schema, block.layout.table, &layer_fields);
                if (layer_fields.size() > layer_schema.fields.size()) ++records_cut_for_layer;
                std::string refused;
                if (!layer->write(feature, &refused)) {
                    ++chunk.counts.unwritable;
                    say(refused);
                }
            }
            totals.add(chunk.counts);
            heights.add(chunk.heights);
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
        // Its points are parsed again in the pipeline: the ids of plain
        // point lines look into the bytes, which a short string carries
        // along in the swap.
        for (Record &record : block->records) {
            if (record.kind == RecordKind::point || record.kind == RecordKind::unreadable) {
                record.kind = RecordKind::pending;
            }
        }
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
    if (output != nullptr) {
        const bool write_failed = std::fflush(output) != 0 || std::ferror(output) != 0;
        if (!to_stdout && std::fclose(output) != 0) result = kExitUsage;
        if (write_failed) {
            say("writing the output \"" + request.output + "\" failed");
            result = kExitUsage;
        }
    }
    if (rejects != nullptr) {
        const bool write_failed = std::fflush(rejects) != 0 || std::ferror(rejects) != 0;
        if (std::fclose(rejects) != 0 || write_failed) {
            say("writing the file of rejects \"" + request.rejects + "\" failed");
            result = kExitUsage;
        }
    }
    if (layer) {
        if (result != kExitSuccess) {
            layer->discard();
        } else if (!layer->finish(&error)) {
            say(error);
            result = kExitUsage;
        }
    }
    close_input();
    if (result != kExitSuccess) return result;

    SummaryWords words;
    words.unread = "not read";
    const std::string summary = outcome_summary(totals, words);
    if (!summary.empty()) say(summary);
    if (records_cut_for_layer > 0) {
        say(counted(records_cut_for_layer, "record", "records") +
            " with more fields than the header: the fields beyond the header are not in the layer");
    }
    const std::string sentence =
        heights_sentence(heights, transformation.height_mode(), request.heights_given,
                         transformation.source().kind == lagetrans::SystemKind::geocentric);
    if (!sentence.empty()) say(sentence);
    return outcome_exit_status(totals);
}
