// The grid of absolute height anomalies in "hoehe.ini", read forward only,
// and its bilinear interpolation.
//
// The values form one stream, row after row from the lower latitude bound
// northward, each row from the lower longitude bound eastward, seven values
// to a line; rows do not start new lines. A point needs four values: the
// lower pair of its cell and the pair one row above. The reader passes over
// the lines before the first of them and stops at the line holding the
// fourth, so that the grid is never held as a whole.
#ifndef LAGETRANS_HEIGHT_HEIGHT_GRID_H
#define LAGETRANS_HEIGHT_HEIGHT_GRID_H

#include <cstdint>
#include <cstdio>

#include "height/grid_range.h"

// Values per grid line.
constexpr int kGridValuesPerLine = 7;

// The value that marks a grid point without a value, metres.
constexpr double kGridNoData = 999999.0;

// The cell of a point: the numbers of its lower-left and upper-left values
// in the stream (their right-hand neighbours follow them) and the point's
// place in the cell as fractions of the spacings.
struct GridCell {
    std::int64_t lower_left;  // k: value number of the lower-left corner
    std::int64_t upper_left;  // k2: value number of the upper-left corner
    double u;                 // fraction of the longitude spacing, 0 to 1
    double v;                 // fraction of the latitude spacing, 0 to 1
};

// Values per row: the longitude range in spacings plus one. The addend
// 1.000005 counts a quotient that falls a hair short of a whole number as
// that number.
std::int64_t grid_columns(const GridRange &longitude);

// The cell around (longitude, latitude), decimal degrees inside both ranges.
GridCell locate_grid_cell(const GridRange &longitude_range, const GridRange &latitude_range,
                          double longitude, double latitude);

// Reads the four values of cell from file, positioned at the first grid
// line, with the line reader's config_key: values[0..3] = lower left, lower
// right, upper left, upper right. Result 0, 109 (a value unreadable or
// 999999.0) or 100 (the file ends before a needed line).
std::int32_t read_grid_cell(std::FILE *file, std::int32_t config_key, const GridCell &cell,
                            double *values);

// Bilinear interpolation of the four cell values, u along the longitude
// and v along the latitude, metres.
double interpolate_grid_cell(const double *values, double u, double v);

#endif
