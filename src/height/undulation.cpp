/*
 * Computes the undulation at a Bessel point by chaining the header read, the datum shift into
 * GRS80, the range check, the cell lookup, the grid read and the interpolation. One open file
 * serves both header and grid, so the header must be read first: it leaves the position at the
 * first grid line and yields the key that the grid lines need. Locating and interpolating touch no
 * file, so they also work with values obtained in another way. The first result code other than 0
 * ends the chain and is handed up unchanged.
 */
#include "height/undulation.h"

#include <cstdio>

#include "config/text_file.h"
#include "core/angle_units.h"
#include "core/datum_shift.h"
#include "height/fundamental_point.h"
#include "height/height_grid.h"
#include "height/height_model_file.h"

std::int32_t locate_undulation(const HeightModel &model, PipelineEvaluation evaluation,
                               double longitude, double latitude, GridCell *cell,
                               double *separation) {
    // The point on the Bessel ellipsoid (height 0), moved into GRS80.
    double bessel_xyz[3];
    // Latitude goes before longitude here, the reverse of this function's own parameter order.
    geographic_to_geocentric(model.bessel_a, model.bessel_b, latitude, longitude, 0.0,
                             bessel_xyz);
    double grs80_xyz[3];
    apply_similarity(model.bessel_to_grs80_prepared, bessel_xyz, grs80_xyz);
    double grs80_plh[3];
    const std::int32_t code =
        geocentric_to_geographic_by(evaluation, model.grs80_a, model.grs80_b, grs80_xyz[0],
                                    grs80_xyz[1], grs80_xyz[2], grs80_plh);
    if (code != 0) return code;
    const double b = grs80_plh[0];  // GRS80 latitude, radians
    const double l = grs80_plh[1];  // GRS80 longitude, radians

    *separation = fundamental_point_term(model, b, l);

    // Bounds inclusive; nothing of the grid is read for a point outside.
    const GridRange &lon_range = model.longitude_range;
    const GridRange &lat_range = model.latitude_range;
    if (lon_range.lower * kRadiansPerDegree > l || l > lon_range.upper * kRadiansPerDegree ||
        lat_range.lower * kRadiansPerDegree > b || b > lat_range.upper * kRadiansPerDegree) {
        // By now *separation is set, but *cell is not; with a code from the conversion above,
        // neither is.
        return kHeightModelOutsideGrid;
    }

    *cell = locate_grid_cell(lon_range, lat_range, l / kRadiansPerDegree, b / kRadiansPerDegree);
    return 0;
}

double undulation_of_cell(const double *values, const GridCell &cell, double separation) {
    // With values 40, 42, 44, 46, u = 0.5, v = 0.25 and separation 1.5, the interpolation gives 42
    // and the result is 40.5.
    return interpolate_grid_cell(values, cell.u, cell.v) - separation;
}

namespace {

// compute_undulation on an open height model, positioned at its start.
std::int32_t undulation_from_model(std::FILE *file, PipelineEvaluation evaluation,
                                   double longitude, double latitude, double *undulation) {
    std::int32_t config_key;
    HeightModel model;
    bool has_model;
    std::int32_t code = read_height_model_header(file, &config_key, &model, &has_model);
    if (code != 0) return code;
    // A file with the key and nothing else: undulation 0.
    if (!has_model) return 0;

    GridCell cell;
    double separation = 0.0;
    code = locate_undulation(model, evaluation, longitude, latitude, &cell, &separation);
    if (code != 0) return code;

    double values[4];
    // A failure here leaves *undulation at the 0 its caller stored.
    code = read_grid_cell(file, config_key, cell, values);
    if (code != 0) return code;

    *undulation = undulation_of_cell(values, cell, separation);
    return 0;
}

}  // namespace

std::int32_t compute_undulation(const char *directory, double longitude, double latitude,
                                double *undulation) {
    return compute_undulation_by(kReferenceEvaluation, directory, longitude, latitude,
                                 undulation);
}

std::int32_t compute_undulation_by(PipelineEvaluation evaluation, const char *directory,
                                   double longitude, double latitude, double *undulation) {
    *undulation = 0.0;
    std::FILE *file;
    const std::int32_t opened = open_height_model(directory, &file);
    if (opened != 0) return opened;
    // The code is held until the file is closed, since undulation_from_model returns from several
    // places without closing it.
    const std::int32_t code =
        undulation_from_model(file, evaluation, longitude, latitude, undulation);
    close_text_file(file);
    return code;
}
