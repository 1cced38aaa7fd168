// Undulation of the Bessel datum from the height model file "hoehe.ini".
#ifndef LAGETRANS_HEIGHT_UNDULATION_H
#define LAGETRANS_HEIGHT_UNDULATION_H

#include <cstdint>

#include "core/evaluation.h"
#include "core/geocentric.h"
#include "height/height_grid.h"
#include "height/height_model_file.h"

// Undulation (height anomaly) of the Bessel datum at the point (longitude,
// latitude), radians on the Bessel ellipsoid, in metres: ellipsoidal height =
// normal height + undulation. directory is 8-bit text; "" and "." mean the
// working directory. *undulation is 0 on every failure.
// Result 0, 27 to 48, 90, 100 to 110, 127, 128.
std::int32_t compute_undulation(const char *directory, double longitude, double latitude,
                                double *undulation);

// The same in either evaluation: the conversion into GRS80 geographic
// coordinates is the evaluation's (the reference's for compute_undulation).
// sines: those of latitude and longitude, where the fast evaluation has
// them, else nullptr.
std::int32_t compute_undulation_by(PipelineEvaluation evaluation, const char *directory,
                                   double longitude, double latitude,
                                   const GeographicSines *sines, double *undulation);

// The steps of compute_undulation between the header and the grid, for a
// model whose header is at hand: the point (radians on Bessel) moved into
// GRS80, the fundamental-point term *separation, the check against the
// grid ranges and the point's *cell, the GRS80 geographic coordinates
// found as the evaluation finds them. Result 0, 90 (GRS80 coordinates did
// not converge) or 108 (outside the grid).
std::int32_t locate_undulation(const HeightModel &model, PipelineEvaluation evaluation,
                               double longitude, double latitude, const GeographicSines *sines,
                               GridCell *cell, double *separation);

// locate_undulation for count points (at most kPointBlock,
// projection/point_block.h); sines nullptr or one per point. The fast
// evaluation converts the block's points together.
void locate_undulation_block(const HeightModel &model, PipelineEvaluation evaluation, int count,
                             const double *longitude, const double *latitude,
                             const GeographicSines *sines, GridCell *cells, double *separations,
                             std::int32_t *codes);

// The undulation from the four values of the point's cell (lower left,
// lower right, upper left, upper right): the interpolated absolute value
// less the fundamental-point term, metres.
double undulation_of_cell(const double *values, const GridCell &cell, double separation);

#endif
