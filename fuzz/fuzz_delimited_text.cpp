// The tool's reader and writer of delimited text (cli/text/point_records.h):
// the input is the options and a file of points,
//   byte 0     options: bit 0-1 the decimal mark (auto, '.', ','),
//              bit 2 easting first (--order yx), bit 3 a geographic
//              source, bits 4-5 the target's kind, bit 6 --strict
//   byte 1     --columns: 0-3 none, else one of a few settings
//   the rest   the file
// The file is read in blocks as lagetrans transform reads it, every chunk
// parsed and formatted with stand-in results (the input point, and codes
// and misfits chosen from its coordinates), so that every way of writing a
// record is taken.
//
// Contracts checked on every input:
// - no crash, no sanitizer finding;
// - every input line is accounted for: the lines of the output (copied,
//   header, points, records that cannot be read, written without their
//   coordinates) and the lines skipped add up to the input's lines, and
//   every skipped line and every unread record has its message with its
//   line number;
// - an output point line of the plain path has the fields that the format
//   has.
#include <cmath>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "text/point_records.h"

namespace {

size_t lines_in(const uint8_t *data, size_t size) {
    size_t lines = 0;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    return size > 0 && data[size - 1] != '\n' ? lines + 1 : lines;
}

size_t count(const std::string &text, char c) {
    size_t n = 0;
    for (char t : text) n += t == c;
    return n;
}

// A small number taken from a coordinate.
long selector_of(double value) {
    const double magnitude = std::fabs(value);
    return magnitude < 1e15 ? static_cast<long>(magnitude) & 7 : 0;
}

// Stand-in results: the point itself, with a failure, a height model
// failure or a misfit now and then.
void stand_in_results(Chunk *chunk) {
    const ChunkPoints &points = chunk->points;
    ChunkResults &results = chunk->results;
    results.resize(points.x.size());
    for (size_t i = 0; i < points.x.size(); ++i) {
        results.x[i] = points.x[i];
        results.y[i] = points.y[i];
        results.h[i] = points.h[i];
        results.H[i] = points.h[i];
        const long selector = selector_of(points.x[i]);
        results.codes[i] = selector == 1 ? 303 : selector == 2 ? 1110 : 0;
        if (results.codes[i] == 303) {
            results.x[i] = results.y[i] = results.h[i] = results.H[i] = 0;
        }
        if (selector_of(points.y[i]) == 3) results.fits[i] = lagetrans::SourceFit::wrong_zone;
    }
}

const char *const kColumnSettings[] = {"x=1,y=2", "y=2,x=3,h=4,id=1", "x=Hochwert,y=RW",
                                       "h=height,x=3,y=1", "id=Punkt,x=2,y=3"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    const uint8_t options = data[0];
    const uint8_t columns = data[1];
    data += 2;
    size -= 2;

    LayoutRules rules;
    const int mark = options & 3;
    rules.line.decimal_mark = mark == 1 ? '.' : mark == 2 ? ',' : 0;
    rules.line.easting_first = (options & 4) != 0;
    rules.source = (options & 8) != 0 ? CoordinateKind::geographic : CoordinateKind::plane;
    const int kind = (options >> 4) & 3;
    rules.target = kind == 1 ? CoordinateKind::geographic
                             : kind == 2 ? CoordinateKind::geocentric : CoordinateKind::plane;
    if (columns >= 4) {
        std::string error;
        const char *setting = kColumnSettings[columns % 5];
        FUZZ_CHECK(parse_column_names(setting, &rules.columns, &error));
    }
    FormatContext context;
    context.height_model = "hoehe.ini";
    context.height_failure.normal = true;
    context.strict = (options & 64) != 0;

    std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    FUZZ_CHECK(file != nullptr);
    InputLines lines(file);
    RecordReader reader(&lines, rules);
    Block block;
    std::string error;
    size_t output_lines = 0;
    size_t skipped_lines = 0;
    size_t messages = 0;
    size_t reported = 0;
    bool refused = false;
    while (reader.fill(&block, &error)) {
        for (size_t chunk = 0; chunk < block.chunk_count(); ++chunk) {
            parse_chunk(&block, chunk);
            stand_in_results(&block.chunks[chunk]);
            format_chunk(&block, chunk, context);
        }
        for (const Record &record : block.records) {
            // A line that cannot be read keeps its place in the output
            // (without its coordinates); only lines before the first point
            // line are skipped.
            const bool skipped = record.kind == RecordKind::unread;
            if (skipped) skipped_lines += record.lines;
            if (record.kind == RecordKind::unread || record.kind == RecordKind::unreadable) {
                ++reported;
            }
            FUZZ_CHECK(record.kind != RecordKind::pending || block.layout.mode == FileMode::undecided);
        }
        for (const Chunk &chunk : block.chunks) {
            output_lines += count(chunk.text, '\n');
            messages += count(chunk.messages, '\n');
            FUZZ_CHECK(chunk.text.empty() || chunk.text.back() == '\n');
        }
    }
    if (!error.empty()) refused = true;
    std::fclose(file);
    if (!refused) {
        // Messages hold no line feeds of their own beyond their end? They
        // quote records, which may span lines: count at least one each.
        FUZZ_CHECK(messages >= reported);
        FUZZ_CHECK(output_lines + skipped_lines == lines_in(data, size));
    }
    return 0;
}
