/*
 * Computes a height anomaly by carrying a point from the Bessel ellipsoid into GRS80, finding its
 * grid cell there and taking a fundamental-point term off the interpolated grid value. The
 * file-based entry points open the model, read its header, locate the point and then read the cell
 * from the same stream, in that order. Locating needs just the header record and touches no file,
 * so a caller holding a header can locate many points. The single and block forms hand over to
 * each other according to the evaluation.
 */
#include "height/undulation.h"

#include <cmath>
#include <cstdio>

#include "config/text_file.h"
#include "core/angle_units.h"
#include "core/datum_shift.h"
#include "core/geocentric_fixed_steps.h"
#include "height/fundamental_point.h"
#include "height/height_grid.h"
#include "height/height_model_file.h"
#include "projection/point_block.h"

namespace {

// The grid ranges' check and the point's cell from its GRS80 latitude b and
// longitude l, radians.
std::int32_t cell_of(const HeightModel &model, double b, double l, GridCell *cell) {
    // Bounds inclusive; nothing of the grid is read for a point outside.
    const GridRange &lon_range = model.longitude_range;
    const GridRange &lat_range = model.latitude_range;
    // The ranges are in degrees and the point in radians, so the bounds are scaled here, while the
    // cell search below gets the point scaled back to degrees.
    if (lon_range.lower * kRadiansPerDegree > l || l > lon_range.upper * kRadiansPerDegree ||
        lat_range.lower * kRadiansPerDegree > b || b > lat_range.upper * kRadiansPerDegree) {
        // *cell stays unwritten on this path, so callers must test the code before using it.
        return kHeightModelOutsideGrid;
    }
    *cell = locate_grid_cell(lon_range, lat_range, l / kRadiansPerDegree, b / kRadiansPerDegree);
    return 0;
}

// The point on the Bessel ellipsoid (height 0), moved into GRS80.
void grs80_point(const HeightModel &model, double longitude, double latitude,
                 const GeographicSines *sines, double *grs80_xyz) {
    double bessel_xyz[3];
    // When sines are given, latitude and longitude are not read at all, so the sines must belong
    // to the same point.
    if (sines != nullptr) {
        geographic_to_geocentric_sines(model.bessel_a, model.bessel_b, sines, 0.0, bessel_xyz);
    } else {
        geographic_to_geocentric(model.bessel_a, model.bessel_b, latitude, longitude, 0.0,
                                 bessel_xyz);
    }
    // The prepared form was built along with the header, so the rotations are not taken again for
    // each point.
    apply_similarity(model.bessel_to_grs80_prepared, bessel_xyz, grs80_xyz);
}

}  // namespace

std::int32_t locate_undulation(const HeightModel &model, PipelineEvaluation evaluation,
                               double longitude, double latitude, const GeographicSines *sines,
                               GridCell *cell, double *separation) {
    std::int32_t code = 0;
    // A block of one point. The block function comes back here just for the other evaluations, so
    // the two calls cannot loop.
    if (evaluation == kFastEvaluation) {
        locate_undulation_block(model, evaluation, 1, &longitude, &latitude, sines, cell,
                                separation, &code);
        return code;
    }
    double grs80_xyz[3];
    grs80_point(model, longitude, latitude, sines, grs80_xyz);
    double grs80_plh[3];
    code = geocentric_to_geographic(model.grs80_a, model.grs80_b, grs80_xyz[0], grs80_xyz[1],
                                    grs80_xyz[2], grs80_plh);
    // Neither *cell nor *separation has been written at this point.
    if (code != 0) return code;
    const FundamentalPoint &rauenberg = model.fundamental_point;
    // Element 0 of the converted triple is the latitude and element 1 the longitude, both in
    // radians.
    const double d_lon = grs80_plh[1] - rauenberg.longitude;
    *separation =
        fundamental_point_term_of(rauenberg, model, std::sin(grs80_plh[0]),
                                  std::cos(grs80_plh[0]), std::sin(d_lon), std::cos(d_lon));
    // *separation is already set when this reports a point outside the grid; the code decides
    // whether it counts.
    return cell_of(model, grs80_plh[0], grs80_plh[1], cell);
}

void locate_undulation_block(const HeightModel &model, PipelineEvaluation evaluation, int count,
                             const double *longitude, const double *latitude,
                             const GeographicSines *sines, GridCell *cells, double *separations,
                             std::int32_t *codes) {
    // Without the fast evaluation each point takes the single-point path, so a block gives the
    // same results as separate calls.
    if (evaluation != kFastEvaluation) {
        for (int i = 0; i < count; ++i) {
            codes[i] = locate_undulation(model, evaluation, longitude[i], latitude[i],
                                         sines != nullptr ? &sines[i] : nullptr, &cells[i],
                                         &separations[i]);
        }
        return;
    }
    // The points on the Bessel ellipsoid (height 0), moved into GRS80.
    GeographicSines bessel_sines[kPointBlock] = {};
    const double zero_heights[kPointBlock] = {};
    for (int i = 0; i < count; ++i) {
        bessel_sines[i] = sines != nullptr ? sines[i]
                                           : GeographicSines{std::sin(latitude[i]),
                                                             std::cos(latitude[i]),
                                                             std::sin(longitude[i]),
                                                             std::cos(longitude[i])};
    }
    // Three coordinates per point, with room for kPointBlock points; a larger count would write
    // past these arrays.
    double bessel_xyz[3 * kPointBlock];
    double grs80_xyz[3 * kPointBlock] = {};
    geographic_to_geocentric_block(model.bessel_a, model.bessel_b, count, bessel_sines,
                                   zero_heights, &model.bessel_to_grs80_prepared, bessel_xyz,
                                   grs80_xyz);
    // The fast evaluation converts by a single pass of Bowring's formula,
    // the point lying within some hundred metres of the GRS80 ellipsoid and
    // its position needed only for the grid and the term, and takes the
    // sines and cosines from it, the longitude's less Rauenberg's by the
    // difference formulas.
    double grs80_plh[3 * kPointBlock];
    GeographicSines grs80_sines[kPointBlock];
    geocentric_to_geographic_block(kNearSurfacePasses, true, model.grs80_a, model.grs80_b, count,
                                   grs80_xyz, grs80_plh, grs80_sines, codes);
    const FundamentalPoint &rauenberg = model.fundamental_point;
    for (int i = 0; i < count; ++i) {
        // A failed conversion keeps its code and skips just this point; the rest of the block is
        // still located.
        if (codes[i] != 0) continue;
        const GeographicSines &s = grs80_sines[i];
        // For longitude 90° and a fundamental point at 30°, the sine is 1·0.866 − 0·0.5 = 0.866
        // and the cosine 0·0.866 + 1·0.5 = 0.5, those of 60°, with no further trigonometric call.
        const double sin_d_lon = s.sin_lambda * rauenberg.cos_lon - s.cos_lambda * rauenberg.sin_lon;
        const double cos_d_lon = s.cos_lambda * rauenberg.cos_lon + s.sin_lambda * rauenberg.sin_lon;
        separations[i] =
            fundamental_point_term_of(rauenberg, model, s.sin_phi, s.cos_phi, sin_d_lon, cos_d_lon);
        // Triples lie one after another: point 2 has its latitude at index 6 and its longitude at
        // 7.
        codes[i] = cell_of(model, grs80_plh[3 * i], grs80_plh[3 * i + 1], &cells[i]);
    }
}

double undulation_of_cell(const double *values, const GridCell &cell, double separation) {
    // With an interpolated value of 45.0 m and a term of 2.5 m the undulation is 42.5 m.
    return interpolate_grid_cell(values, cell.u, cell.v) - separation;
}

namespace {

// compute_undulation on an open height model, positioned at its start.
std::int32_t undulation_from_model(std::FILE *file, PipelineEvaluation evaluation,
                                   double longitude, double latitude,
                                   const GeographicSines *sines, double *undulation) {
    std::int32_t config_key;
    HeightModel model;
    bool has_model;
    // Leaves the stream just behind the two range lines, where the grid begins, and supplies the
    // key the grid lines need.
    std::int32_t code = read_height_model_header(file, &config_key, &model, &has_model);
    if (code != 0) return code;
    // A file with the key and nothing else: undulation 0.
    if (!has_model) return 0;

    GridCell cell;
    double separation = 0.0;
    code = locate_undulation(model, evaluation, longitude, latitude, sines, &cell, &separation);
    if (code != 0) return code;

    double values[4];
    // Must follow the header on the same stream, as the grid is read forward only. A failure
    // returns before *undulation is assigned, so the caller's 0 remains.
    code = read_grid_cell(file, config_key, cell, values);
    if (code != 0) return code;

    *undulation = undulation_of_cell(values, cell, separation);
    return 0;
}

}  // namespace

std::int32_t compute_undulation(const char *directory, double longitude, double latitude,
                                double *undulation) {
    // With no sines passed, the conversion works from the angles themselves.
    return compute_undulation_by(kReferenceEvaluation, directory, longitude, latitude, nullptr,
                                 undulation);
}

std::int32_t compute_undulation_by(PipelineEvaluation evaluation, const char *directory,
                                   double longitude, double latitude,
                                   const GeographicSines *sines, double *undulation) {
    *undulation = 0.0;
    std::FILE *file;
    const std::int32_t opened = open_height_model(directory, &file);
    // No file is open here, so there is nothing to close.
    if (opened != 0) return opened;
    // The early returns lie inside the called function, so the file is closed below whether or not
    // the reading succeeds.
    const std::int32_t code =
        undulation_from_model(file, evaluation, longitude, latitude, sines, undulation);
    close_text_file(file);
    return code;
}
