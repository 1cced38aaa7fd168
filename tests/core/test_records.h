// Definition records built by hand for the transformation tests.
#ifndef LAGETRANS_TESTS_CORE_TEST_RECORDS_H
#define LAGETRANS_TESTS_CORE_TEST_RECORDS_H

#include <array>

#include "lagetrans.h"

namespace records {

using Record = std::array<double, LAGETRANS_RECORD_SIZE>;

// Bessel 1841 and GRS 1980 semi-axes, metres.
constexpr double kBesselA = 6377397.155;
constexpr double kBesselB = 6356078.962818189;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80B = 6356752.314140356;

// DHDN -> ETRS89 (EPSG:1776) in the coordinate-frame sense: metres,
// radians, scale factor.
constexpr double kShiftT[3] = {598.1, 73.7, 418.2};
constexpr double kShiftR[3] = {-9.793236358412627e-07, -2.181661564992912e-07,
                               1.1902175871239108e-05};
constexpr double kShiftScale = 1.0000067;

// Every plane step off, neutral datum stages, the given semi-axes.
inline Record neutral(double a, double b) {
    Record r{};
    r[LAGETRANS_MERIDIAN_SCALE] = 1.0;
    r[LAGETRANS_PLANE_SCALE] = 1.0;
    r[LAGETRANS_DATUM_SCALE] = 1.0;
    r[LAGETRANS_INTER_SCALE] = 1.0;
    r[LAGETRANS_SEMI_MAJOR] = a;
    r[LAGETRANS_SEMI_MINOR] = b;
    return r;
}

// A GRS80 record read in the source role: neutral first stage, the
// published set as second stage (its exact inverse, into the Bessel datum).
inline Record etrs89_source() {
    Record r = neutral(kGrs80A, kGrs80B);
    r[LAGETRANS_INTER_TX] = kShiftT[0];
    r[LAGETRANS_INTER_TY] = kShiftT[1];
    r[LAGETRANS_INTER_TZ] = kShiftT[2];
    r[LAGETRANS_INTER_RX] = kShiftR[0];
    r[LAGETRANS_INTER_RY] = kShiftR[1];
    r[LAGETRANS_INTER_RZ] = kShiftR[2];
    r[LAGETRANS_INTER_SCALE] = kShiftScale;
    return r;
}

// A GRS80 record read in the target role: the published set out of the
// Bessel datum.
inline Record etrs89_target() {
    Record r = neutral(kGrs80A, kGrs80B);
    r[LAGETRANS_DATUM_TX] = kShiftT[0];
    r[LAGETRANS_DATUM_TY] = kShiftT[1];
    r[LAGETRANS_DATUM_TZ] = kShiftT[2];
    r[LAGETRANS_DATUM_RX] = kShiftR[0];
    r[LAGETRANS_DATUM_RY] = kShiftR[1];
    r[LAGETRANS_DATUM_RZ] = kShiftR[2];
    r[LAGETRANS_DATUM_SCALE] = kShiftScale;
    return r;
}

// Datum slots 14 to 35 filled with values that would wreck any point they
// were applied to.
inline void poison_datum(Record *r) {
    for (int i = LAGETRANS_DATUM_TY; i <= LAGETRANS_INTER_REF_Z; ++i) {
        if (i == LAGETRANS_SEMI_MAJOR || i == LAGETRANS_SEMI_MINOR) continue;
        (*r)[i] = 1.0e7 + i;
    }
}

}  // namespace records

#endif
