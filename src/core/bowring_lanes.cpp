// Bowring's formula for four points at a time (geocentric_fixed_steps.h for
// the method, projection/lanes.h for the lanes). This file is compiled once
// for each lane target (projection/lane_target.h).
#include "core/bowring_lanes.h"

#include <cmath>

#include "projection/lane_math.h"
#include "projection/lane_target.h"

namespace LAGETRANS_LANE_TARGET {

namespace {

// Four points: the lanes of plh and sines; served false in the lanes that
// the formula does not serve.
void bowring_lanes(int passes, bool angles, double a, double b, Lanes x, Lanes y, Lanes z,
                   Lanes *phi, Lanes *lambda, Lanes *h, Lanes *sin_phi, Lanes *cos_phi,
                   Lanes *sin_lambda, Lanes *cos_lambda, LaneMask *served) {
    const double e2 = ((a - b) * (a + b)) / (a * a);   // e²
    const double ep2 = ((a - b) * (a + b)) / (b * b);  // e'²
    const Lanes p = lane_sqrt(x * x + y * y);           // distance from the polar axis
    *served = (p > lanes_of(e2 * a)) & lane_finite(p + z);

    // β and φ as unnormalised pairs (sine, cosine): the direction of the
    // point gives β; per pass tan φ = (z + e'²·b·sin³β)/(p − e²·a·cos³β)
    // and tan β = (b/a)·tan φ, so that a pass takes one root and one
    // division.
    Lanes sin_beta = a * z;
    Lanes cos_beta = b * p;
    Lanes sin_phi_u = lanes_of(0.0);
    Lanes cos_phi_u = lanes_of(1.0);
    for (int pass = 0; pass < passes; ++pass) {
        const Lanes scale = 1.0 / lane_sqrt(sin_beta * sin_beta + cos_beta * cos_beta);
        const Lanes s = sin_beta * scale;
        const Lanes c = cos_beta * scale;
        sin_phi_u = z + ep2 * b * (s * s * s);
        cos_phi_u = p - e2 * a * (c * c * c);
        sin_beta = b * sin_phi_u;
        cos_beta = a * cos_phi_u;
    }
    const Lanes scale = 1.0 / lane_sqrt(sin_phi_u * sin_phi_u + cos_phi_u * cos_phi_u);
    const Lanes sin_p = sin_phi_u * scale;
    const Lanes cos_p = cos_phi_u * scale;
    if (angles) {
        *phi = lane_atan(sin_phi_u / cos_phi_u);
        *lambda = lane_asin(y / p);  // geocentric_longitude
    }
    // h = p·cos φ + z·sin φ − a·√(1 − e²·sin²φ), the distance along the normal.
    *h = p * cos_p + z * sin_p - a * lane_sqrt(1.0 - e2 * sin_p * sin_p);
    *sin_phi = sin_p;
    *cos_phi = cos_p;
    const Lanes inverse_p = 1.0 / p;
    *sin_lambda = y * inverse_p;
    *cos_lambda = lane_fabs(x) * inverse_p;
}

}  // namespace

void bowring_block(int passes, bool angles, double a, double b, int count, const double *xyz,
                   double *plh, GeographicSines *sines, std::int32_t *codes) {
    for (int first = 0; first < count; first += kLanes) {
        const int n = count - first < kLanes ? count - first : kLanes;
        const double *point = xyz + 3 * first;
        // Lanes beyond n repeat the first point.
        Lanes x = lanes_of(point[0]);
        Lanes y = lanes_of(point[1]);
        Lanes z = lanes_of(point[2]);
        for (int k = 1; k < n; ++k) {
            x[k] = point[3 * k];
            y[k] = point[3 * k + 1];
            z[k] = point[3 * k + 2];
        }
        Lanes phi = lanes_of(std::nan(""));
        Lanes lambda = phi;
        Lanes h;
        Lanes sin_phi;
        Lanes cos_phi;
        Lanes sin_lambda;
        Lanes cos_lambda;
        LaneMask served;
        bowring_lanes(passes, angles, a, b, x, y, z, &phi, &lambda, &h, &sin_phi, &cos_phi,
                      &sin_lambda, &cos_lambda, &served);
        for (int k = 0; k < n; ++k) {
            double *out = plh + 3 * (first + k);
            GeographicSines &s = sines[first + k];
            codes[first + k] = 0;
            if (!served[k]) {
                // Near the polar axis, where the formula's denominator may
                // vanish, and for points that are not finite: the iteration.
                codes[first + k] = geocentric_to_geographic(a, b, x[k], y[k], z[k], out);
                if (codes[first + k] != 0) continue;
                s.sin_phi = std::sin(out[0]);
                s.cos_phi = std::cos(out[0]);
                s.sin_lambda = std::sin(out[1]);
                s.cos_lambda = std::cos(out[1]);
                continue;
            }
            out[0] = phi[k];
            out[1] = lambda[k];
            out[2] = h[k];
            s = {sin_phi[k], cos_phi[k], sin_lambda[k], cos_lambda[k]};
        }
    }
}

}  // namespace LAGETRANS_LANE_TARGET
