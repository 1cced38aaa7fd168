#include "height/height_grid.h"

#include <cstdint>
#include <cstdio>

#include "config/line_reader.h"
#include "height/height_model_file.h"

namespace {

// Forward-only position in the grid lines of one open file.
struct GridLines {
    std::FILE *file;
    std::int32_t config_key;
    char line[kLineBufferSize];  // the grid line read last, as read
    std::int64_t index;          // its number, from 0 at the first grid line; -1 before
    const char *after_value;     // end of the value read last in line
};

// Blank characters that the "%lf" conversion skips.
inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// End of the value whose characters begin at text: the next space, line end
// or end of text.
const char *end_of_value(const char *text) {
    while (*text != ' ' && *text != '\n' && *text != '\0') ++text;
    return text;
}

// Reads forward until grid line number target is in lines.line. Comment
// lines are not counted; the lines before the target are passed over
// without being delivered. Result 0, or 100 at the end of the file.
std::int32_t advance_to_line(GridLines *lines, std::int64_t target) {
    while (lines->index < target - 1) {
        const int kind = skip_config_line(lines->file, lines->config_key);
        if (kind == kEndOfFile) return kHeightModelEndOfFile;
        if (kind >= kDataLine) ++lines->index;
    }
    if (lines->index < target) {
        int kind;
        do {
            kind = read_config_line(lines->file, lines->line, lines->config_key);
            if (kind == kEndOfFile) return kHeightModelEndOfFile;
        } while (kind < kDataLine);
        ++lines->index;
    }
    return 0;
}

// Reads the value that begins at or after text (blanks are skipped as by
// "%lf") and remembers where it ends. Result 0 or 109.
std::int32_t read_value_from(GridLines *lines, const char *text, double *value) {
    if (std::sscanf(text, "%lf", value) != 1) return kHeightModelBadGridValue;
    if (*value == kGridNoData) return kHeightModelBadGridValue;
    while (is_blank(*text)) ++text;
    lines->after_value = end_of_value(text);
    return 0;
}

// Value number m of the stream and its right-hand neighbour m + 1.
std::int32_t read_value_pair(GridLines *lines, std::int64_t m, double *left, double *right) {
    std::int32_t code = advance_to_line(lines, m / kGridValuesPerLine);
    if (code != 0) return code;

    // Pass over the values before place m mod 7: each up to the next space,
    // then the spaces and tabs after it. The line stays as it was read, so
    // a second pair on the same line is found in it as well.
    const int place = static_cast<int>(m % kGridValuesPerLine);
    const char *text = lines->line;
    for (int p = 0; p < place; ++p) {
        text = end_of_value(text);
        while (*text == ' ' || *text == '\t') ++text;
    }
    code = read_value_from(lines, text, left);
    if (code != 0) return code;

    // After place 6 the neighbour is the first value of the next line.
    if (place == kGridValuesPerLine - 1) {
        code = advance_to_line(lines, lines->index + 1);
        if (code != 0) return code;
        return read_value_from(lines, lines->line, right);
    }
    return read_value_from(lines, lines->after_value, right);
}

// The integer part of a quotient q that is not negative, as a column count
// or index. Ranges and spacings far beyond any real grid give quotients too
// large for 64 bits: they saturate, so that the value they lead to lies past
// the end of every file and its reading ends with 100. A point on a lower
// bound can come out a hair below it in degrees (the bounds are checked in
// radians); with a vanishing spacing its quotient is hugely negative and
// saturates the same way.
std::int64_t saturating_index(double q) {
    if (!(q < 9.2e18 && q > -9.2e18)) return INT64_MAX;
    return static_cast<std::int64_t>(q);
}

// Value number columns * row + column, saturating in the same way.
std::int64_t value_number(std::int64_t columns, std::int64_t row, std::int64_t column) {
    std::int64_t product;
    std::int64_t number;
    if (__builtin_mul_overflow(columns, row, &product) ||
        __builtin_add_overflow(product, column, &number))
        return INT64_MAX;
    return number;
}

}  // namespace

std::int64_t grid_columns(const GridRange &longitude) {
    return saturating_index((longitude.upper - longitude.lower) / longitude.spacing + 1.000005);
}

GridCell locate_grid_cell(const GridRange &longitude_range, const GridRange &latitude_range,
                          double longitude, double latitude) {
    const std::int64_t columns = grid_columns(longitude_range);
    // Column and row of the lower-left corner; both quotients are not
    // negative inside the ranges, so the conversion truncates them.
    const std::int64_t i =
        saturating_index((longitude - longitude_range.lower) / longitude_range.spacing);
    const std::int64_t j =
        saturating_index((latitude - latitude_range.lower) / latitude_range.spacing);
    GridCell cell;
    cell.lower_left = value_number(columns, j, i);
    cell.upper_left = value_number(columns, j < INT64_MAX ? j + 1 : j, i);
    cell.u = (longitude - i * longitude_range.spacing - longitude_range.lower) /
             longitude_range.spacing;
    cell.v = (latitude - j * latitude_range.spacing - latitude_range.lower) /
             latitude_range.spacing;
    return cell;
}

std::int32_t read_grid_cell(std::FILE *file, std::int32_t config_key, const GridCell &cell,
                            double *values) {
    GridLines lines;
    lines.file = file;
    lines.config_key = config_key;
    lines.line[0] = '\0';
    lines.index = -1;
    lines.after_value = lines.line;

    const std::int32_t code = read_value_pair(&lines, cell.lower_left, &values[0], &values[1]);
    if (code != 0) return code;
    return read_value_pair(&lines, cell.upper_left, &values[2], &values[3]);
}

double interpolate_grid_cell(const double *values, double u, double v) {
    const double n1 = values[0];  // lower left
    const double n2 = values[1];  // lower right
    const double n3 = values[2];  // upper left
    const double n4 = values[3];  // upper right
    return ((((n4 - n2) - n3) + n1) * v + (n2 - n1)) * u + ((n3 - n1) * v + n1);
}
