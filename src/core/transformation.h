// The transformation pipeline: one point from a source system into a
// target system, each given by its projection type, ellipsoid name and
// definition record.
//
// System coordinates -> geographic coordinates on the source ellipsoid ->
// geocentric -> into the Bessel datum (the hub of every datum shift) ->
// out of it into the target datum -> geographic on the target ellipsoid ->
// target system coordinates; heights are carried along and converted
// between ellipsoidal and normal heights on request (height_steps.h).
#ifndef LAGETRANS_CORE_TRANSFORMATION_H
#define LAGETRANS_CORE_TRANSFORMATION_H

#include <cstdint>

#include "core/central_meridian.h"
#include "core/datum_grid_access.h"
#include "core/datum_shift.h"
#include "core/evaluation.h"
#include "core/height_model_access.h"
#include "core/system_type.h"
#include "projection/ellipsoid_series.h"

// in: 3 doubles, the source point: X (northing) / latitude in degrees /
//     geocentric X; Y (easting) / longitude in degrees / geocentric Y;
//     height h or H, or geocentric Z. Read completely before out is
//     written, so in and out may be the same array.
// out: 4 doubles, the target point: X / latitude / geocentric X; Y /
//     longitude / geocentric Y; ellipsoidal height above the target
//     ellipsoid or geocentric Z; the normal height or the input height.
// Texts are 8-bit: projection types (at most 13 characters), ellipsoid
// names (at most 10), directory of "hoehe.ini" (at most 298).
// zone_number: the target's Gauss-Krueger zone for an explicit central
// meridian. source_height_flag -1: in[2] is a normal height;
// target_height_flag -1: out[3] receives the normal height.
// Result 0; 90, 92, 112, 201-208, 301-305, 401-405, 501-503 with out[0..2]
// at 0; 1000 + c when the height model reported c, the point complete.
std::int32_t transform_point(const double *in, const char *source_type,
                             const char *target_type, double *out,
                             const char *source_ellipsoid, const double *source_record,
                             const char *target_ellipsoid, const double *target_record,
                             std::int32_t zone_number, std::int32_t source_height_flag,
                             std::int32_t target_height_flag, const char *directory);

// What the pipeline takes from the two systems before any point, the same
// for every point of the pair: the kinds of coordinates and ellipsoids, the
// central meridians, the opening of each system's projection (the powers of
// e² and the meridian arc at its latitude of origin), and the kernels of
// the evaluation (evaluation.h).
struct PairSetup {
    CoordinateKind source_kind;
    CoordinateKind target_kind;
    bool source_bessel;    // the source's ellipsoid is the hub datum's
    bool target_bessel;    // the target's ellipsoid is the hub datum's
    bool same_ellipsoid;   // the two ellipsoid names are equal
    CentralMeridian source_meridian;
    CentralMeridian target_meridian;
    // The fast evaluation needs the target's latitude and longitude, not
    // only their sines: false for a target whose Krüger series take the
    // sines and whose meridian is one (and no height step on its Bessel
    // ellipsoid), and for a geocentric target.
    bool target_angles;
    OriginArc source_arc;  // filled for a Soldner or Gauss-Krueger source
    OriginArc target_arc;  // filled for a Soldner or Gauss-Krueger target
    PreparedSimilarity source_datum;  // into the Bessel datum, from the source's record
    PreparedSimilarity target_datum;  // out of it, from the target's record
    PipelineEvaluation evaluation;
    SystemKernel source_kernel;
    SystemKernel target_kernel;
};

// The setup of a pair of systems given by projection type, ellipsoid name
// and record, for the reference evaluation (transform_point's) or the fast
// one. The fast evaluation takes the fast projection kernel for every
// Soldner and Gauss-Krueger system whose ellipsoid the series suit.
void prepare_pair(const char *source_type, const char *source_ellipsoid,
                  const double *source_record, const char *target_type,
                  const char *target_ellipsoid, const double *target_record,
                  PipelineEvaluation evaluation, PairSetup *setup);

// transform_point for a pair prepared with prepare_pair from the types,
// ellipsoid names and the same records, with the height model reached
// through model instead of the
// file "hoehe.ini" of a directory. Without grids (nullptr) and in the
// reference evaluation the results are transform_point's to the last bit.
// With grids, the position is the grids' shift of the source's geographic
// coordinates, the heights those of the seven-parameter steps; a failure
// code of the grids fails the point (out at 0), and a point that the grids
// leave to the seven parameters (kDatumGridFallback) has that value added
// to its result.
std::int32_t transform_prepared_point(const double *in, double *out,
                                      const double *source_record, const double *target_record,
                                      std::int32_t zone_number, std::int32_t source_height_flag,
                                      std::int32_t target_height_flag, const PairSetup *setup,
                                      const HeightModelAccess *model,
                                      const DatumGridAccess *grids);

// transform_prepared_point for count points (1 … kPointBlock,
// projection/point_block.h) of the same pair and height flags: in holds
// three values per point, out four, codes one. The block runs each stage
// of the pipeline over all its points before the next, so that the fast
// kernels take them four at a time; every point's results are those it
// has alone.
void transform_prepared_block(int count, const double *in, double *out, std::int32_t *codes,
                              const double *source_record, const double *target_record,
                              std::int32_t zone_number, std::int32_t source_height_flag,
                              std::int32_t target_height_flag, const PairSetup *setup,
                              const HeightModelAccess *model, const DatumGridAccess *grids);

#endif
