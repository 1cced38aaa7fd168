/*
 * Turns the records of a point table into output records: coordinates are replaced where they
 * stand, heights and a code are added, and the other text is copied as it is. A header goes
 * through append_header, a data record through parse_table_record, whose TableRecord carries the
 * input values and the cell offsets on to append_table_record. These offsets fit only the record
 * they were read from, so both calls need the same text and the same TableFormat. The functions
 * that look at separators, names, numbers and decimal marks give the grounds on which a caller can
 * choose that format.
 */
#include "text/delimited_table.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "text/decimal_number.h"
#include "text_encoding.h"

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// An empty field: nothing between separators, or "" where runs of blanks
// separate the fields.
void append_empty_field(std::string *text, char separator) {
    if (is_blank_separator(separator)) text->append("\"\"");
}

void append_number(std::string *text, double value, int decimals, const TableFormat &format) {
    // NaN and infinity become an empty field rather than no field, so the columns after it keep
    // their place.
    if (!std::isfinite(value)) {
        append_empty_field(text, format.separator);
        return;
    }
    std::string number;
    append_decimal(&number, value, decimals, format.decimal_mark);
    // The number may contain the separator: 1.5 written with one decimal and a decimal comma in a
    // comma-separated table has to become "1,5" in quotes.
    append_field(text, number, format.separator);
}

// Whether letters of name are all lower case, all upper case (two or
// more), or neither.
enum class LetterCase { lower, upper, mixed };

// Counts ASCII letters only, so the bytes of UTF-8 umlauts have no influence. LAT is upper and lat
// is lower; a lone capital such as X counts as mixed, because it could just as well be a
// capitalized name.
LetterCase letter_case(const std::string &name) {
    bool lower = false;
    bool upper = false;
    size_t letters = 0;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') lower = true, ++letters;
        if (c >= 'A' && c <= 'Z') upper = true, ++letters;
    }
    if (lower && !upper) return LetterCase::lower;
    if (upper && !lower && letters > 1) return LetterCase::upper;
    return LetterCase::mixed;
}

// For mixed the name comes back unchanged, in the spelling that axis_name_for gave it.
std::string in_case(std::string name, LetterCase wanted) {
    for (char &c : name) {
        if (wanted == LetterCase::lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (wanted == LetterCase::upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// The target's name of a coordinate column named name (UTF-8), in the same
// language and case; "" where it stays.
std::string target_axis_name(const std::string &name, CoordinateKind source,
                             CoordinateKind target) {
    const bool to_angles =
        source == CoordinateKind::plane && target == CoordinateKind::geographic;
    const bool to_plane = source == CoordinateKind::geographic && target == CoordinateKind::plane;
    // Names change only between plane and geographic coordinates; with the same kind on both
    // sides, or geocentric on either, they stay.
    if (!to_angles && !to_plane) return "";
    const std::string renamed = axis_name_for(name, to_angles);
    if (renamed.empty()) return "";
    return in_case(renamed, letter_case(name));
}

}  // namespace

// The comma comes after the semicolon and the tab because it may be a decimal comma:
// 3500000,50;5650000,25 is split at the semicolon into two numbers.
char table_separator(std::string_view line) {
    if (line.find(';') != std::string_view::npos) return ';';
    if (line.find('\t') != std::string_view::npos) return '\t';
    if (line.find(',') != std::string_view::npos) return ',';
    return ' ';
}

std::vector<std::string> header_names(std::string_view line, char separator) {
    std::vector<FieldSpan> fields;
    std::vector<std::string> names;
    if (split_record(line, separator, &fields) != RecordShape::complete) return names;
    std::string scratch;
    for (const FieldSpan &field : fields) {
        // The value may be a view into scratch, which the next field overwrites, so it is copied
        // here.
        names.push_back(
            lagetrans::encoding::text_to_utf8(std::string(field_value(line, field, &scratch))));
    }
    return names;
}

size_t number_fields(std::string_view line, char separator) {
    std::vector<FieldSpan> fields;
    // The shape is not checked: where a quote breaks the record, the fields split before that
    // place still count.
    split_record(line, separator, &fields);
    std::string scratch;
    size_t count = 0;
    for (const FieldSpan &field : fields) {
        if (decimal_marks(trimmed(field_value(line, field, &scratch))) != 0) ++count;
    }
    return count;
}

void add_mark_evidence(std::string_view record, std::int64_t line, const TableFormat &format,
                       MarkEvidence *evidence) {
    std::vector<FieldSpan> fields;
    // With broken quotes the columns may not stand where the format expects them, so such a record
    // adds no evidence.
    if (split_record(record, format.separator, &fields) != RecordShape::complete) return;
    std::string scratch;
    for (int column : {format.columns.x, format.columns.y, format.columns.h}) {
        if (column < 0 || static_cast<size_t>(column) >= fields.size()) continue;
        const std::string_view value = trimmed(field_value(record, fields[column], &scratch));
        // Blanks may group thousands here (true): the fields are already split, so a blank left
        // inside a value separates nothing.
        add_mark_value(value, line, true, evidence);
    }
}

void append_header(std::string *text, std::string_view header, const TableFormat &format) {
    std::vector<FieldSpan> fields;
    size_t position = 0;
    if (split_record(header, format.separator, &fields) == RecordShape::complete) {
        // The coordinate columns in the order they stand in the row.
        int columns[2] = {format.columns.x, format.columns.y};
        // The copying below only moves forward through the header, so the column further left has
        // to come first, even when that is y.
        if (columns[0] > columns[1]) std::swap(columns[0], columns[1]);
        std::string scratch;
        for (int column : columns) {
            if (column < 0 || static_cast<size_t>(column) >= fields.size()) continue;
            const FieldSpan &field = fields[column];
            const std::string name = lagetrans::encoding::text_to_utf8(
                std::string(trimmed(field_value(header, field, &scratch))));
            const std::string renamed = target_axis_name(name, format.source, format.target);
            if (renamed.empty()) continue;
            // Copies the text between the last renamed field and this one. In
            // Punkt;Rechtswert;Hochwert with the coordinates in columns 1 and 2, the fields are
            // [6,16) and [17,25): "Punkt;" is copied, the new name written, then the ";" at 16
            // copied before the second name.
            text->append(header.substr(position, field.begin - position));
            append_field(text, renamed, format.separator);
            position = field.end;
        }
    }
    // When the quotes of the header are broken, position is still 0 and the whole row is copied
    // unchanged.
    text->append(header.substr(position));
    const char separator = format.separator;
    // The names added from here on must agree in number and order with the cells that
    // append_table_record adds, or the columns no longer match their headings.
    if (format.target == CoordinateKind::geocentric) {
        for (const char *name : {"Z", "Code"}) {
            text->push_back(separator);
            text->append(name);
        }
        return;
    }
    for (const char *name : {"h_ell", "H_normal", "Code"}) {
        text->push_back(separator);
        text->append(name);
    }
}

namespace {

// The fields of a record whose quotes do not close or are followed by text:
// split at every separator, quotes taken as text.
void split_leniently(std::string_view record, char separator, std::vector<FieldSpan> *fields) {
    fields->clear();
    if (is_blank_separator(separator)) {
        size_t i = 0;
        for (;;) {
            while (i < record.size() && (record[i] == ' ' || record[i] == '\t')) ++i;
            if (i == record.size()) return;
            FieldSpan field;
            field.begin = i;
            while (i < record.size() && record[i] != ' ' && record[i] != '\t') ++i;
            field.end = i;
            fields->push_back(field);
        }
    }
    size_t begin = 0;
    for (;;) {
        // After the last separator find gives npos, which min turns into the end of the record.
        // The record 1;"a;2 becomes the three fields 1, "a and 2; quoted stays false, so the quote
        // is kept as text.
        const size_t end = std::min(record.find(separator, begin), record.size());
        FieldSpan field;
        field.begin = begin;
        field.end = end;
        fields->push_back(field);
        if (end == record.size()) return;
        begin = end + 1;
    }
}

// Where the record's cells stand (the fields as split), and its id.
void note_cells(std::string_view record, const TableFormat &format,
                const std::vector<FieldSpan> &fields, TableRecord *point) {
    const ColumnChoice &columns = format.columns;
    point->field_count = fields.size();
    const auto has = [&](int column) {
        return column >= 0 && static_cast<size_t>(column) < fields.size();
    };
    point->has_x = has(columns.x);
    point->has_y = has(columns.y);
    // Without the column x_field is left as it was, perhaps from an earlier record, so has_x must
    // be tested before it is used; the same holds for y.
    if (point->has_x) point->x_field = fields[columns.x];
    if (point->has_y) point->y_field = fields[columns.y];
    const size_t width = format.width == 0 ? fields.size() : format.width;
    // For a;1;2;x;y in a table three fields wide this is 5, the end of the field 2. A width of 0
    // takes the record's own field count, so such a record is never too long.
    point->width_end = width > 0 && width < fields.size() ? fields[width - 1].end : record.size();
    if (has(columns.id)) {
        std::string scratch;
        const FieldSpan &field = fields[columns.id];
        point->id = field.quoted ? std::string(field_value(record, field, &scratch))
                                 : std::string(record.substr(field.begin, field.end - field.begin));
    }
}

}  // namespace

void parse_table_record(std::string_view record, const TableFormat &format, TableRecord *point,
                        std::vector<FieldSpan> *fields) {
    // A TableRecord can be reused, so the results of the previous record are cleared first. The
    // values in point->in are not cleared and are complete only when reason is still empty at the
    // end.
    point->reason.clear();
    point->id.clear();
    point->height_missing = false;
    const RecordShape shape = split_record(record, format.separator, fields);
    if (shape != RecordShape::complete) {
        point->reason = shape == RecordShape::open_quote ? "a quoted field is not closed"
                                                         : "text after the closing quote of a field";
        // split_record stopped at the faulty field, so its list lacks the cells from there on.
        // This second split finds them, and coordinates standing there can still be overwritten.
        split_leniently(record, format.separator, fields);
        note_cells(record, format, *fields, point);
        return;
    }
    // Comes before the checks below, so that the cells of a record they refuse are located as
    // well.
    note_cells(record, format, *fields, point);
    const ColumnChoice &columns = format.columns;
    // A height cell beyond the end of a short record is as empty as an
    // empty one; the coordinates a record must have.
    const int needed = std::max(columns.x, columns.y);
    // With x in column 1 and y in column 2, a record of two fields is refused with "2 fields, the
    // coordinates need 3".
    if (static_cast<int>(fields->size()) <= needed) {
        point->reason = std::to_string(fields->size()) + " fields, the coordinates need " +
                        std::to_string(needed + 1);
        return;
    }
    // Shared by the three columns: a value may point into it, so each one must be parsed before
    // the next is fetched.
    std::string scratch;
    const bool height_is_z = format.source == CoordinateKind::geocentric;
    const struct {
        int column;
        const char *name;
    } coordinates[] = {{columns.x, "x"}, {columns.y, "y"}, {columns.h, "h"}};
    for (int k = 0; k < 3; ++k) {
        const int column = coordinates[k].column;
        const bool beyond = column < 0 || static_cast<size_t>(column) >= fields->size();
        const std::string_view value =
            beyond ? std::string_view() : trimmed(field_value(record, (*fields)[column], &scratch));
        // Only the third value may be missing; an empty x or y goes on to the number check.
        if (k == 2 && value.empty()) {
            // The table has a Z column here, so an empty cell, or a record too short to reach it,
            // makes the record unreadable instead of giving a wrong point.
            if (height_is_z && column >= 0) {
                point->reason = "an empty Z field";
                return;
            }
            if (height_is_z) {
                point->in[2] = 0.0;  // a table without a Z column, as before
            } else {
                point->in[2] = std::nan("");
                point->height_missing = true;
            }
            continue;
        }
        // The reason quotes the text that was found, for example: no number in the x field "12a".
        if (!parse_grouped_decimal(value, format.decimal_mark, &point->in[k])) {
            point->reason = std::string(value.empty() ? "an empty " : "no number in the ") +
                            coordinates[k].name + " field" +
                            (value.empty() ? "" : " \"" + std::string(value) + "\"");
            return;
        }
    }
}

void append_table_record(std::string *text, std::string_view record, const TableRecord &read,
                         const TableFormat &format, const TableCells &cells) {
    const char separator = format.separator;
    // cells.out is read only for a point, so it may be null for the other kinds.
    const bool point = cells.kind == TableCells::Kind::point;
    const int coordinate_decimals = format.target == CoordinateKind::geographic
                                        ? format.precision.degrees
                                        : format.precision.metres;
    // Writes the separator and then one height. The order of the tests matters: "n/a" for a failed
    // record or a missing height model goes before the empty cell for an input without a height.
    // Heights use the precision for metres even when x and y are in degrees.
    const auto append_height = [&](int k, bool without_model) {
        text->push_back(separator);
        if (!point || without_model) {
            text->append(kMissingValue);
        } else if (cells.height_missing) {
            append_empty_field(text, separator);
        } else {
            append_number(text, cells.out[k], format.precision.metres, format);
        }
    };
    const auto append_cells = [&] {
        append_height(2, cells.missing.ellipsoidal);
        // A geocentric target has its Z in out[2] and no second height, so out[3] is not read.
        if (format.target != CoordinateKind::geocentric) append_height(3, cells.missing.normal);
        text->push_back(separator);
        append_field(text, cells.code, separator);
    };

    // The cells to replace, in the order they stand, and where the
    // appended cells go when the record is longer than the table is wide.
    struct Cut {
        size_t begin, end;
        int what;  // 0 x, 1 y, 2 the appended cells
    };
    // The cuts are the places where the output departs from the record. In
    // P1;3500000,50;5650000,25;100,0 they are [3,13) for x and [14,24) for y; the text before,
    // between and after them is copied.
    Cut cuts[3];
    int count = 0;
    if (read.has_x) cuts[count++] = {read.x_field.begin, read.x_field.end, 0};
    if (read.has_y) cuts[count++] = {read.y_field.begin, read.y_field.end, 1};
    const size_t width = format.width == 0 ? read.field_count : format.width;
    const bool longer = read.field_count > width;
    // An empty cut: it removes nothing and marks where the new cells are put in. In a table three
    // fields wide, a;1;2;x;y gets them after the 2 and keeps ;x;y behind them.
    if (longer) cuts[count++] = {read.width_end, read.width_end, 2};
    // At most three cuts: an insertion sort (std::sort on the fixed array
    // makes GCC 12 see indices beyond it that cannot occur).
    for (int i = 1; i < count; ++i) {
        // The comparison must stay strict. In a;1;;x with a width of 3 the empty y cell and the
        // place for the new cells both begin at 4, and y has to be written first.
        for (int j = i; j > 0 && cuts[j].begin < cuts[j - 1].begin; --j) {
            std::swap(cuts[j], cuts[j - 1]);
        }
    }
    size_t position = 0;
    for (int c = 0; c < count; ++c) {
        text->append(record.substr(position, cuts[c].begin - position));
        const std::string_view cell = record.substr(cuts[c].begin, cuts[c].end - cuts[c].begin);
        if (cuts[c].what == 2) {
            append_cells();
        } else if (point) {
            append_number(text, cells.out[cuts[c].what], coordinate_decimals, format);
        } else if (cell.find('\n') != std::string_view::npos) {
            // A cell of several lines holds no coordinate: it stays, and so
            // do the record's lines.
            text->append(cell);
        } else {
            text->append(kMissingValue);
        }
        position = cuts[c].end;
    }
    text->append(record.substr(position));
    // The new cells of a longer record were already written at their cut.
    if (longer) return;
    // A record of 2 fields in a table 5 wide gets three empty fields, so that the heights and the
    // code stand under their names.
    for (size_t k = read.field_count; k < width; ++k) {
        text->push_back(separator);
        append_empty_field(text, separator);
    }
    append_cells();
}
