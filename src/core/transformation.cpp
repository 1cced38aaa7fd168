#include "core/transformation.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/central_meridian.h"
#include "core/datum_shift.h"
#include "core/gauss_krueger_zone.h"
#include "core/height_steps.h"
#include "core/plane_reduction.h"
#include "core/system_type.h"
#include "lagetrans.h"
#include "projection/projections.h"

namespace {

// Tolerances handed to the projections: angles (radians), lengths (metres)
// and the series of powers of the eccentricity.
constexpr double kAngleTolerance = 1e-10;
constexpr double kLengthTolerance = 1e-4;
constexpr double kSeriesTolerance = 1e-12;

// A projection type that is none of the four kinds.
constexpr std::int32_t kUnknownProjectionType = 112;

// The sines of a point's latitude and longitude from a fast inverse
// projection's (*point) and the meridian's of zone: false where the
// meridian's are not at hand.
bool longitude_sines(const MeridianSines *meridian, std::int32_t zone, const PointSines *point,
                     GeographicSines *sines) {
    double sin_m = 0;
    double cos_m = 0;
    if (!meridian_sines_of(meridian, zone, &sin_m, &cos_m)) return false;
    sines->sin_phi = point->sin_phi;
    sines->cos_phi = point->cos_phi;
    sines->sin_lambda = sin_m * point->cos_l + cos_m * point->sin_l;
    sines->cos_lambda = cos_m * point->cos_l - sin_m * point->sin_l;
    return true;
}

// Source system coordinates (x northing, y easting, after nothing) to
// geographic coordinates phi, lambda (radians) on the source ellipsoid.
// Projection codes are passed on.
// A fast kernel gives the sines and cosines of phi and lambda too: *sines
// and *sines_known true.
std::int32_t source_to_geographic(CoordinateKind kind, const double *record,
                                  const CentralMeridian *meridian, const OriginArc *arc,
                                  const SystemKernel *kernel, double x, double y, double *phi,
                                  double *lambda, GeographicSines *sines, bool *sines_known) {
    *sines_known = false;
    const double a = record[LAGETRANS_SEMI_MAJOR];
    const double b = record[LAGETRANS_SEMI_MINOR];
    const double phi_origin = record[LAGETRANS_ORIGIN_LAT];
    double pair[2];

    switch (kind) {
    case kGeographicCoordinates:
        *phi = x * kRadiansPerDegree;
        *lambda = y * kRadiansPerDegree;
        return 0;
    case kSoldnerCoordinates: {
        reduce_plane_coordinates(record, &x, &y);
        // The projections take and give plane pairs as (Y, X).
        if (kernel->projection == kGeodesicSoldner) {
            PointSines point;
            const std::int32_t code =
                soldner_geodesic_inverse_sines(&kernel->soldner, y, x, pair, &point);
            if (code != 0) return code;
            *phi = pair[0];
            *lambda = meridian->lambda0 + pair[1];
            *sines_known = longitude_sines(&kernel->meridian, 0, &point, sines);
            return 0;
        }
        const std::int32_t code =
            soldner_to_geographic_at(arc, a, b, y, x, phi_origin, meridian->lambda0, pair,
                                     kAngleTolerance, kLengthTolerance, kSeriesTolerance);
        if (code != 0) return code;
        *phi = pair[0];
        *lambda = pair[1];
        return 0;
    }
    case kGaussKruegerCoordinates: {
        reduce_plane_coordinates(record, &x, &y);
        std::int32_t zone = 0;
        double x_conformal = 0;
        double y_conformal = 0;
        gauss_krueger_source_zone(record, x, y, &zone, &x_conformal, &y_conformal);
        if (kernel->projection == kKruegerProjection) {
            PointSines point;
            const std::int32_t code =
                krueger_inverse_sines(&kernel->krueger, y_conformal, x_conformal, pair, &point);
            if (code != 0) return code;
            *sines_known = longitude_sines(&kernel->meridian, zone, &point, sines);
        } else {
            const std::int32_t code =
                conformal_to_geographic_at(arc, a, y_conformal, x_conformal, phi_origin, pair,
                                           kAngleTolerance, kSeriesTolerance);
            if (code != 0) return code;
        }
        *phi = pair[0];
        gauss_krueger_source_longitude(meridian, zone, pair[1], lambda);
        return 0;
    }
    default:
        // Geocentric coordinates are used as they are.
        return 0;
    }
}

// Geographic coordinates phi, lambda (radians) on the target ellipsoid to
// the target system's coordinates x (northing), y (easting). sines, where
// not nullptr, are those of phi and lambda as the fast evaluation found
// them, which Krüger's series take instead of the angles.
std::int32_t geographic_to_target(CoordinateKind kind, const double *record,
                                  const CentralMeridian *meridian, const OriginArc *arc,
                                  const SystemKernel *kernel, std::int32_t zone_number,
                                  double phi, double lambda, const GeographicSines *sines,
                                  double *x, double *y) {
    const double a = record[LAGETRANS_SEMI_MAJOR];
    const double b = record[LAGETRANS_SEMI_MINOR];
    const double phi_origin = record[LAGETRANS_ORIGIN_LAT];
    double pair[2];

    if (kind == kGeographicCoordinates) {
        *x = phi / kRadiansPerDegree;
        *y = lambda / kRadiansPerDegree;
        return 0;
    }
    if (kind == kSoldnerCoordinates) {
        const std::int32_t code =
            kernel->projection == kGeodesicSoldner
                ? soldner_geodesic_forward(&kernel->soldner, phi, lambda - meridian->lambda0,
                                           pair)
                : geographic_to_soldner_at(arc, a, b, phi, lambda, phi_origin, meridian->lambda0,
                                           pair, kAngleTolerance, kLengthTolerance,
                                           kSeriesTolerance);
        if (code != 0) return code;
        *y = pair[0];
        *x = pair[1];
    } else {
        std::int32_t zone = 0;
        double central_meridian = 0;
        gauss_krueger_target_zone(meridian, zone_number, lambda, &zone, &central_meridian);
        const double l = lambda - central_meridian;
        std::int32_t code;
        if (kernel->projection != kKruegerProjection) {
            code = geographic_to_conformal_at(arc, a, phi, lambda, phi_origin, central_meridian,
                                              pair, kLengthTolerance);
        } else if (sines != nullptr) {
            // sin l and cos l from the longitude's and the meridian's.
            double sin_m = 0;
            double cos_m = 0;
            double sin_l = 0;
            double cos_l = 0;
            if (meridian_sines_of(&kernel->meridian, zone, &sin_m, &cos_m)) {
                sin_l = sines->sin_lambda * cos_m - sines->cos_lambda * sin_m;
                cos_l = sines->cos_lambda * cos_m + sines->sin_lambda * sin_m;
            } else {
                sin_l = std::sin(l);
                cos_l = std::cos(l);
            }
            code = krueger_forward_sines(&kernel->krueger, sines->sin_phi / sines->cos_phi, sin_l,
                                         cos_l, pair);
        } else {
            code = krueger_forward(&kernel->krueger, phi, l, pair);
        }
        if (code != 0) return code;
        gauss_krueger_target_plane(record, zone, pair[0], pair[1], x, y);
    }
    restore_plane_coordinates(record, x, y);
    return 0;
}

// The opening of the projection of a Soldner or Gauss-Krueger system, and
// its kernel in the evaluation.
void prepare_system(const char *projection_type, const double *record,
                    PipelineEvaluation evaluation, bool source, OriginArc *arc,
                    SystemKernel *kernel) {
    kernel->projection = kReferenceProjection;
    kernel->meridian.known = false;
    kernel->meridian.zoned = false;
    const CoordinateKind kind = coordinate_kind(projection_type);
    if (kind != kSoldnerCoordinates && kind != kGaussKruegerCoordinates) return;
    const double a = record[LAGETRANS_SEMI_MAJOR];
    const double b = record[LAGETRANS_SEMI_MINOR];
    const double phi0 = record[LAGETRANS_ORIGIN_LAT];
    compute_origin_arc(a, b, phi0, kSeriesTolerance, arc);
    if (evaluation != kFastEvaluation || !series_suit_ellipsoid(a, b)) return;
    CentralMeridian meridian;
    decode_central_meridian(record[LAGETRANS_ORIGIN_LON], &meridian);
    if (kind == kSoldnerCoordinates) {
        kernel->projection = kGeodesicSoldner;
        prepare_soldner_series(a, b, phi0, &kernel->soldner);
        prepare_meridian_sines(&meridian, kSoldnerMeridian, &kernel->meridian);
    } else {
        kernel->projection = kKruegerProjection;
        prepare_krueger_series(a, b, phi0, &kernel->krueger);
        prepare_meridian_sines(&meridian, source ? kSourceMeridian : kTargetMeridian,
                               &kernel->meridian);
    }
}

void copy_point(const double *from, double *to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

}  // namespace

std::int32_t transform_point(const double *in, const char *source_type,
                             const char *target_type, double *out,
                             const char *source_ellipsoid, const double *source_record,
                             const char *target_ellipsoid, const double *target_record,
                             std::int32_t zone_number, std::int32_t source_height_flag,
                             std::int32_t target_height_flag, const char *directory) {
    PairSetup setup;
    prepare_pair(source_type, source_ellipsoid, source_record, target_type, target_ellipsoid,
                 target_record, kReferenceEvaluation, &setup);
    const HeightModelAccess model = height_model_files(directory);
    return transform_prepared_point(in, out, source_record, target_record, zone_number,
                                    source_height_flag, target_height_flag, &setup, &model,
                                    nullptr);
}

void prepare_pair(const char *source_type, const char *source_ellipsoid,
                  const double *source_record, const char *target_type,
                  const char *target_ellipsoid, const double *target_record,
                  PipelineEvaluation evaluation, PairSetup *setup) {
    setup->source_kind = coordinate_kind(source_type);
    setup->target_kind = coordinate_kind(target_type);
    setup->source_bessel = is_bessel_ellipsoid(source_ellipsoid);
    setup->target_bessel = is_bessel_ellipsoid(target_ellipsoid);
    setup->same_ellipsoid = same_ellipsoid(source_ellipsoid, target_ellipsoid);
    decode_central_meridian(source_record[LAGETRANS_ORIGIN_LON], &setup->source_meridian);
    decode_central_meridian(target_record[LAGETRANS_ORIGIN_LON], &setup->target_meridian);
    setup->evaluation = evaluation;
    prepare_similarity(datum_parameters_of_record(source_record), &setup->source_datum);
    prepare_similarity(datum_parameters_of_record(target_record), &setup->target_datum);
    prepare_system(source_type, source_record, evaluation, true, &setup->source_arc,
                   &setup->source_kernel);
    prepare_system(target_type, target_record, evaluation, false, &setup->target_arc,
                   &setup->target_kernel);
    const bool sines_serve_target = setup->target_kind == kGaussKruegerCoordinates &&
                                    setup->target_kernel.projection == kKruegerProjection &&
                                    !setup->target_kernel.meridian.zoned && !setup->target_bessel;
    setup->target_angles =
        !sines_serve_target && setup->target_kind != kGeocentricCoordinates;
}

std::int32_t transform_prepared_point(const double *in, double *out,
                                      const double *source_record, const double *target_record,
                                      std::int32_t zone_number, std::int32_t source_height_flag,
                                      std::int32_t target_height_flag, const PairSetup *setup,
                                      const HeightModelAccess *model,
                                      const DatumGridAccess *grids) {
    // The input is read in full before out is written: they may be one array.
    double x = in[0];
    double y = in[1];
    double h = in[2];
    const double source_z = h;  // the geocentric Z of a geocentric source
    out[0] = 0;
    out[1] = 0;
    out[2] = 0;
    out[3] = h;

    const CoordinateKind source_kind = setup->source_kind;
    const CoordinateKind target_kind = setup->target_kind;
    if (source_kind == kUnknownCoordinates || target_kind == kUnknownCoordinates) {
        return kUnknownProjectionType;
    }
    const bool source_geocentric = source_kind == kGeocentricCoordinates;
    const bool source_bessel = setup->source_bessel;
    const bool target_bessel = setup->target_bessel;
    const bool same = setup->same_ellipsoid;
    const CentralMeridian &source_meridian = setup->source_meridian;
    const CentralMeridian &target_meridian = setup->target_meridian;

    // Geographic coordinates of the point on the source ellipsoid, radians.
    double phi = 0;
    double lambda = 0;
    GeographicSines source_sines;
    bool sines_known = false;
    std::int32_t code = source_to_geographic(source_kind, source_record, &source_meridian,
                                             &setup->source_arc, &setup->source_kernel, x, y,
                                             &phi, &lambda, &source_sines, &sines_known);
    if (code != 0) return code;
    // Where the grids take the point from: the source's own coordinates,
    // before the height steps move phi and lambda.
    double source_phi = phi;
    double source_lambda = lambda;

    // The fast evaluation takes the sines and cosines of the source point
    // once (from its kernel, where that gives them), for its geocentric
    // coordinates, the undulation there and a target on the same ellipsoid.
    if (setup->evaluation == kFastEvaluation && !source_geocentric && !sines_known) {
        source_sines = {std::sin(phi), std::cos(phi), std::sin(lambda), std::cos(lambda)};
        sines_known = true;
    }

    const HeightContext heights = {model,
                                   source_height_flag,
                                   target_height_flag,
                                   source_bessel,
                                   target_bessel,
                                   source_geocentric,
                                   setup->evaluation,
                                   sines_known ? &source_sines : nullptr};
    HeightState state = {0, 0, 0.0, 0.0, 0.0};
    first_height_step(&heights, phi, lambda, &h, &out[3], &state);

    // Geocentric coordinates in the target datum, metres.
    double target_xyz[3];
    for (;;) {
        start_height_pass(&heights, phi, lambda, &h, &state);

        double source_xyz[3];
        if (source_geocentric) {
            source_xyz[0] = x;
            source_xyz[1] = y;
            source_xyz[2] = h;
        } else if (sines_known) {
            // phi and lambda are the source point's in every pass.
            geographic_to_geocentric_sines(source_record[LAGETRANS_SEMI_MAJOR],
                                           source_record[LAGETRANS_SEMI_MINOR], &source_sines, h,
                                           source_xyz);
        } else {
            geographic_to_geocentric(source_record[LAGETRANS_SEMI_MAJOR],
                                     source_record[LAGETRANS_SEMI_MINOR], phi, lambda, h,
                                     source_xyz);
        }

        // One datum on both sides, and no hub needed for the heights: the
        // point keeps its geocentric coordinates.
        if (same && (source_bessel || target_bessel || target_kind == kGeocentricCoordinates) &&
            state.pass == 0) {
            copy_point(source_xyz, target_xyz);
            break;
        }

        // Into the Bessel datum.
        double hub_xyz[3];
        if (source_bessel) {
            copy_point(source_xyz, hub_xyz);
        } else {
            apply_similarity(setup->source_datum, source_xyz, hub_xyz);
        }

        if (second_height_step_runs(&heights, &state)) {
            bool repeat = false;
            code = second_height_step(&heights, hub_xyz, &phi, &lambda, &out[3], &state,
                                      &repeat);
            if (code != 0) return code;
            if (repeat) continue;
        }

        // Out of the Bessel datum. With the same ellipsoid on both sides the
        // hub served only the heights and the point keeps its datum.
        if (target_bessel && !same) {
            copy_point(hub_xyz, target_xyz);
        } else if (same) {
            copy_point(source_xyz, target_xyz);
        } else {
            apply_similarity(setup->target_datum, hub_xyz, target_xyz);
        }
        break;
    }

    // The grids' position: the source's geographic coordinates shifted to
    // the target datum. Computed before the target is written, so that a
    // failing grid leaves out as every failure does.
    double grid_phi = 0;
    double grid_lambda = 0;
    std::int32_t grid_result = 0;
    if (grids != nullptr) {
        if (source_geocentric) {
            double source_plh[3];
            code = geocentric_to_geographic_by(setup->evaluation,
                                               source_record[LAGETRANS_SEMI_MAJOR],
                                               source_record[LAGETRANS_SEMI_MINOR], x, y,
                                               source_z, source_plh);
            if (code != 0) return code;
            source_phi = source_plh[0];
            source_lambda = source_plh[1];
        }
        grid_result = grids->shift(grids->grids, source_phi, source_lambda, &grid_phi,
                                   &grid_lambda);
        if (grid_result != 0 && grid_result != kDatumGridFallback) return grid_result;
    }
    const bool grid_position = grids != nullptr && grid_result == 0;

    if (target_kind == kGeocentricCoordinates && !grid_position) {
        copy_point(target_xyz, out);
    } else {
        // Geographic coordinates and height on the target ellipsoid. On one
        // and the same Bessel ellipsoid the source's values are exact and
        // need no round trip through geocentric coordinates.
        // The fast evaluation keeps the sines and cosines of the point, the
        // source's or its conversion's, for the target projection.
        double plh[3];
        GeographicSines target_sines;
        const GeographicSines *sines = nullptr;
        if (source_bessel && target_bessel && same && !source_geocentric) {
            plh[0] = phi;
            plh[1] = lambda;
            plh[2] = h;
            if (sines_known) sines = &source_sines;
        } else if (setup->evaluation == kFastEvaluation) {
            const double a = target_record[LAGETRANS_SEMI_MAJOR];
            const double b = target_record[LAGETRANS_SEMI_MINOR];
            if (setup->target_angles) {
                code = geocentric_to_geographic_fixed_sines(a, b, target_xyz[0], target_xyz[1],
                                                            target_xyz[2], plh, &target_sines);
            } else {
                // The angles are not used then.
                plh[0] = 0.0;
                plh[1] = 0.0;
                code = geocentric_to_height_and_sines(a, b, target_xyz[0], target_xyz[1],
                                                      target_xyz[2], &plh[2], &target_sines);
            }
            if (code != 0) return code;
            sines = &target_sines;
        } else {
            code = geocentric_to_geographic(target_record[LAGETRANS_SEMI_MAJOR],
                                            target_record[LAGETRANS_SEMI_MINOR], target_xyz[0],
                                            target_xyz[1], target_xyz[2], plh);
            if (code != 0) return code;
        }

        if (target_kind == kGeocentricCoordinates) {
            // The grids' position with the seven parameters' height.
            geographic_to_geocentric(target_record[LAGETRANS_SEMI_MAJOR],
                                     target_record[LAGETRANS_SEMI_MINOR], grid_phi, grid_lambda,
                                     plh[2], out);
        } else {
            third_height_step(&heights, plh[0], plh[1], plh[2], &out[3], &state);
            if (grid_position) {
                plh[0] = grid_phi;
                plh[1] = grid_lambda;
                sines = nullptr;
            }

            double tx = 0;
            double ty = 0;
            code = geographic_to_target(target_kind, target_record, &target_meridian,
                                        &setup->target_arc, &setup->target_kernel, zone_number,
                                        plh[0], plh[1], sines, &tx, &ty);
            if (code != 0) return code;
            out[0] = tx;
            out[1] = ty;
            out[2] = plh[2];
        }
    }

    const std::int32_t result = state.code_h == 0 ? 0 : 1000 + state.code_h;
    return grid_result == kDatumGridFallback ? result + kDatumGridFallback : result;
}
