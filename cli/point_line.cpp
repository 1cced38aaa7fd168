/*
 * Reads and writes the lines of point files. detect_format settles a LineFormat by trial: it picks
 * a separator, counts the fields, and accepts the format only if parse_point_line can read the
 * same line with it. That LineFormat then serves parse_point_line for further lines and
 * append_point and append_failure for output, which therefore repeats the separator and the id
 * column. Numbers go through from_chars and to_chars, which ignore the locale, so the decimal sign
 * is a point on input and output.
 */
#include "point_line.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr int kMetreDecimals = 4;   // a tenth of a millimetre
constexpr int kDegreeDecimals = 9;  // about a tenth of a millimetre on the ground
constexpr size_t kMaxFields = 5;    // one more than a point line can have

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Splits line into at most kMaxFields fields (a further field is counted
// as one more, so that too many fields are noticed).
size_t split_fields(const std::string &line, char separator, std::string *fields) {
    size_t count = 0;
    // Runs of blanks and tabs separate as one, and those at either end make no field: " 1  2 "
    // gives 2 fields.
    if (separator == ' ' || separator == '\t') {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && is_blank(line[i])) ++i;
            if (i == line.size()) break;
            const size_t start = i;
            while (i < line.size() && !is_blank(line[i])) ++i;
            // The array is full, so a sixth field is reported as a count of 6 and not stored.
            if (count == kMaxFields) return kMaxFields + 1;
            fields[count++] = line.substr(start, i - start);
        }
        return count;
    }
    // With a comma or semicolon an empty field counts: "1,,2" gives three fields, the middle one
    // empty.
    size_t start = 0;
    for (;;) {
        size_t end = line.find(separator, start);
        if (end == std::string::npos) end = line.size();
        size_t first = start;
        size_t last = end;
        while (first < last && is_blank(line[first])) ++first;
        while (last > first && is_blank(line[last - 1])) --last;
        if (count == kMaxFields) return kMaxFields + 1;
        fields[count++] = line.substr(first, last - first);
        // A separator as the last character puts end one before the size, so the loop runs again
        // and adds an empty field: "1,2," has three.
        if (end == line.size()) return count;
        start = end + 1;
    }
}

// The whole text has to be one number. Empty text and "12m" fail, and so do "inf" and "nan", which
// from_chars itself accepts.
bool parse_number(const std::string &text, double *value) {
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // from_chars takes a minus sign but no plus sign.
    if (first != last && *first == '+') {
        ++first;
        // Without this test "+-5" would be read as -5.
        if (first != last && *first == '-') return false;
    }
    const std::from_chars_result result = std::from_chars(first, last, *value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(*value);
}

void append_number(std::string *text, double value, int decimals) {
    // The largest double has 309 digits before the point; with sign, point and 9 decimals that
    // makes 320 characters, so the conversion fits.
    char buffer[400];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::fixed, decimals);
    text->append(buffer, result.ptr);
}

}  // namespace

bool is_comment_or_blank(const std::string &line) {
    for (char c : line) {
        // Reached only after white space, since any other character has already returned false;
        // "P1 # x" is therefore a data line.
        if (c == '#') return true;
        if (!is_blank(c) && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

bool detect_format(const std::string &line, LineFormat *format) {
    LineFormat found;
    // The order matters when a line holds several candidates: "P,1;10;20" splits at the semicolons
    // and keeps "P,1" as its id.
    if (line.find(';') != std::string::npos) {
        found.separator = ';';
    } else if (line.find(',') != std::string::npos) {
        found.separator = ',';
    } else if (line.find('\t') != std::string::npos) {
        found.separator = '\t';
    }
    std::string fields[kMaxFields];
    const size_t count = split_fields(line, found.separator, fields);
    double ignored;
    if (count == 2) {
        found.has_id = false;
    } else if (count == 3) {
        // Three fields are ambiguous, and the first decides: "12 5 6" is x y h, "P1 5 6" is id x
        // y. A numeric id is recognised only when a height follows, as four fields.
        found.has_id = !parse_number(fields[0], &ignored);
    } else if (count == 4) {
        found.has_id = true;
    } else {
        return false;
    }
    PointLine point;
    // Turns away lines with a fitting field count but unreadable coordinates, such as a heading "x
    // y"; format is then left as it was.
    if (!parse_point_line(line, found, &point)) return false;
    *format = found;
    return true;
}

// The line has to come without its line end: a carriage return is no blank to split_fields, so it
// would stay on the last number and make it unreadable.
bool parse_point_line(const std::string &line, const LineFormat &format, PointLine *point) {
    std::string fields[kMaxFields];
    const size_t count = split_fields(line, format.separator, fields);
    const size_t first = format.has_id ? 1 : 0;
    // Allows 3 or 4 fields with an id and 2 or 3 without, which also keeps the index into in below
    // 3.
    if (count < first + 2 || count > first + 3) return false;
    point->id = format.has_id ? fields[0] : std::string();
    point->in[2] = 0.0;
    for (size_t k = first; k < count; ++k) {
        // On failure the id and the coordinates read so far have already been overwritten, so
        // point is usable only after true.
        if (!parse_number(fields[k], &point->in[k - first])) return false;
    }
    return true;
}

void append_point(std::string *text, const LineFormat &format, const std::string &id,
                  CoordinateKind kind, const double *out) {
    const int coordinate_decimals = kind == CoordinateKind::geographic ? kDegreeDecimals
                                                                       : kMetreDecimals;
    if (format.has_id) {
        text->append(id);
        text->push_back(format.separator);
    }
    append_number(text, out[0], coordinate_decimals);
    text->push_back(format.separator);
    append_number(text, out[1], coordinate_decimals);
    text->push_back(format.separator);
    // out[2] and out[3] are written as metres even for a geographic target, where only the first
    // two values are degrees.
    append_number(text, out[2], kMetreDecimals);
    text->push_back(format.separator);
    append_number(text, out[3], kMetreDecimals);
}

// With semicolons and an id the line reads "P1;error;303".
void append_failure(std::string *text, const LineFormat &format, const std::string &id,
                    std::int32_t code) {
    if (format.has_id) {
        text->append(id);
        text->push_back(format.separator);
    }
    text->append("error");
    text->push_back(format.separator);
    text->append(std::to_string(code));
}
