// The two range lines of the height model: extent and spacing of the grid
// along one coordinate.
#ifndef LAGETRANS_HEIGHT_GRID_RANGE_H
#define LAGETRANS_HEIGHT_GRID_RANGE_H

// One range of the grid, degrees of the GRS80 datum.
struct GridRange {
    double lower;    // lower bound, degrees
    double upper;    // upper bound, degrees
    double spacing;  // grid spacing, degrees
};

// Reads a range line: three angles (lower bound, upper bound, spacing) and
// an optional word. A line holding the Latin-1 degree sign (byte 0xB0)
// anywhere is sexagesimal, each angle written as 12°30'15.5"; any other line
// holds three decimal degrees. Returns false when the line cannot be read
// or a value fails its check; *range is written only on success.
bool parse_range_line(const char *line, GridRange *range);

#endif
