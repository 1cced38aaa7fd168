#include "text/point_records.h"

#include <algorithm>

#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The reason text in the output of a point that --strict refuses.
const char *const kMisfitReason = "misfit";

void add_message(std::string *messages, const FormatContext &context, const std::string &text) {
    messages->append("lagetrans ");
    messages->append(context.command);
    messages->append(": ");
    messages->append(text);
    messages->push_back('\n');
}

std::string line_name(const Record &record) { return "line " + std::to_string(record.line); }

std::string point_name(const Record &record, std::string_view id) {
    if (id.empty()) return line_name(record);
    return line_name(record) + " (" + lagetrans::encoding::text_to_utf8(std::string(id)) + ")";
}

}  // namespace

RecordReader::RecordReader(InputLines *lines, LayoutRules rules)
    : lines_(lines), rules_(std::move(rules)) {
    layout_.target = rules_.target;
}

bool RecordReader::next_line(std::string_view *line) {
    if (!lines_->next(line)) return false;
    if (line_number_ == 0 && line->substr(0, 3) == kByteOrderMark) {
        line->remove_prefix(3);
        byte_order_mark_ = true;
    }
    return true;
}

bool RecordReader::decide(std::string_view line, RecordKind *kind, std::string *error) {
    const ColumnNames &given = rules_.columns;
    const char separator = table_separator(line);
    TableFormat table;
    table.separator = separator;
    table.target = rules_.target;
    table.precision = rules_.precision;
    if (!given.any()) {
        LineFormat points;
        if (detect_format(line, rules_.line, &points)) {
            points.precision = rules_.precision;
            layout_.mode = FileMode::points;
            layout_.points = points;
            *kind = RecordKind::pending;
            return true;
        }
        if (number_fields(line, separator) < 2) {
            const std::vector<std::string> names = header_names(line, separator);
            std::string ignored;
            if (!names.empty() && choose_columns(names, ColumnNames(), rules_.geographic_source,
                                                 &table.columns, &ignored)) {
                table.has_header = true;
                layout_.mode = FileMode::table;
                layout_.table = table;
                *kind = RecordKind::header;
                return true;
            }
        }
        *kind = RecordKind::unread;
        return true;
    }
    const bool header = given.names_a_column() || number_fields(line, separator) < 2;
    std::vector<std::string> names;
    if (header) {
        names = header_names(line, separator);
        if (names.empty()) {
            *error = "line " + std::to_string(line_number_) +
                     ": the header row cannot be read (a quoted field is not closed)";
            return false;
        }
    }
    if (!choose_columns(names, given, rules_.geographic_source, &table.columns, error)) {
        return false;
    }
    table.has_header = header;
    if (!header) {
        table.decimal_mark = table_decimal_mark(line, table, rules_.line.decimal_mark);
        table_mark_known_ = true;
    }
    layout_.mode = FileMode::table;
    layout_.table = table;
    *kind = header ? RecordKind::header : RecordKind::pending;
    return true;
}

bool RecordReader::fill(Block *block, std::string *error) {
    block->bytes.clear();
    block->records.clear();
    block->first = line_number_ == 0;
    std::vector<FieldSpan> fields;
    std::string_view line;
    while (block->records.size() < kRecordsPerBlock && block->bytes.size() < kBytesPerBlock &&
           next_line(&line)) {
        Record record;
        record.begin = block->bytes.size();
        record.line = ++line_number_;
        block->bytes.append(line.data(), line.size());
        if (layout_.mode == FileMode::undecided) {
            record.kind = is_comment_or_blank(line) ? RecordKind::copied : RecordKind::pending;
            if (record.kind == RecordKind::pending && !decide(line, &record.kind, error)) {
                return false;
            }
        } else if (layout_.mode == FileMode::table) {
            const char separator = layout_.table.separator;
            // A quoted field may hold line feeds: its record goes on (a
            // comment line is no record).
            if (line.find('"') != std::string_view::npos && !is_comment_or_blank(line)) {
                while (record.lines < kMostLinesPerRecord &&
                       split_record(std::string_view(block->bytes).substr(record.begin), separator,
                                    &fields) == RecordShape::open_quote &&
                       next_line(&line)) {
                    block->bytes.push_back('\n');
                    block->bytes.append(line.data(), line.size());
                    ++record.lines;
                    ++line_number_;
                }
            }
            const std::string_view text = std::string_view(block->bytes).substr(record.begin);
            if (!table_mark_known_ && !is_comment_or_blank(text)) {
                layout_.table.decimal_mark =
                    table_decimal_mark(text, layout_.table, rules_.line.decimal_mark);
                table_mark_known_ = true;
            }
        }
        record.length = block->bytes.size() - record.begin;
        block->bytes.push_back('\n');
        block->records.push_back(record);
    }
    block->layout = layout_;
    block->chunks.resize(block->chunk_count());
    return !block->records.empty();
}

void parse_chunk(Block *block, size_t chunk_index) {
    Chunk &chunk = block->chunks[chunk_index];
    chunk.points.clear();
    const size_t begin = chunk_index * kRecordsPerChunk;
    const size_t end = std::min(block->records.size(), begin + kRecordsPerChunk);
    const FileLayout &layout = block->layout;
    PointLine point;
    TableRecord table_point;
    std::vector<FieldSpan> fields;
    for (size_t i = begin; i < end; ++i) {
        Record &record = block->records[i];
        if (record.kind != RecordKind::pending) continue;
        const std::string_view text = block->text(record);
        if (is_comment_or_blank(text)) {
            record.kind = RecordKind::copied;
            continue;
        }
        const double *in = nullptr;
        std::string_view id;
        if (layout.mode == FileMode::points) {
            if (parse_point_line(text, layout.points, &point)) {
                in = point.in;
                id = point.id;
            }
        } else if (layout.mode == FileMode::table) {
            parse_table_record(text, layout.table, &table_point, &fields);
            if (table_point.reason.empty()) in = table_point.in;
        }
        if (in == nullptr) {
            record.kind = RecordKind::unreadable;
            continue;
        }
        record.kind = RecordKind::point;
        chunk.points.records.push_back(i);
        chunk.points.ids.push_back(id);
        chunk.points.x.push_back(in[0]);
        chunk.points.y.push_back(in[1]);
        chunk.points.h.push_back(in[2]);
    }
}

void format_chunk(Block *block, size_t chunk_index, const FormatContext &context) {
    Chunk &chunk = block->chunks[chunk_index];
    chunk.text.clear();
    chunk.messages.clear();
    chunk.counts = OutcomeCounts();
    const size_t begin = chunk_index * kRecordsPerChunk;
    const size_t end = std::min(block->records.size(), begin + kRecordsPerChunk);
    const FileLayout &layout = block->layout;
    const bool table = layout.mode == FileMode::table;
    const ChunkResults &results = chunk.results;
    TableRecord table_point;
    std::vector<FieldSpan> fields;
    size_t point_index = 0;
    for (size_t i = begin; i < end; ++i) {
        const Record &record = block->records[i];
        const std::string_view text = block->text(record);
        switch (record.kind) {
        case RecordKind::pending:
        case RecordKind::copied:
            chunk.text.append(text);
            chunk.text.push_back('\n');
            break;
        case RecordKind::header:
            append_header(&chunk.text, text, layout.table);
            chunk.text.push_back('\n');
            break;
        case RecordKind::unread:
        case RecordKind::unreadable:
            ++chunk.counts.unread;
            if (table && record.kind == RecordKind::unreadable) {
                parse_table_record(text, layout.table, &table_point, &fields);
                chunk.text.append(text);
                chunk.text.push_back('\n');
                add_message(&chunk.messages, context,
                            line_name(record) + ": " + table_point.reason +
                                ", copied unchanged: \"" +
                                lagetrans::encoding::text_to_utf8(std::string(text)) + "\"");
            } else {
                add_message(&chunk.messages, context,
                            line_name(record) + ": not a point line \"" +
                                lagetrans::encoding::text_to_utf8(std::string(text)) +
                                "\", skipped");
            }
            break;
        case RecordKind::point: {
            const size_t p = point_index++;
            const double out[4] = {results.x[p], results.y[p], results.h[p], results.H[p]};
            const std::int32_t code = results.codes[p];
            const PointOutcome outcome = point_outcome(code, results.fits[p], context.strict);
            std::string_view id = chunk.points.ids[p];
            if (table) {
                parse_table_record(text, layout.table, &table_point, &fields);
                id = table_point.id;
            }
            const bool failed = outcome.failed();
            chunk.counts.count(failed, outcome.warned(), outcome.misfit != nullptr);
            if (outcome.misfit != nullptr) {
                add_message(&chunk.messages, context,
                            point_name(record, id) + ": does not fit the source system (" +
                                outcome.misfit + ")" +
                                (outcome.refused ? ", not transformed (--strict)"
                                                 : "; transformed all the same"));
            }
            const std::string reason = outcome.refused ? kMisfitReason : std::to_string(code);
            MissingHeights missing;
            if (failed) {
                if (!outcome.refused) {
                    add_message(&chunk.messages, context,
                                point_name(record, id) + ": " +
                                    lagetrans::describe_code(code, context.height_model));
                }
            } else if (outcome.warned()) {
                missing = context.height_failure;
                add_message(&chunk.messages, context,
                            point_name(record, id) + ": " +
                                lagetrans::describe_code(code, context.height_model) +
                                "; point written");
            }
            if (table) {
                append_table_record(&chunk.text, text, fields, layout.table, out, !failed, missing,
                                    reason);
            } else if (failed) {
                append_failure(&chunk.text, layout.points, id, reason);
            } else {
                append_point(&chunk.text, layout.points, id, layout.target, out, missing);
                if (outcome.warned()) {
                    chunk.text.push_back(layout.points.separator);
                    chunk.text.append(reason);
                }
            }
            chunk.text.push_back('\n');
            break;
        }
        }
    }
}
