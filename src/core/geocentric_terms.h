// Geographic to geocentric coordinates and the seven-parameter similarity
// for one point or four (Real double or Lanes, projection/lanes.h): the one
// formula of geocentric.h and datum_shift.h, which call it for double, and
// of the fast blocks (geocentric_lanes.h), which call it for four points.
// The operations are the same in both, so a point's bits are too.
#ifndef LAGETRANS_CORE_GEOCENTRIC_TERMS_H
#define LAGETRANS_CORE_GEOCENTRIC_TERMS_H

#include "core/datum_shift.h"
#include "projection/lane_math.h"

// Internal linkage: compiled once for each instruction set
// (projection/lane_target.h).
namespace {

// (phi, lambda) by their sines and cosines, ellipsoidal height h, on the
// ellipsoid (a, b) to X, Y, Z, metres.
template <typename Real>
void geocentric_of(double a, double b, Real sin_phi, Real cos_phi, Real sin_lambda,
                   Real cos_lambda, Real h, Real *xyz) {
    // e^2 = 1 - b^2/a^2, the first eccentricity squared.
    const double e2 = 1.0 - ((b / a) * b) / a;
    // W = sqrt(1 - e^2 sin^2 phi); a / W is the prime-vertical radius N.
    const Real w = lane_sqrt(1.0 - e2 * sin_phi * sin_phi);
    xyz[0] = (a / w + h) * cos_phi * cos_lambda;
    xyz[1] = (a / w + h) * cos_phi * sin_lambda;
    // N (1 - e^2) = (b^2 / a) / W.
    xyz[2] = (((b / a) * b) / w + h) * sin_phi;
}

// P' from P by a prepared parameter set (datum_shift.h).
template <typename Real>
void similarity_of(const PreparedSimilarity &prepared, const Real *p, Real *p_out) {
    const DatumParameters &s = prepared.parameters;
    const double(*r)[3] = prepared.rotation;
    // First stage: P1 = T + m R (P - C).
    const Real d[3] = {p[0] - s.ref_x, p[1] - s.ref_y, p[2] - s.ref_z};
    const double t[3] = {s.tx, s.ty, s.tz};
    Real p1[3];
    for (int i = 0; i < 3; ++i) {
        p1[i] = t[i] + s.scale * (r[i][0] * d[0] + r[i][1] * d[1] + r[i][2] * d[2]);
    }
    if (!prepared.second_stage) {
        p_out[0] = p1[0];
        p_out[1] = p1[1];
        p_out[2] = p1[2];
        return;
    }

    // Second stage, the exact inverse of P1 = Tz + mz Rz (P' - Cz):
    // P' = Cz + (1 / mz) Rz^T (P1 - Tz). It leads out of the intermediate
    // system into the system of the result.
    const double(*rz)[3] = prepared.inter_rotation;
    const Real e[3] = {p1[0] - s.inter_tx, p1[1] - s.inter_ty, p1[2] - s.inter_tz};
    const double cz[3] = {s.inter_ref_x, s.inter_ref_y, s.inter_ref_z};
    for (int i = 0; i < 3; ++i) {
        p_out[i] = cz[i] + (1.0 / s.inter_scale) *
                               (rz[0][i] * e[0] + rz[1][i] * e[1] + rz[2][i] * e[2]);
    }
}

}  // namespace

#endif
