#include "text/delimited_table.h"

#include <algorithm>

#include "text/decimal_number.h"
#include "text_encoding.h"

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

void append_number(std::string *text, double value, int decimals, const TableFormat &format) {
    std::string number;
    append_decimal(&number, value, decimals, format.decimal_mark);
    append_field(text, number, format.separator);
}

}  // namespace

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
        names.push_back(
            lagetrans::encoding::text_to_utf8(std::string(field_value(line, field, &scratch))));
    }
    return names;
}

size_t number_fields(std::string_view line, char separator) {
    std::vector<FieldSpan> fields;
    split_record(line, separator, &fields);
    std::string scratch;
    size_t count = 0;
    double ignored;
    for (const FieldSpan &field : fields) {
        const std::string_view value = trimmed(field_value(line, field, &scratch));
        if (parse_decimal(value, '.', &ignored) || parse_decimal(value, ',', &ignored)) ++count;
    }
    return count;
}

char table_decimal_mark(std::string_view record, const TableFormat &format, char forced) {
    if (forced != 0) return forced;
    if (format.separator == ',') return '.';
    std::vector<FieldSpan> fields;
    if (split_record(record, format.separator, &fields) != RecordShape::complete) return '.';
    std::string scratch;
    for (int column : {format.columns.x, format.columns.y}) {
        if (column < 0 || static_cast<size_t>(column) >= fields.size()) continue;
        const std::string_view value = trimmed(field_value(record, fields[column], &scratch));
        if (reads_with_mark(value, ',')) return ',';
    }
    return '.';
}

void append_header(std::string *text, std::string_view header, const TableFormat &format) {
    text->append(header);
    const char separator = format.separator;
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

void parse_table_record(std::string_view record, const TableFormat &format, TableRecord *point,
                        std::vector<FieldSpan> *fields) {
    point->reason.clear();
    point->id.clear();
    const RecordShape shape = split_record(record, format.separator, fields);
    if (shape == RecordShape::open_quote) {
        point->reason = "a quoted field is not closed";
        return;
    }
    if (shape == RecordShape::stray_text) {
        point->reason = "text after the closing quote of a field";
        return;
    }
    const ColumnChoice &columns = format.columns;
    const int needed = std::max({columns.x, columns.y, columns.h});
    if (static_cast<int>(fields->size()) <= needed) {
        point->reason = std::to_string(fields->size()) + " fields, the columns need " +
                        std::to_string(needed + 1);
        return;
    }
    std::string scratch;
    if (columns.id >= 0 && static_cast<size_t>(columns.id) < fields->size()) {
        point->id = std::string(field_value(record, (*fields)[columns.id], &scratch));
    }
    const struct {
        int column;
        const char *name;
    } coordinates[] = {{columns.x, "x"}, {columns.y, "y"}, {columns.h, "h"}};
    for (int k = 0; k < 3; ++k) {
        const int column = coordinates[k].column;
        if (column < 0) {
            point->in[k] = 0.0;
            continue;
        }
        const std::string_view value = trimmed(field_value(record, (*fields)[column], &scratch));
        if (!parse_decimal(value, format.decimal_mark, &point->in[k])) {
            point->reason = std::string(value.empty() ? "an empty " : "no number in the ") +
                            coordinates[k].name + " field" +
                            (value.empty() ? "" : " \"" + std::string(value) + "\"");
            return;
        }
    }
}

void append_table_record(std::string *text, std::string_view record,
                         const std::vector<FieldSpan> &fields, const TableFormat &format,
                         const double *out, bool valid, MissingHeights missing,
                         std::string_view code) {
    const int coordinate_decimals = format.target == CoordinateKind::geographic
                                        ? format.precision.degrees
                                        : format.precision.metres;
    // The two coordinate fields, in the order they stand in the record.
    struct Replacement {
        const FieldSpan *field;
        double value;
    };
    Replacement replacements[2] = {{&fields[format.columns.x], out[0]},
                                   {&fields[format.columns.y], out[1]}};
    if (replacements[0].field->begin > replacements[1].field->begin) {
        std::swap(replacements[0], replacements[1]);
    }
    size_t position = 0;
    for (const Replacement &replacement : replacements) {
        text->append(record.substr(position, replacement.field->begin - position));
        if (valid) {
            append_number(text, replacement.value, coordinate_decimals, format);
        } else {
            text->append(kMissingValue);
        }
        position = replacement.field->end;
    }
    text->append(record.substr(position));

    const char separator = format.separator;
    text->push_back(separator);
    if (!valid || missing.ellipsoidal) {
        text->append(kMissingValue);
    } else {
        append_number(text, out[2], format.precision.metres, format);
    }
    if (format.target != CoordinateKind::geocentric) {
        text->push_back(separator);
        if (!valid || missing.normal) {
            text->append(kMissingValue);
        } else {
            append_number(text, out[3], format.precision.metres, format);
        }
    }
    text->push_back(separator);
    append_field(text, code, format.separator);
}
