// The records of a point file in blocks: read by one thread, which also
// decides the layout of the file (plain point lines, or a table with a
// header row or numbered columns), then parsed and formatted chunk by
// chunk by the worker threads, with the transformation between the two.
#ifndef LAGETRANS_CLI_POINT_RECORDS_H
#define LAGETRANS_CLI_POINT_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/outcome.h"
#include "lagetrans/prepared.hpp"
#include "text/column_names.h"
#include "text/delimited_table.h"
#include "text/input_lines.h"
#include "text/point_line.h"

// Records of a block, and the most bytes of lines a block takes before
// it is handed on (a longer line still goes whole into one block).
constexpr size_t kRecordsPerBlock = 16384;
constexpr size_t kBytesPerBlock = 4 << 20;
constexpr size_t kRecordsPerChunk = 1024;
// Lines a quoted field may span before its record counts as unreadable.
constexpr std::uint32_t kMostLinesPerRecord = 100;

enum class RecordKind : std::uint8_t {
    pending,    // to be parsed
    copied,     // a blank or comment line, copied through
    header,     // the header row of a table
    unread,     // a line before the first point line that is none: reported, skipped
    point,      // parsed: a point
    unreadable  // parsed: not a point
};

struct Record {
    size_t begin = 0;   // in Block::bytes
    size_t length = 0;  // without the last line feed; inner line feeds of quoted fields stay
    std::int64_t line = 0;     // number of its first line
    std::uint32_t lines = 1;   // lines it spans
    RecordKind kind = RecordKind::pending;
};

enum class FileMode { undecided, points, table };

struct FileLayout {
    FileMode mode = FileMode::undecided;
    const char *line_end = "\n";  // "\r\n" when the first line ends so
    CoordinateKind target = CoordinateKind::plane;  // kind of the output coordinates
    LineFormat points;  // FileMode::points
    TableFormat table;  // FileMode::table
};

// What the options say about the layout.
struct LayoutRules {
    LineRules line;       // forced decimal mark, easting first (plain point lines)
    ColumnNames columns;  // --columns
    CoordinateKind source = CoordinateKind::plane;
    CoordinateKind target = CoordinateKind::plane;
    Precision precision;
};

// The points of a chunk, the transformation's results and the text made.
struct ChunkPoints {
    std::vector<size_t> records;         // index of each point's record in the block
    std::vector<std::string_view> ids;   // plain point lines: the id (into the block)
    std::vector<double> x, y, h;         // a missing height is NaN
    std::vector<std::uint8_t> height_missing;
    void clear() {
        records.clear();
        ids.clear();
        height_missing.clear();
        x.clear();
        y.clear();
        h.clear();
    }
};

struct ChunkResults {
    std::vector<double> x, y, h, H;
    std::vector<std::int32_t> codes;
    std::vector<lagetrans::SourceFit> fits;  // how each point fits its source system
    void resize(size_t count) {
        x.resize(count);
        y.resize(count);
        h.resize(count);
        H.resize(count);
        codes.resize(count);
        fits.assign(count, lagetrans::SourceFit::fits);
    }
};

// How the points of a chunk came with heights.
struct HeightCounts {
    std::int64_t read = 0;     // points with a height
    std::int64_t missing = 0;  // points of a table without one
    void add(const HeightCounts &other) {
        read += other.read;
        missing += other.missing;
    }
};

// An output record of a table that is written as a feature of a point
// layer: where it stands in the chunk's text, and its point.
struct LayerRecord {
    size_t begin = 0;
    size_t length = 0;
    bool has_point = false;
    double x = 0, y = 0, z = 0;  // easting or longitude, northing or latitude, height (NaN: none)
};

struct Chunk {
    ChunkPoints points;
    // Table files: each record of the chunk as parsed (by its index in the
    // chunk), kept for formatting: a record is parsed once.
    std::vector<TableRecord> table;
    ChunkResults results;
    std::string text;      // output lines
    std::string rejects;   // the header and the records not transformed, unchanged
    std::string messages;  // for standard error, one per line
    OutcomeCounts counts;  // its points and the lines not read
    HeightCounts heights;
    std::vector<LayerRecord> layer_records;  // FormatContext::layer
};

struct Block {
    std::string bytes;
    std::vector<Record> records;
    FileLayout layout;  // as decided when the block was read
    std::vector<Chunk> chunks;
    bool first = false;  // the first block of the input

    size_t chunk_count() const {
        return (records.size() + kRecordsPerChunk - 1) / kRecordsPerChunk;
    }
    std::string_view text(const Record &record) const {
        return std::string_view(bytes).substr(record.begin, record.length);
    }
};

// Reads the records of an input in blocks and decides its layout from its
// first significant line (the decimal mark from the data records of its
// first block together):
// - a point line by today's rules ("[id] x y [h]", see point_line.h):
//   plain point lines;
// - else, when --columns is given, or the line has fewer than two fields
//   that are numbers and names the coordinate columns: a table;
// - else the line is reported and skipped, and the next decides.
class RecordReader {
public:
    RecordReader(InputLines *lines, LayoutRules rules);

    // Fills block (cleared first) with the next records. False when the
    // input had none left, or when the layout cannot be used (error then
    // holds why: columns that --columns or the header cannot give).
    bool fill(Block *block, std::string *error);

    const FileLayout &layout() const { return layout_; }
    // True when the input began with a UTF-8 byte order mark (not part
    // of the first line).
    bool byte_order_mark() const { return byte_order_mark_; }

private:
    bool decide(std::string_view line, RecordKind *kind, std::string *error);
    bool decide_mark(const Block &block, std::string *error);
    bool next_line(std::string_view *line);
    void push_back_lines(Block *block, Record *record);

    InputLines *lines_;
    LayoutRules rules_;
    FileLayout layout_;
    bool mark_known_ = false;
    std::string first_point_line_;  // plain point lines: the line that set their form
    bool byte_order_mark_ = false;
    bool last_had_cr_ = false;  // of the line next_line gave last
    std::int64_t line_number_ = 0;
    // Lines read ahead for a quoted field that never closed, to be read
    // again as records of their own (last first), with their CR.
    std::vector<std::pair<std::string, bool>> pushed_;
    std::string pushed_line_;  // the pushed line given last
};

// Parses the records of a chunk: comments are copied, point records give
// the chunk's points.
void parse_chunk(Block *block, size_t chunk);

// What formatting needs beside the block.
struct FormatContext {
    const char *command = "transform";
    bool rejects = false;         // collect the records not transformed (--rejects)
    bool layer = false;           // note the records of a table for a point layer
    int layer_z = -1;             // which output value is the layer's Z (2 or 3), -1 none
    std::string height_model;     // path named in the messages from 1000 on
    MissingHeights height_failure;  // what a code from 1000 on leaves without a value
    bool strict = false;          // a misfit is a failure
};

// Formats the chunk's output lines and messages from its points and
// results (results sized as the points).
void format_chunk(Block *block, size_t chunk, const FormatContext &context);

#endif
