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
#include "projection/point_block.h"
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

void copy_point(const double *from, double *to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// What the pipeline knows of one point of a block between its stages.
struct PointWork {
    double x;         // source coordinates as given (after the plane reduction
    double y;         // for a plane system)
    double h;         // the height in the datum steps
    double source_z;  // the geocentric Z of a geocentric source
    // The point on the source ellipsoid, radians, and the sines and cosines
    // of phi and lambda where the fast evaluation has them.
    double phi;
    double lambda;
    GeographicSines source_sines;
    bool sines_known;
    // The undulation at the source point, where the block found it before
    // the first height step.
    SourceUndulation source_undulation;
    bool undulation_known;
    // The first pass's geocentric coordinates and their move into the
    // Bessel datum, where the block computed them.
    bool first_pass_known;
    double first_source_xyz[3];
    double first_hub_xyz[3];
    HeightState state;
    double target_xyz[3];  // geocentric, in the target datum
    double grid_phi;       // the grids' position, radians
    double grid_lambda;
    std::int32_t grid_result;
    double plh[3];         // on the target ellipsoid
    GeographicSines target_sines;
    const GeographicSines *sines;  // of plh for the target projection, or nullptr
    std::int32_t zone;             // Gauss-Krueger zone, source side then target side
    double central_meridian;       // of the target zone
    std::int32_t code;             // 0 while the point runs
    bool finished;                 // out is complete
};

// The first stage of a plane source before its projection kernel: the
// plane reduction, and for Gauss-Krueger the zone and the conformal pair.
// The kernel's input pair is (u easting, v northing).
void source_plane(CoordinateKind kind, const double *record, PointWork *p, double *u,
                  double *v) {
    reduce_plane_coordinates(record, &p->x, &p->y);
    if (kind == kSoldnerCoordinates) {
        *u = p->y;
        *v = p->x;
        return;
    }
    gauss_krueger_source_zone(record, p->x, p->y, &p->zone, v, u);
}

// Source system coordinates (p->x northing, p->y easting) of the block's
// points to geographic coordinates phi, lambda (radians) on the source
// ellipsoid; a fast kernel gives their sines and cosines too. Projection
// codes go to p->code.
void source_to_geographic(const PairSetup *setup, const double *record, int count,
                          PointWork *points) {
    const CoordinateKind kind = setup->source_kind;
    const CentralMeridian *meridian = &setup->source_meridian;
    const SystemKernel *kernel = &setup->source_kernel;
    if (kind == kGeocentricCoordinates) return;  // used as they are
    if (kind == kGeographicCoordinates) {
        for (int i = 0; i < count; ++i) {
            points[i].phi = points[i].x * kRadiansPerDegree;
            points[i].lambda = points[i].y * kRadiansPerDegree;
        }
        return;
    }
    const double a = record[LAGETRANS_SEMI_MAJOR];
    const double b = record[LAGETRANS_SEMI_MINOR];
    const double phi_origin = record[LAGETRANS_ORIGIN_LAT];
    double u[kPointBlock];
    double v[kPointBlock];
    for (int i = 0; i < count; ++i) source_plane(kind, record, &points[i], &u[i], &v[i]);

    // The projections take and give plane pairs as (Y, X).
    double phi[kPointBlock];
    double l[kPointBlock];
    PointSines sines[kPointBlock];
    std::int32_t codes[kPointBlock];
    if (kernel->projection == kKruegerProjection) {
        krueger_inverse_block(&kernel->krueger, count, u, v, phi, l, sines, codes);
    } else if (kernel->projection == kGeodesicSoldner) {
        soldner_inverse_block(&kernel->soldner, count, u, v, phi, l, sines, codes);
    }
    for (int i = 0; i < count; ++i) {
        PointWork &p = points[i];
        p.sines_known = false;
        double pair[2];
        if (kernel->projection == kReferenceProjection) {
            p.code = kind == kSoldnerCoordinates
                         ? soldner_to_geographic_at(&setup->source_arc, a, b, u[i], v[i],
                                                    phi_origin, meridian->lambda0, pair,
                                                    kAngleTolerance, kLengthTolerance,
                                                    kSeriesTolerance)
                         : conformal_to_geographic_at(&setup->source_arc, a, u[i], v[i],
                                                      phi_origin, pair, kAngleTolerance,
                                                      kSeriesTolerance);
            if (p.code != 0) continue;
        } else {
            p.code = codes[i];
            if (p.code != 0) continue;
            pair[0] = phi[i];
            pair[1] = l[i];
            p.sines_known = longitude_sines(&kernel->meridian,
                                            kind == kSoldnerCoordinates ? 0 : p.zone,
                                            &sines[i], &p.source_sines);
        }
        p.phi = pair[0];
        if (kind == kSoldnerCoordinates) {
            // The reference's Soldner gives the absolute longitude.
            p.lambda = kernel->projection == kReferenceProjection ? pair[1]
                                                                  : meridian->lambda0 + pair[1];
        } else {
            gauss_krueger_source_longitude(meridian, p.zone, pair[1], &p.lambda);
        }
    }
}

// What the height steps know of the pair and of the point p (nullptr: of
// the pair alone, without the source point's sines and undulation).
HeightContext height_context_of(const PairSetup *setup, std::int32_t source_height_flag,
                                std::int32_t target_height_flag, const HeightModelAccess *model,
                                const PointWork *p) {
    return {model,
            source_height_flag,
            target_height_flag,
            setup->source_bessel,
            setup->target_bessel,
            setup->source_kind == kGeocentricCoordinates,
            setup->evaluation,
            p != nullptr && p->sines_known ? &p->source_sines : nullptr,
            p != nullptr && p->undulation_known ? &p->source_undulation : nullptr};
}

// The fast evaluation takes the sines and cosines of each source point
// once (from its kernel, where that gives them), for its geocentric
// coordinates, the undulation there and a target on the same ellipsoid;
// and the undulation at the source points for the whole block, where the
// first height step needs it and the model can give a block.
void source_sines_and_undulation(const PairSetup *setup, std::int32_t source_height_flag,
                                 std::int32_t target_height_flag, const HeightModelAccess *model,
                                 int count, PointWork *points) {
    if (setup->source_kind == kGeocentricCoordinates) return;
    for (int i = 0; i < count; ++i) {
        PointWork &p = points[i];
        if (p.code != 0 || p.sines_known) continue;
        p.source_sines = {std::sin(p.phi), std::cos(p.phi), std::sin(p.lambda),
                          std::cos(p.lambda)};
        p.sines_known = true;
    }
    const HeightContext heights =
        height_context_of(setup, source_height_flag, target_height_flag, model, nullptr);
    if (model->undulation_block == nullptr || !first_height_step_reads_model(&heights)) return;
    double longitude[kPointBlock];
    double latitude[kPointBlock];
    GeographicSines sines[kPointBlock];
    double undulation[kPointBlock];
    std::int32_t codes[kPointBlock];
    int asked[kPointBlock];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (points[i].code != 0) continue;
        longitude[n] = points[i].lambda;
        latitude[n] = points[i].phi;
        sines[n] = points[i].source_sines;
        asked[n++] = i;
    }
    if (n == 0) return;
    model->undulation_block(model->model, setup->evaluation, n, longitude, latitude, sines,
                            undulation, codes);
    for (int k = 0; k < n; ++k) {
        PointWork &p = points[asked[k]];
        p.source_undulation = {undulation[k], codes[k]};
        p.undulation_known = true;
    }
}

// Whether the pipeline needs the source point's geocentric coordinates: not
// on one and the same Bessel ellipsoid with a target that is not
// geocentric, where the source's geographic coordinates serve
// (target_geographic) and no iteration runs.
bool source_xyz_needed(const PairSetup *setup) {
    const bool from_source = setup->source_bessel && setup->target_bessel &&
                             setup->same_ellipsoid &&
                             setup->source_kind != kGeocentricCoordinates;
    return !from_source || setup->target_kind == kGeocentricCoordinates;
}

// The first height step of the block's points; then, in the fast
// evaluation, the geocentric coordinates of the first pass (and their
// move into the Bessel datum) for the whole block.
void first_height_steps(const PairSetup *setup, const double *source_record,
                        std::int32_t source_height_flag, std::int32_t target_height_flag,
                        const HeightModelAccess *model, int count, PointWork *points,
                        double *out) {
    for (int i = 0; i < count; ++i) {
        PointWork &p = points[i];
        if (p.code != 0) continue;
        const HeightContext heights =
            height_context_of(setup, source_height_flag, target_height_flag, model, &p);
        first_height_step(&heights, p.phi, p.lambda, &p.h, &out[4 * i + 3], &p.state);
    }
    if (setup->evaluation != kFastEvaluation || setup->source_kind == kGeocentricCoordinates ||
        !source_xyz_needed(setup)) {
        return;
    }
    GeographicSines sines[kPointBlock];
    double h[kPointBlock];
    int asked[kPointBlock];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (points[i].code != 0 || !points[i].sines_known) continue;
        sines[n] = points[i].source_sines;
        h[n] = points[i].h;
        asked[n++] = i;
    }
    if (n == 0) return;
    double xyz[3 * kPointBlock];
    double hub[3 * kPointBlock];
    geographic_to_geocentric_block(source_record[LAGETRANS_SEMI_MAJOR],
                                   source_record[LAGETRANS_SEMI_MINOR], n, sines, h,
                                   setup->source_bessel ? nullptr : &setup->source_datum, xyz,
                                   hub);
    for (int k = 0; k < n; ++k) {
        PointWork &p = points[asked[k]];
        copy_point(&xyz[3 * k], p.first_source_xyz);
        if (!setup->source_bessel) copy_point(&hub[3 * k], p.first_hub_xyz);
        p.first_pass_known = true;
    }
}

// The datum and height steps of one point after the first height step,
// from its geographic (or geocentric) source coordinates to its geocentric
// coordinates in the target datum, and the grids' position; p->code on
// failure.
void datum_and_height_steps(const PairSetup *setup, const double *source_record,
                            std::int32_t source_height_flag, std::int32_t target_height_flag,
                            const HeightModelAccess *model, const DatumGridAccess *grids,
                            double *out, PointWork *p) {
    const bool source_geocentric = setup->source_kind == kGeocentricCoordinates;
    const bool source_bessel = setup->source_bessel;
    const bool target_bessel = setup->target_bessel;
    const bool same = setup->same_ellipsoid;
    const CoordinateKind target_kind = setup->target_kind;
    const bool xyz_needed = source_xyz_needed(setup);
    // Where the grids take the point from: the source's own coordinates,
    // before the height steps move phi and lambda.
    double source_phi = p->phi;
    double source_lambda = p->lambda;

    const HeightContext heights =
        height_context_of(setup, source_height_flag, target_height_flag, model, p);
    HeightState &state = p->state;

    // The first pass may find its coordinates computed for the block.
    bool first_pass = p->first_pass_known;
    for (;;) {
        start_height_pass(&heights, p->phi, p->lambda, &p->h, &state);

        double source_xyz[3] = {0.0, 0.0, 0.0};
        if (!xyz_needed) {
            // Not used (source_xyz_needed).
        } else if (first_pass) {
            copy_point(p->first_source_xyz, source_xyz);
        } else if (source_geocentric) {
            source_xyz[0] = p->x;
            source_xyz[1] = p->y;
            source_xyz[2] = p->h;
        } else if (p->sines_known) {
            // phi and lambda are the source point's in every pass.
            geographic_to_geocentric_sines(source_record[LAGETRANS_SEMI_MAJOR],
                                           source_record[LAGETRANS_SEMI_MINOR], &p->source_sines,
                                           p->h, source_xyz);
        } else {
            geographic_to_geocentric(source_record[LAGETRANS_SEMI_MAJOR],
                                     source_record[LAGETRANS_SEMI_MINOR], p->phi, p->lambda,
                                     p->h, source_xyz);
        }

        // One datum on both sides, and no hub needed for the heights: the
        // point keeps its geocentric coordinates.
        if (same && (source_bessel || target_bessel || target_kind == kGeocentricCoordinates) &&
            state.pass == 0) {
            copy_point(source_xyz, p->target_xyz);
            break;
        }

        // Into the Bessel datum.
        double hub_xyz[3];
        if (source_bessel) {
            copy_point(source_xyz, hub_xyz);
        } else if (first_pass) {
            copy_point(p->first_hub_xyz, hub_xyz);
        } else {
            apply_similarity(setup->source_datum, source_xyz, hub_xyz);
        }
        first_pass = false;

        if (second_height_step_runs(&heights, &state)) {
            bool repeat = false;
            p->code = second_height_step(&heights, hub_xyz, &p->phi, &p->lambda, &out[3],
                                         &state, &repeat);
            if (p->code != 0) return;
            if (repeat) continue;
        }

        // Out of the Bessel datum. With the same ellipsoid on both sides the
        // hub served only the heights and the point keeps its datum.
        if (target_bessel && !same) {
            copy_point(hub_xyz, p->target_xyz);
        } else if (same) {
            copy_point(source_xyz, p->target_xyz);
        } else {
            apply_similarity(setup->target_datum, hub_xyz, p->target_xyz);
        }
        break;
    }

    // The grids' position: the source's geographic coordinates shifted to
    // the target datum. Computed before the target is written, so that a
    // failing grid leaves out as every failure does.
    p->grid_result = 0;
    if (grids != nullptr) {
        if (source_geocentric) {
            double source_plh[3];
            p->code = geocentric_to_geographic_by(setup->evaluation,
                                                  source_record[LAGETRANS_SEMI_MAJOR],
                                                  source_record[LAGETRANS_SEMI_MINOR], p->x, p->y,
                                                  p->source_z, source_plh);
            if (p->code != 0) return;
            source_phi = source_plh[0];
            source_lambda = source_plh[1];
        }
        p->grid_result = grids->shift(grids->grids, source_phi, source_lambda, &p->grid_phi,
                                      &p->grid_lambda);
        if (p->grid_result != 0 && p->grid_result != kDatumGridFallback) {
            p->code = p->grid_result;
            return;
        }
    }
}

// The block's points from their geocentric coordinates in the target datum
// to geographic coordinates and height on the target ellipsoid (p->plh),
// with the sines of the fast evaluation; a geocentric target without the
// grids' position is finished here.
void target_geographic(const PairSetup *setup, const double *target_record, int count,
                       PointWork *points, double *out, const DatumGridAccess *grids) {
    const double a = target_record[LAGETRANS_SEMI_MAJOR];
    const double b = target_record[LAGETRANS_SEMI_MINOR];
    const bool source_geocentric = setup->source_kind == kGeocentricCoordinates;
    // On one and the same Bessel ellipsoid the source's values are exact and
    // need no round trip through geocentric coordinates.
    const bool from_source = setup->source_bessel && setup->target_bessel &&
                             setup->same_ellipsoid && !source_geocentric;
    double xyz[3 * kPointBlock];
    int converted[kPointBlock];
    int conversions = 0;
    for (int i = 0; i < count; ++i) {
        PointWork &p = points[i];
        if (p.code != 0) continue;
        const bool grid_position = grids != nullptr && p.grid_result == 0;
        if (setup->target_kind == kGeocentricCoordinates && !grid_position) {
            copy_point(p.target_xyz, &out[4 * i]);
            p.finished = true;
            continue;
        }
        p.sines = nullptr;
        if (from_source) {
            p.plh[0] = p.phi;
            p.plh[1] = p.lambda;
            p.plh[2] = p.h;
            if (p.sines_known) p.sines = &p.source_sines;
        } else if (setup->evaluation == kFastEvaluation) {
            copy_point(p.target_xyz, &xyz[3 * conversions]);
            converted[conversions++] = i;
        } else {
            p.code = geocentric_to_geographic(a, b, p.target_xyz[0], p.target_xyz[1],
                                              p.target_xyz[2], p.plh);
        }
    }
    if (conversions == 0) return;
    // The fast evaluation: the angles only where the target needs them.
    double plh[3 * kPointBlock];
    GeographicSines sines[kPointBlock];
    std::int32_t codes[kPointBlock];
    geocentric_to_geographic_block(kBowringPasses, setup->target_angles, a, b, conversions, xyz,
                                   plh, sines, codes);
    for (int k = 0; k < conversions; ++k) {
        PointWork &p = points[converted[k]];
        p.code = codes[k];
        if (p.code != 0) continue;
        if (setup->target_angles) {
            p.plh[0] = plh[3 * k];
            p.plh[1] = plh[3 * k + 1];
        } else {
            // The angles are not used then.
            p.plh[0] = 0.0;
            p.plh[1] = 0.0;
        }
        p.plh[2] = plh[3 * k + 2];
        p.target_sines = sines[k];
        p.sines = &p.target_sines;
    }
}

// A point of a Soldner or Gauss-Krueger target from its projection's
// easting and northing (and the zone of a Gauss-Krueger one) to the
// system's plane coordinates, with its height: point_out[0..2]. Computed in
// place: a copy through two locals would be read back in one load from two
// stores, which the processor cannot forward.
void write_target_plane(const double *target_record, CoordinateKind kind, std::int32_t zone,
                        double easting, double northing, double h, double *point_out) {
    if (kind == kGaussKruegerCoordinates) {
        gauss_krueger_target_plane(target_record, zone, easting, northing, &point_out[0],
                                   &point_out[1]);
    } else {
        point_out[0] = northing;
        point_out[1] = easting;
    }
    restore_plane_coordinates(target_record, &point_out[0], &point_out[1]);
    point_out[2] = h;
}

// The block's points from the target ellipsoid (p->plh, with the grids'
// position where it applies) to the target system's coordinates in out.
void geographic_to_target(const PairSetup *setup, const double *target_record,
                          std::int32_t zone_number, const HeightContext *heights_of_pair,
                          const DatumGridAccess *grids, int count, PointWork *points,
                          double *out) {
    const CoordinateKind kind = setup->target_kind;
    const CentralMeridian *meridian = &setup->target_meridian;
    const SystemKernel *kernel = &setup->target_kernel;
    const double a = target_record[LAGETRANS_SEMI_MAJOR];
    const double b = target_record[LAGETRANS_SEMI_MINOR];
    const double phi_origin = target_record[LAGETRANS_ORIGIN_LAT];

    // The fast kernels' input, gathered for the block: tan φ and the sines
    // of l for Krüger's series, φ and l for Soldner.
    double tan_phi[kPointBlock];
    double sin_l[kPointBlock];
    double cos_l[kPointBlock];
    double soldner_phi[kPointBlock];
    double soldner_l[kPointBlock];
    int projected[kPointBlock];
    int projections = 0;
    for (int i = 0; i < count; ++i) {
        PointWork &p = points[i];
        if (p.code != 0 || p.finished) continue;
        double *point_out = &out[4 * i];
        const bool grid_position = grids != nullptr && p.grid_result == 0;
        if (kind == kGeocentricCoordinates) {
            // The grids' position with the seven parameters' height.
            geographic_to_geocentric(a, b, p.grid_phi, p.grid_lambda, p.plh[2], point_out);
            p.finished = true;
            continue;
        }
        third_height_step(heights_of_pair, p.plh[0], p.plh[1], p.plh[2], &point_out[3],
                          &p.state);
        if (grid_position) {
            p.plh[0] = p.grid_phi;
            p.plh[1] = p.grid_lambda;
            p.sines = nullptr;
        }
        const double phi = p.plh[0];
        const double lambda = p.plh[1];
        double pair[2];
        if (kind == kGeographicCoordinates) {
            point_out[0] = phi / kRadiansPerDegree;
            point_out[1] = lambda / kRadiansPerDegree;
            point_out[2] = p.plh[2];
            p.finished = true;
            continue;
        }
        if (kind == kSoldnerCoordinates) {
            if (kernel->projection == kGeodesicSoldner) {
                // Gathered for the block, as for Krüger's series.
                const int k = projections++;
                projected[k] = i;
                soldner_phi[k] = phi;
                soldner_l[k] = lambda - meridian->lambda0;
                continue;
            }
            p.code = geographic_to_soldner_at(&setup->target_arc, a, b, phi, lambda, phi_origin,
                                              meridian->lambda0, pair, kAngleTolerance,
                                              kLengthTolerance, kSeriesTolerance);
            if (p.code != 0) continue;
            write_target_plane(target_record, kind, p.zone, pair[0], pair[1], p.plh[2],
                               point_out);
            p.finished = true;
            continue;
        }
        gauss_krueger_target_zone(meridian, zone_number, lambda, &p.zone, &p.central_meridian);
        const double l = lambda - p.central_meridian;
        if (kernel->projection != kKruegerProjection) {
            p.code = geographic_to_conformal_at(&setup->target_arc, a, phi, lambda, phi_origin,
                                                p.central_meridian, pair, kLengthTolerance);
            if (p.code != 0) continue;
            write_target_plane(target_record, kind, p.zone, pair[0], pair[1], p.plh[2],
                               point_out);
            p.finished = true;
            continue;
        }
        const int k = projections++;
        projected[k] = i;
        if (p.sines != nullptr) {
            // sin l and cos l from the longitude's and the meridian's.
            double sin_m = 0;
            double cos_m = 0;
            if (meridian_sines_of(&kernel->meridian, p.zone, &sin_m, &cos_m)) {
                sin_l[k] = p.sines->sin_lambda * cos_m - p.sines->cos_lambda * sin_m;
                cos_l[k] = p.sines->cos_lambda * cos_m + p.sines->sin_lambda * sin_m;
            } else {
                sin_l[k] = std::sin(l);
                cos_l[k] = std::cos(l);
            }
            tan_phi[k] = p.sines->sin_phi / p.sines->cos_phi;
        } else {
            tan_phi[k] = std::tan(phi);
            sin_l[k] = std::sin(l);
            cos_l[k] = std::cos(l);
        }
    }
    if (projections == 0) return;
    double easting[kPointBlock];
    double northing[kPointBlock];
    std::int32_t codes[kPointBlock];
    if (kind == kSoldnerCoordinates) {
        soldner_forward_block(&kernel->soldner, projections, soldner_phi, soldner_l, easting,
                              northing, codes);
    } else {
        krueger_forward_block(&kernel->krueger, projections, tan_phi, sin_l, cos_l, easting,
                              northing, codes);
    }
    for (int k = 0; k < projections; ++k) {
        PointWork &p = points[projected[k]];
        p.code = codes[k];
        if (p.code != 0) continue;
        write_target_plane(target_record, kind, p.zone, easting[k], northing[k], p.plh[2],
                           &out[4 * projected[k]]);
        p.finished = true;
    }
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
    std::int32_t code = 0;
    transform_prepared_block(1, in, out, &code, source_record, target_record, zone_number,
                             source_height_flag, target_height_flag, setup, model, grids);
    return code;
}

void transform_prepared_block(int count, const double *in, double *out, std::int32_t *codes,
                              const double *source_record, const double *target_record,
                              std::int32_t zone_number, std::int32_t source_height_flag,
                              std::int32_t target_height_flag, const PairSetup *setup,
                              const HeightModelAccess *model, const DatumGridAccess *grids) {
    PointWork points[kPointBlock];
    for (int i = 0; i < count; ++i) {
        // The input is read in full before out is written: they may be one
        // array.
        PointWork &p = points[i];
        p.x = in[3 * i];
        p.y = in[3 * i + 1];
        p.h = in[3 * i + 2];
        p.source_z = p.h;
        p.phi = 0;
        p.lambda = 0;
        p.sines_known = false;
        p.undulation_known = false;
        p.first_pass_known = false;
        p.state = {0, 0, 0.0, 0.0, 0.0};
        p.grid_result = 0;
        p.zone = 0;
        p.code = 0;
        p.finished = false;
    }
    for (int i = 0; i < count; ++i) {
        double *point_out = &out[4 * i];
        point_out[0] = 0;
        point_out[1] = 0;
        point_out[2] = 0;
        point_out[3] = points[i].h;
    }
    if (setup->source_kind == kUnknownCoordinates || setup->target_kind == kUnknownCoordinates) {
        for (int i = 0; i < count; ++i) codes[i] = kUnknownProjectionType;
        return;
    }

    source_to_geographic(setup, source_record, count, points);
    if (setup->evaluation == kFastEvaluation) {
        source_sines_and_undulation(setup, source_height_flag, target_height_flag, model, count,
                                    points);
    }
    first_height_steps(setup, source_record, source_height_flag, target_height_flag, model, count,
                       points, out);
    for (int i = 0; i < count; ++i) {
        if (points[i].code != 0) continue;
        datum_and_height_steps(setup, source_record, source_height_flag, target_height_flag,
                               model, grids, &out[4 * i], &points[i]);
    }
    target_geographic(setup, target_record, count, points, out, grids);
    // The third height step asks nothing of the source's sines.
    const HeightContext heights =
        height_context_of(setup, source_height_flag, target_height_flag, model, nullptr);
    geographic_to_target(setup, target_record, zone_number, &heights, grids, count, points,
                         out);

    for (int i = 0; i < count; ++i) {
        const PointWork &p = points[i];
        if (p.code != 0) {
            codes[i] = p.code;
            continue;
        }
        const std::int32_t result = p.state.code_h == 0 ? 0 : 1000 + p.state.code_h;
        codes[i] = p.grid_result == kDatumGridFallback ? result + kDatumGridFallback : result;
    }
}
