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

// Value number m of the stream and its right-hand neighbour m + 1.
std::int32_t read_value_pair(GridLines *lines, std::int64_t m, double *left, double *right) {
    std::int32_t code = advance_to_line(lines, m / kGridValuesPerLine);
    if (code != 0) return code;

    // The line stays as it was read, so a second pair on the same line is
    // found in it as well.
    const int place = static_cast<int>(m % kGridValuesPerLine);
    code = grid_value_at_place(lines->line, place, left, &lines->after_value);
    if (code != 0) return code;

    // After place 6 the neighbour is the first value of the next line.
    if (place == kGridValuesPerLine - 1) {
        code = advance_to_line(lines, lines->index + 1);
        if (code != 0) return code;
        return grid_value_at_place(lines->line, 0, right, &lines->after_value);
    }
    return grid_value_after(lines->after_value, right, &lines->after_value);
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

std::int32_t grid_value_after(const char *text, double *value, const char **end) {
    if (std::sscanf(text, "%lf", value) != 1) return kHeightModelBadGridValue;
    if (*value == kGridNoData) return kHeightModelBadGridValue;
    while (is_blank(*text)) ++text;
    *end = end_of_value(text);
    return 0;
}

std::int32_t grid_value_at_place(const char *line, int place, double *value, const char **end) {
    // Pass over the values before the place: each up to the next space,
    // then the spaces and tabs after it.
    const char *text = line;
    for (int p = 0; p < place; ++p) {
        text = end_of_value(text);
        while (*text == ' ' || *text == '\t') ++text;
    }
    return grid_value_after(text, value, end);
}

void read_grid_line_values(const char *line, GridLineValues *values) {
    values->unreadable_at = 0;
    values->unreadable_after = 0;
    for (int place = 0; place < kGridValuesPerLine; ++place) {
        const char *end = line;
        values->at_place[place] = 0.0;
        if (grid_value_at_place(line, place, &values->at_place[place], &end) != 0) {
            values->unreadable_at |= static_cast<std::uint8_t>(1u << place);
            continue;
        }
        if (place == kGridValuesPerLine - 1) break;
        values->after_place[place] = 0.0;
        const char *next = end;
        if (grid_value_after(end, &values->after_place[place], &next) != 0) {
            values->unreadable_after |= static_cast<std::uint8_t>(1u << place);
        }
    }
    // Places whose own value is unreadable have no value after them.
    for (int place = 0; place < kGridValuesPerLine - 1; ++place) {
        if (values->unreadable_at & (1u << place)) {
            values->after_place[place] = 0.0;
            values->unreadable_after |= static_cast<std::uint8_t>(1u << place);
        }
    }
}

namespace {

// A value of a line held in memory: 0, or 109 for a value that the reader
// could not read or that marks no data.
std::int32_t held_value(const GridLineValues &line, bool after, int place, double *value) {
    const std::uint8_t unreadable = after ? line.unreadable_after : line.unreadable_at;
    if (unreadable & (1u << place)) return kHeightModelBadGridValue;
    *value = after ? line.after_place[place] : line.at_place[place];
    return 0;
}

// Value number m and its right-hand neighbour from lines held in memory,
// in the order of read_value_pair and with its results.
std::int32_t held_value_pair(GridLineLookup lookup, const void *grid, std::int64_t m,
                             double *left, double *right) {
    GridLineValues line;
    const std::int64_t index = m / kGridValuesPerLine;
    if (!lookup(grid, index, &line)) return kHeightModelEndOfFile;
    const int place = static_cast<int>(m % kGridValuesPerLine);
    std::int32_t code = held_value(line, false, place, left);
    if (code != 0) return code;
    if (place == kGridValuesPerLine - 1) {
        if (!lookup(grid, index + 1, &line)) return kHeightModelEndOfFile;
        return held_value(line, false, 0, right);
    }
    return held_value(line, true, place, right);
}

}  // namespace

std::int32_t read_grid_cell_held(GridLineLookup lookup, const void *grid, const GridCell &cell,
                                 double *values) {
    const std::int32_t code = held_value_pair(lookup, grid, cell.lower_left, &values[0], &values[1]);
    if (code != 0) return code;
    return held_value_pair(lookup, grid, cell.upper_left, &values[2], &values[3]);
}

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
