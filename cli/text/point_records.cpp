/*
 * Turns the lines of a point input into blocks of records, and those into output lines, reject
 * lines and messages, with the coordinate transformation run between the two chunk passes.
 * RecordReader works on one thread: fill gathers lines, settles the layout and the decimal mark,
 * and only then copies the layout into the block. parse_chunk sorts a chunk's records by kind and
 * collects its coordinates; format_chunk needs those kinds and coordinates and the filled results,
 * so the order is fill, parse, transform, format. Each chunk pass writes only to its own chunk and
 * that chunk's records, so the chunks of a block can be worked on in parallel.
 */
#include "text/point_records.h"

#include <algorithm>
#include <cmath>

#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace {

// The comparison with a string_view stops at the terminating zero, so exactly these three bytes
// are compared.
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The reason text in the output of a point that --strict refuses.
const char *const kMisfitReason = "misfit";

// Messages gather in a string of the chunk instead of going straight out, so that worker threads
// do not mix their lines and the order of the input can be kept.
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

// Keeps the pointer without owning it: the InputLines object must outlive the reader.
RecordReader::RecordReader(InputLines *lines, LayoutRules rules)
    : lines_(lines), rules_(std::move(rules)) {
    // Set at once, because a block of nothing but comments is handed on with the layout still
    // undecided.
    layout_.target = rules_.target;
}

// Gives pushed-back lines before new ones from the input and sets last_had_cr_ to match the line
// given. It does not count lines; fill does. A view of a pushed line holds only until the next
// pushed line is given.
bool RecordReader::next_line(std::string_view *line) {
    if (!pushed_.empty()) {
        // Moved into a member because pop_back destroys the string that the returned view would
        // otherwise point into.
        pushed_line_ = std::move(pushed_.back().first);
        last_had_cr_ = pushed_.back().second;
        pushed_.pop_back();
        *line = pushed_line_;
        return true;
    }
    if (!lines_->next(line)) return false;
    last_had_cr_ = lines_->last_had_cr();
    // True only for the very first line of the input: fill counts it right after this call, and a
    // push back never takes the count below the record's first line. The line end of the whole
    // output follows from this one line.
    if (line_number_ == 0) {
        if (line->substr(0, 3) == kByteOrderMark) {
            line->remove_prefix(3);
            byte_order_mark_ = true;
        }
        layout_.line_end = last_had_cr_ ? "\r\n" : "\n";
    }
    return true;
}

// A quoted field that does not close within the lines a record may span,
// or before the end, or that closes on a later line with text after it:
// the record is its first line alone (unreadable), and the lines after it
// are read again as records of their own, so that a stray quote takes no
// other record with it.
void RecordReader::push_back_lines(Block *block, Record *record) {
    // Takes the joined record apart again at its line feeds. The view points into block->bytes, so
    // the pieces are copied into strings before the bytes are cut below.
    const std::string_view text = std::string_view(block->bytes).substr(record->begin);
    std::vector<std::pair<std::string, bool>> lines;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        const size_t end = feed == std::string_view::npos ? text.size() : feed;
        // A CR counts as part of the line end only where a line feed follows, as fill joined the
        // lines. The bytes "a\r\nb" give the line "a" with a CR and the line "b", whose flag is
        // set after the loop.
        const bool cr = end > start && text[end - 1] == '\r' && feed != std::string_view::npos;
        lines.emplace_back(std::string(text.substr(start, end - start - (cr ? 1 : 0))), cr);
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    // The last line's CR is the one next_line saw.
    lines.back().second = last_had_cr_;
    // Pushed from the last line down to the second, so that pop_back gives the second line first.
    // Lines still waiting from an earlier push lie below these and come after them, which keeps
    // the order of the input.
    for (size_t i = lines.size(); i-- > 1;) pushed_.push_back(std::move(lines[i]));
    block->bytes.resize(record->begin + lines[0].first.size());
    // From here on the reader stands as if it had read only the first line of the record.
    last_had_cr_ = lines[0].second;
    line_number_ -= record->lines - 1;
    record->lines = 1;
}

// Tries one line as the line that settles the layout. Returns false only for an error that ends
// the reading. A line that settles nothing is marked unread and leaves the mode undecided, so that
// fill tries the next one.
bool RecordReader::decide(std::string_view line, RecordKind *kind, std::string *error) {
    const ColumnNames &given = rules_.columns;
    const char separator = table_separator(line);
    TableFormat table;
    table.separator = separator;
    table.source = rules_.source;
    table.target = rules_.target;
    table.precision = rules_.precision;
    if (!given.any()) {
        LineFormat points;
        if (detect_format(line, rules_.line, &points)) {
            points.precision = rules_.precision;
            // Copied because the view does not outlast the next read, while decide_mark may have
            // to detect the format of this line once more when the whole block has been seen.
            first_point_line_ = std::string(line);
            layout_.mode = FileMode::points;
            layout_.points = points;
            *kind = RecordKind::pending;
            return true;
        }
        // Two or more numbers suggest data in a form that is not known, not a row of names, so
        // such a line is not tried as a header.
        if (number_fields(line, separator) < 2) {
            const std::vector<std::string> names = header_names(line, separator);
            // Without --columns a line that names no coordinate columns is no error, only skipped,
            // so the reason it was turned down is dropped.
            std::string ignored;
            if (!names.empty() && choose_columns(names, ColumnNames(), rules_.source == CoordinateKind::geographic,
                                                 &table.columns, &ignored)) {
                table.has_header = true;
                table.width = names.size();
                layout_.mode = FileMode::table;
                layout_.table = table;
                *kind = RecordKind::header;
                return true;
            }
        }
        *kind = RecordKind::unread;
        return true;
    }
    // With --columns the table is certain and only the header is open. Columns given by name need
    // one. Otherwise the numbers decide: "7;1.5;2.5" has three and is data, "nr;north;east" has
    // none and is a header.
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
    // Here the user asked for the columns, so a failure is passed on with its reason and ends the
    // reading.
    if (!choose_columns(names, given, rules_.source == CoordinateKind::geographic, &table.columns, error)) {
        return false;
    }
    table.has_header = header;
    if (header) {
        table.width = names.size();
    } else {
        // With no row of names to count, the first data line sets the width of the table.
        std::vector<FieldSpan> fields;
        split_record(line, separator, &fields);
        table.width = fields.size();
    }
    layout_.mode = FileMode::table;
    layout_.table = table;
    *kind = header ? RecordKind::header : RecordKind::pending;
    return true;
}

// A block may be filled again and again. Its chunks keep what the last round left until
// parse_chunk and format_chunk clear them. At the end of the input the result is false with error
// untouched, which tells it from a failure.
bool RecordReader::fill(Block *block, std::string *error) {
    block->bytes.clear();
    block->records.clear();
    block->first = line_number_ == 0;
    std::vector<FieldSpan> fields;
    std::string_view line;
    // next_line stands last so that no line is taken from the input once the block is full; such a
    // line would be lost.
    while (block->records.size() < kRecordsPerBlock && block->bytes.size() < kBytesPerBlock &&
           next_line(&line)) {
        Record record;
        // An offset and not a pointer, since bytes may move in memory as it grows.
        record.begin = block->bytes.size();
        record.line = ++line_number_;
        block->bytes.append(line.data(), line.size());
        // The layout may be settled in the middle of a block. Records before that line are then
        // already marked copied or unread, so the layout stored with the block does no harm to
        // them.
        if (layout_.mode == FileMode::undecided) {
            record.kind = is_comment_or_blank(line) ? RecordKind::copied : RecordKind::pending;
            if (record.kind == RecordKind::pending && !decide(line, &record.kind, error)) {
                return false;
            }
        } else if (layout_.mode == FileMode::table) {
            const char separator = layout_.table.separator;
            // A quoted field may hold line feeds: its record goes on (a
            // comment line is no record), its lines joined as they were.
            if (line.find('"') != std::string_view::npos && !is_comment_or_blank(line)) {
                RecordShape shape = RecordShape::complete;
                // After each added line the record is split again from its start, until the quote
                // closes, the input ends or the record holds kMostLinesPerRecord lines.
                while ((shape = split_record(std::string_view(block->bytes).substr(record.begin),
                                             separator, &fields)) == RecordShape::open_quote &&
                       record.lines < kMostLinesPerRecord) {
                    // Saved first, because next_line overwrites the flag: the line end put between
                    // two lines belongs to the earlier one.
                    const bool cr = last_had_cr_;
                    if (!next_line(&line)) break;
                    block->bytes.append(cr ? "\r\n" : "\n");
                    block->bytes.append(line.data(), line.size());
                    ++record.lines;
                    ++line_number_;
                }
                // A record of several lines that does not split (a quote
                // that never closes, or text after one that closes on a
                // later line) is its first line alone.
                if (shape != RecordShape::complete && record.lines > 1) {
                    push_back_lines(block, &record);
                }
            }
        }
        // Taken before the closing line feed is added, so that Block::text leaves it out.
        record.length = block->bytes.size() - record.begin;
        block->bytes.push_back('\n');
        block->records.push_back(record);
    }
    // Tried again with each block until one holds a data record, since a block may consist of
    // comments or hold only the header.
    if (layout_.mode != FileMode::undecided && !mark_known_ && !decide_mark(*block, error)) {
        return false;
    }
    // Copied only after the mark is known: the workers read the block's own copy, whatever the
    // reader does to layout_ for later blocks.
    block->layout = layout_;
    // Rounded up: 1500 records give (1500 + 1023) / 1024 = 2 chunks.
    block->chunks.resize(block->chunk_count());
    return !block->records.empty();
}

// The decimal mark: forced, or what the data records of the first block
// that has any say together. With commas as separator plain point lines
// have a decimal point.
bool RecordReader::decide_mark(const Block &block, std::string *error) {
    // Looks only at pending records, so the header and skipped lines have no say. Returns false
    // when no mark can be settled, which makes fill fail.
    const bool points = layout_.mode == FileMode::points;
    const bool decided = rules_.line.decimal_mark != 0 || (points && layout_.points.separator == ',');
    MarkEvidence evidence;
    bool any = false;
    for (const Record &record : block.records) {
        if (record.kind != RecordKind::pending) continue;
        const std::string_view text = block.text(record);
        // Once the layout is known, fill leaves comment lines pending, so they have to be passed
        // over here; a comma in a comment must not count as a decimal mark.
        if (is_comment_or_blank(text)) continue;
        any = true;
        // When the mark is already decided, it is enough to know that there is a data record.
        if (decided) break;
        if (points) {
            add_line_mark_evidence(text, record.line, layout_.points, &evidence);
        } else {
            add_mark_evidence(text, record.line, layout_.table, &evidence);
        }
    }
    // No data yet: mark_known_ stays false and the next block is asked.
    if (!any) return true;
    mark_known_ = true;
    if (decided) {
        // Plain point lines need nothing here, as detect_format took the forced mark, or the point
        // that goes with commas as separator, when the first line was read.
        if (!points) layout_.table.decimal_mark = rules_.line.decimal_mark;
        return true;
    }
    const char mark = decided_mark(evidence, error);
    if (mark == 0) return false;
    if (!points) {
        layout_.table.decimal_mark = mark;
        return true;
    }
    if (mark != layout_.points.decimal_mark) {
        // Whether the first field of the first line is a number (x) or an
        // id may rest on the mark: "1,5;2;3" is x y h with a comma.
        LineRules forced = rules_.line;
        forced.decimal_mark = mark;
        LineFormat again;
        // The new finding on the id counts only if the line still splits at the same separator;
        // otherwise it describes another form, and the id column stays as first detected.
        if (detect_format(first_point_line_, forced, &again) &&
            again.separator == layout_.points.separator) {
            layout_.points.has_id = again.has_id;
        }
        layout_.points.decimal_mark = mark;
    }
    return true;
}

// Leaves no record of the chunk pending: each becomes copied, unreadable or point. Must run once
// the block is filled and before the transformation.
void parse_chunk(Block *block, size_t chunk_index) {
    Chunk &chunk = block->chunks[chunk_index];
    chunk.points.clear();
    // Chunk 1 of a block with 1500 records covers the indices 1024 to 1499, the last chunk being
    // cut at the end of the records.
    const size_t begin = chunk_index * kRecordsPerChunk;
    const size_t end = std::min(block->records.size(), begin + kRecordsPerChunk);
    const FileLayout &layout = block->layout;
    PointLine point;
    std::vector<FieldSpan> fields;
    // One entry for each record, comments included, so that format_chunk finds a record's entry at
    // i - begin without a search.
    if (layout.mode == FileMode::table) chunk.table.resize(end - begin);
    for (size_t i = begin; i < end; ++i) {
        Record &record = block->records[i];
        if (record.kind != RecordKind::pending) continue;
        const std::string_view text = block->text(record);
        if (is_comment_or_blank(text)) {
            record.kind = RecordKind::copied;
            continue;
        }
        // Stays null when the record gives no point. Otherwise it refers to storage that the next
        // round may overwrite, so the values are copied out below.
        const double *in = nullptr;
        std::string_view id;
        bool missing = false;
        if (layout.mode == FileMode::points) {
            if (parse_point_line(text, layout.points, &point)) {
                in = point.in;
                id = point.id;
            }
        } else if (layout.mode == FileMode::table) {
            TableRecord &table_point = chunk.table[i - begin];
            parse_table_record(text, layout.table, &table_point, &fields);
            // An empty reason is the sign of success; a failed record keeps its reason in
            // chunk.table for the message.
            if (table_point.reason.empty()) in = table_point.in;
            // Only a table can report a missing height. A plain point line without one has the
            // height 0 and counts as a point with a height.
            missing = table_point.height_missing;
        }
        if (in == nullptr) {
            record.kind = RecordKind::unreadable;
            continue;
        }
        record.kind = RecordKind::point;
        // These vectors run in parallel and must grow together: entry p of each belongs to the
        // chunk's point p. For a table the id pushed here is empty, the real one being in
        // chunk.table.
        chunk.points.records.push_back(i);
        chunk.points.ids.push_back(id);
        chunk.points.x.push_back(in[0]);
        chunk.points.y.push_back(in[1]);
        chunk.points.h.push_back(in[2]);
        chunk.points.height_missing.push_back(missing);
    }
}

namespace {

// The first field of a point line, its id where the file has an id column.
std::string_view first_field(std::string_view line, const LineFormat &format) {
    // Used for lines that parse_point_line refused, so no parsed id is at hand. Leading blanks are
    // skipped first where blanks separate, or an indented line would give an empty field: "  P1 a
    // 2" gives "P1". With semicolons " P1 ;a;2" gives " P1 ", trimmed at the end.
    const bool blanks = format.separator == ' ' || format.separator == '\t';
    size_t begin = 0;
    if (blanks) {
        while (begin < line.size() && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
    }
    size_t end = begin;
    while (end < line.size() &&
           !(blanks ? line[end] == ' ' || line[end] == '\t' : line[end] == format.separator)) {
        ++end;
    }
    std::string_view id = line.substr(begin, end - begin);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) id.remove_suffix(1);
    while (!id.empty() && (id.front() == ' ' || id.front() == '\t')) id.remove_prefix(1);
    return id;
}

// The text in the Code column of a table record that could not be read.
const char *const kUnreadableReason = "unreadable";
// ... and of a point without a height for a geocentric target, whose X,
// Y and Z all rest on the height.
const char *const kNoHeightReason = "no height";

}  // namespace

// Walks the records in their order, so the output keeps the order of the input. Everything it
// makes is cleared first, since the chunk may hold the text and counts of an earlier block.
void format_chunk(Block *block, size_t chunk_index, const FormatContext &context) {
    Chunk &chunk = block->chunks[chunk_index];
    chunk.text.clear();
    chunk.rejects.clear();
    chunk.messages.clear();
    chunk.counts = OutcomeCounts();
    chunk.heights = HeightCounts();
    chunk.layer_records.clear();
    const size_t begin = chunk_index * kRecordsPerChunk;
    const size_t end = std::min(block->records.size(), begin + kRecordsPerChunk);
    const FileLayout &layout = block->layout;
    const char *const line_end = layout.line_end;
    const bool table = layout.mode == FileMode::table;
    const ChunkResults &results = chunk.results;
    // Counts the point records met so far. It runs in step with the order in which parse_chunk
    // stored them, and so indexes both the points and the results.
    size_t point_index = 0;
    // A table's output record, noted for a point layer where there is one.
    const auto append_noted = [&](std::string_view text, const TableRecord &read,
                                  const TableCells &cells, LayerRecord noted) {
        // The place is measured around the append alone; the line end is added later and is not
        // part of the noted record.
        noted.begin = chunk.text.size();
        append_table_record(&chunk.text, text, read, layout.table, cells);
        noted.length = chunk.text.size() - noted.begin;
        if (context.layer) chunk.layer_records.push_back(noted);
    };
    const auto reject = [&](std::string_view text) {
        if (!context.rejects) return;
        chunk.rejects.append(text);
        chunk.rejects.append(line_end);
    };
    for (size_t i = begin; i < end; ++i) {
        const Record &record = block->records[i];
        const std::string_view text = block->text(record);
        switch (record.kind) {
        case RecordKind::pending:
        case RecordKind::copied:
            chunk.text.append(text);
            chunk.text.append(line_end);
            break;
        case RecordKind::header:
            append_header(&chunk.text, text, layout.table);
            chunk.text.append(line_end);
            // The header goes to the rejects as well, so that the records there keep their column
            // names.
            reject(text);
            break;
        case RecordKind::unread:
            // Such a line leaves no output line, unlike the unreadable records after the layout is
            // settled, which are written with an error text.
            ++chunk.counts.unread;
            reject(text);
            add_message(&chunk.messages, context,
                        line_name(record) + ": not a point line \"" +
                            lagetrans::encoding::text_to_utf8(std::string(text)) + "\", skipped");
            break;
        case RecordKind::unreadable: {
            ++chunk.counts.unread;
            reject(text);
            if (table) {
                const TableRecord &table_point = chunk.table[i - begin];
                TableCells cells;
                cells.kind = TableCells::Kind::unreadable;
                cells.code = kUnreadableReason;
                // The default LayerRecord has has_point false: the record is noted with its text
                // but without a point.
                append_noted(text, table_point, cells, LayerRecord());
                add_message(&chunk.messages, context,
                            point_name(record, table_point.id) + ": " + table_point.reason +
                                ", its coordinates not written (\"" + kUnreadableReason +
                                "\"): \"" + lagetrans::encoding::text_to_utf8(std::string(text)) +
                                "\"");
            } else {
                const std::string_view id =
                    layout.points.has_id ? first_field(text, layout.points) : std::string_view();
                append_failure(&chunk.text, layout.points, id, kUnreadableReason);
                add_message(&chunk.messages, context,
                            line_name(record) + ": not a point line \"" +
                                lagetrans::encoding::text_to_utf8(std::string(text)) +
                                "\", written as \"error " + kUnreadableReason + "\"");
            }
            chunk.text.append(line_end);
            break;
        }
        case RecordKind::point: {
            // Advanced for failed points too, as they also hold a place in the results.
            const size_t p = point_index++;
            const double out[4] = {results.x[p], results.y[p], results.h[p], results.H[p]};
            const std::int32_t code = results.codes[p];
            const PointOutcome outcome = point_outcome(code, results.fits[p], context.strict);
            const bool height_missing = chunk.points.height_missing[p] != 0;
            ++(height_missing ? chunk.heights.missing : chunk.heights.read);
            // The ids of the points are empty for a table, so its parsed record is asked instead.
            const std::string_view id = table ? chunk.table[i - begin].id : chunk.points.ids[p];
            // A geocentric target without a height has no point to give.
            const bool no_height = height_missing && layout.target == CoordinateKind::geocentric &&
                                   !outcome.failed();
            const bool failed = outcome.failed() || no_height;
            // A point without the height it needs counts as failed only, not also as a warning or
            // a fallback. A misfit is counted whatever else happened to the point.
            chunk.counts.count(failed, outcome.warned() && !no_height, outcome.misfit != nullptr,
                               outcome.fallback && !no_height);
            if (outcome.misfit != nullptr) {
                add_message(&chunk.messages, context,
                            point_name(record, id) + ": does not fit the source system (" +
                                outcome.misfit + ")" +
                                (outcome.refused ? ", not transformed (--strict)"
                                                 : "; transformed all the same"));
            }
            // The first that applies wins: the missing height, then the refusal, then the number
            // of the code. It is also set for written points, whose warning or fallback code is
            // taken from it below.
            const std::string reason = no_height         ? kNoHeightReason
                                       : outcome.refused ? kMisfitReason
                                                         : std::to_string(code);
            MissingHeights missing;
            if (no_height) {
                add_message(&chunk.messages, context,
                            point_name(record, id) +
                                ": no height, which every coordinate of a geocentric target "
                                "needs; not transformed");
            } else if (failed) {
                // A refused point has its misfit message from above, so no second one is written.
                if (!outcome.refused) {
                    add_message(&chunk.messages, context,
                                point_name(record, id) + ": " +
                                    lagetrans::describe_code(code, context.height_model));
                }
            } else if (outcome.warned()) {
                // Only a point written with a warning loses heights this way; for the others
                // missing stays empty.
                missing = context.height_failure;
                add_message(&chunk.messages, context,
                            point_name(record, id) + ": " +
                                lagetrans::describe_code(code, context.height_model) +
                                "; point written");
            }
            if (failed) reject(text);
            if (table) {
                TableCells cells;
                cells.kind = failed ? TableCells::Kind::failed : TableCells::Kind::point;
                cells.out = out;
                cells.missing = missing;
                cells.height_missing = height_missing;
                cells.code = reason;
                LayerRecord noted;
                if (context.layer) {
                    noted.has_point = !failed;
                    const bool geocentric = layout.target == CoordinateKind::geocentric;
                    // A layer wants the easting or longitude first, while out has the northing or
                    // latitude first: out of {5400000, 3500000} gives x = 3500000 and y = 5400000.
                    // Geocentric X and Y keep their order.
                    noted.x = geocentric ? out[0] : out[1];
                    noted.y = geocentric ? out[1] : out[0];
                    // The layer's Z needs three things: a Z was chosen, the input had a height,
                    // and the chosen value, ellipsoidal for 2 and normal for 3, was computed.
                    // Otherwise NaN stands for no height.
                    const bool z_sound = context.layer_z >= 0 && !height_missing &&
                                         !(context.layer_z == 2 ? missing.ellipsoidal
                                                                : missing.normal);
                    noted.z = z_sound ? out[context.layer_z] : std::nan("");
                }
                append_noted(text, chunk.table[i - begin], cells, noted);
            } else if (failed) {
                append_failure(&chunk.text, layout.points, id, reason);
            } else {
                append_point(&chunk.text, layout.points, id, layout.target, out, missing);
                // The code column marks what the point rests on.
                if (outcome.warned() || outcome.fallback) {
                    // Added as one more field after the heights, so a line has it only when there
                    // is something to mark: with semicolons and the code 1001 it ends in ";1001".
                    chunk.text.push_back(layout.points.separator);
                    chunk.text.append(reason);
                }
            }
            chunk.text.append(line_end);
            break;
        }
        }
    }
}
