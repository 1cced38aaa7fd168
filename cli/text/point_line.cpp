/*
 * Finds the layout of a line holding one point, reads such lines and writes result or error lines
 * in the same layout. detect_format tries separators and decimal marks until parse_point_line
 * accepts the line, and the LineFormat it fills then steers the reading and writing of lines. Both
 * directions share one order of coordinates: in and out keep the same order whatever the line has,
 * and easting_first swaps the two at the text side only.
 */
#include "text/point_line.h"

#include "text/decimal_number.h"

const char *const kMissingValue = "n/a";

namespace {

constexpr size_t kMaxFields = 5;  // one more than a point line can have

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Blanks separate thousands only where they do not separate fields.
bool blank_groups(char separator) { return separator == ';' || separator == ','; }

// With a semicolon as separator and a decimal comma, "1 234,5" can be read as 1234.5; between
// blanks the same text would be two fields.
bool parse_coordinate(std::string_view field, char separator, char decimal_mark, double *value) {
    return parse_grouped_decimal(field, decimal_mark, value, blank_groups(separator));
}

// Splits line into at most kMaxFields fields (a further field is counted
// as one more, so that too many fields are noticed).
size_t split_fields(std::string_view line, char separator, std::string_view *fields) {
    size_t count = 0;
    if (separator == ' ' || separator == '\t') {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && is_blank(line[i])) ++i;
            if (i == line.size()) break;
            const size_t start = i;
            while (i < line.size() && !is_blank(line[i])) ++i;
            // Stops before writing past the array of the caller, which has room for kMaxFields
            // entries.
            if (count == kMaxFields) return kMaxFields + 1;
            fields[count++] = line.substr(start, i - start);
        }
        return count;
    }
    size_t start = 0;
    for (;;) {
        size_t end = line.find(separator, start);
        if (end == std::string_view::npos) end = line.size();
        size_t first = start;
        size_t last = end;
        while (first < last && is_blank(line[first])) ++first;
        while (last > first && is_blank(line[last - 1])) --last;
        if (count == kMaxFields) return kMaxFields + 1;
        fields[count++] = line.substr(first, last - first);
        if (end == line.size()) return count;
        start = end + 1;
    }
}

// The format of line with one separator and decimal mark, if it fits.
bool try_format(std::string_view line, char separator, char decimal_mark, bool easting_first,
                LineFormat *format) {
    LineFormat found;
    found.separator = separator;
    found.decimal_mark = decimal_mark;
    found.easting_first = easting_first;
    std::string_view fields[kMaxFields];
    const size_t count = split_fields(line, separator, fields);
    double ignored;
    if (count == 2) {
        found.has_id = false;
    } else if (count == 3) {
        found.has_id = !parse_coordinate(fields[0], separator, decimal_mark, &ignored);
    } else if (count == 4) {
        found.has_id = true;
    } else {
        return false;
    }
    PointLine point;
    // Counting is not enough: the layout is accepted only if every coordinate in it reads as a
    // number.
    if (!parse_point_line(line, found, &point)) return false;
    // Copied member by member and only on success, so a failed attempt leaves format alone and a
    // successful one keeps its precision.
    format->separator = found.separator;
    format->has_id = found.has_id;
    format->decimal_mark = found.decimal_mark;
    format->easting_first = found.easting_first;
    return true;
}

void append_metres_or_degrees(std::string *text, const LineFormat &format, CoordinateKind kind,
                              double value) {
    const int decimals =
        kind == CoordinateKind::geographic ? format.precision.degrees : format.precision.metres;
    append_decimal(text, value, decimals, format.decimal_mark);
}

}  // namespace

// Decided by the first character that is not blank: "  # note" is a comment, while "12 # note" is
// not. An empty line counts as blank.
bool is_comment_or_blank(std::string_view line) {
    for (char c : line) {
        if (c == '#') return true;
        if (!is_blank(c) && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

bool detect_format(std::string_view line, const LineRules &rules, LineFormat *format) {
    const bool easting_first = rules.easting_first;
    // The marks to try for a separator other than commas: the forced one,
    // else a point, then a comma. This mark is the line's; the file's is
    // decided from its data records together (add_line_mark_evidence).
    const auto try_marks = [&](char separator) {
        if (rules.decimal_mark != 0) {
            return try_format(line, separator, rules.decimal_mark, easting_first, format);
        }
        return try_format(line, separator, '.', easting_first, format) ||
               try_format(line, separator, ',', easting_first, format);
    };
    // split_fields treats both alike; the choice decides which character later stands between the
    // fields of the output.
    const char blanks = line.find('\t') != std::string_view::npos ? '\t' : ' ';
    // A semicolon settles the separator: if the line does not fit with it, no other one is tried.
    if (line.find(';') != std::string_view::npos) return try_marks(';');
    // Commas separate the fields where they can; else they are decimal
    // commas, or separate thousands, between blanks or tabs.
    if (line.find(',') != std::string_view::npos && rules.decimal_mark != ',' &&
        try_format(line, ',', '.', easting_first, format)) {
        return true;
    }
    return try_marks(blanks);
}

bool detect_format(std::string_view line, LineFormat *format) {
    return detect_format(line, LineRules(), format);
}

// Reads a line by a known format. On failure point may already be partly filled, so it must not be
// used then.
bool parse_point_line(std::string_view line, const LineFormat &format, PointLine *point) {
    std::string_view fields[kMaxFields];
    const size_t count = split_fields(line, format.separator, fields);
    const size_t first = format.has_id ? 1 : 0;
    if (count < first + 2 || count > first + 3) return false;
    point->id = format.has_id ? fields[0] : std::string_view();
    // Stays 0 when the line has no height field.
    point->in[2] = 0.0;
    for (size_t k = first; k < count; ++k) {
        if (!parse_coordinate(fields[k], format.separator, format.decimal_mark,
                              &point->in[k - first])) {
            return false;
        }
    }
    // With easting_first, "3500000 5650000" gives in[0] = 5650000 and in[1] = 3500000.
    if (format.easting_first) std::swap(point->in[0], point->in[1]);
    return true;
}

void add_line_mark_evidence(std::string_view line, std::int64_t number, const LineFormat &format,
                            MarkEvidence *evidence) {
    std::string_view fields[kMaxFields];
    const size_t count = split_fields(line, format.separator, fields);
    const size_t first = format.has_id ? 1 : 0;
    // The same limits as in parse_point_line, so lines that cannot be points add no evidence. The
    // id is left out, since its digits say nothing about the decimal mark.
    if (count < first + 2 || count > first + 3) return;
    for (size_t k = first; k < count; ++k) {
        add_mark_value(fields[k], number, blank_groups(format.separator), evidence);
    }
}

// Writes the two coordinates and always two height cells, without a line end. out must hold a
// value for each height not marked as missing.
void append_point(std::string *text, const LineFormat &format, std::string_view id,
                  CoordinateKind kind, const double *out, MissingHeights missing) {
    if (format.has_id) {
        text->append(id);
        text->push_back(format.separator);
    }
    // Undoes the swap made in parse_point_line, so the output has its coordinates in the order of
    // the input line.
    append_metres_or_degrees(text, format, kind, out[format.easting_first ? 1 : 0]);
    text->push_back(format.separator);
    append_metres_or_degrees(text, format, kind, out[format.easting_first ? 0 : 1]);
    text->push_back(format.separator);
    if (missing.ellipsoidal) {
        text->append(kMissingValue);
    } else {
        append_decimal(text, out[2], format.precision.metres, format.decimal_mark);
    }
    text->push_back(format.separator);
    if (missing.normal) {
        text->append(kMissingValue);
    } else {
        append_decimal(text, out[3], format.precision.metres, format.decimal_mark);
    }
}

// Keeps the id in front, so that the failure can be matched to its point: "P1;error;" and then the
// reason.
void append_failure(std::string *text, const LineFormat &format, std::string_view id,
                    std::string_view reason) {
    if (format.has_id) {
        text->append(id);
        text->push_back(format.separator);
    }
    text->append("error");
    text->push_back(format.separator);
    text->append(reason);
}

void append_failure(std::string *text, const LineFormat &format, std::string_view id,
                    std::int32_t code) {
    // The text made from the code selects the overload above and lives until that call returns.
    append_failure(text, format, id, std::to_string(code));
}
