// Bowring's formula for four points at a time (geocentric_fixed_steps.h for
// the method, projection/lanes.h for the lanes). This file is compiled once
// for each lane target (projection/lane_target.h).
#include "core/bowring_lanes.h"

#include <cmath>

#include "projection/lane_math.h"
#include "projection/lane_target.h"
#include "projection/point_block.h"

namespace LAGETRANS_LANE_TARGET {

namespace {

// Groups of four points in a block (projection/point_block.h).
constexpr int kGroups = (kPointBlock + kLanes - 1) / kLanes;

// The formula for groups of four points, step by step over all groups, so
// that the groups' chains of roots and divisions overlap in the processor
// (each group's lanes see the operations of one point alone): the lanes of
// plh and sines; served false in the lanes that the formula does not
// serve.
void bowring_groups(int groups, int passes, bool angles, double a, double b, const Lanes *x,
                    const Lanes *y, const Lanes *z, Lanes *phi, Lanes *lambda, Lanes *h,
                    Lanes *sin_phi, Lanes *cos_phi, Lanes *sin_lambda, Lanes *cos_lambda,
                    LaneMask *served) {
    const double e2 = ((a - b) * (a + b)) / (a * a);   // e²
    const double ep2 = ((a - b) * (a + b)) / (b * b);  // e'²
    Lanes p[kGroups];  // distance from the polar axis
    // β and φ as unnormalised pairs (sine, cosine): the direction of the
    // point gives β; per pass tan φ = (z + e'²·b·sin³β)/(p − e²·a·cos³β)
    // and tan β = (b/a)·tan φ, so that a pass takes one root and one
    // division.
    Lanes sin_beta[kGroups];
    Lanes cos_beta[kGroups];
    Lanes sin_phi_u[kGroups];
    Lanes cos_phi_u[kGroups];
    for (int g = 0; g < groups; ++g) {
        p[g] = lane_sqrt(x[g] * x[g] + y[g] * y[g]);
        served[g] = (p[g] > lanes_of(e2 * a)) & lane_finite(p[g] + z[g]);
        sin_beta[g] = a * z[g];
        cos_beta[g] = b * p[g];
        sin_phi_u[g] = lanes_of(0.0);
        cos_phi_u[g] = lanes_of(1.0);
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int g = 0; g < groups; ++g) {
            const Lanes scale =
                1.0 / lane_sqrt(sin_beta[g] * sin_beta[g] + cos_beta[g] * cos_beta[g]);
            const Lanes s = sin_beta[g] * scale;
            const Lanes c = cos_beta[g] * scale;
            sin_phi_u[g] = z[g] + ep2 * b * (s * s * s);
            cos_phi_u[g] = p[g] - e2 * a * (c * c * c);
            sin_beta[g] = b * sin_phi_u[g];
            cos_beta[g] = a * cos_phi_u[g];
        }
    }
    for (int g = 0; g < groups; ++g) {
        const Lanes scale =
            1.0 / lane_sqrt(sin_phi_u[g] * sin_phi_u[g] + cos_phi_u[g] * cos_phi_u[g]);
        const Lanes sin_p = sin_phi_u[g] * scale;
        const Lanes cos_p = cos_phi_u[g] * scale;
        if (angles) {
            phi[g] = lane_atan(sin_phi_u[g] / cos_phi_u[g]);
            lambda[g] = lane_asin(y[g] / p[g]);  // geocentric_longitude
        }
        // h = p·cos φ + z·sin φ − a·√(1 − e²·sin²φ), the distance along the
        // normal.
        h[g] = p[g] * cos_p + z[g] * sin_p - a * lane_sqrt(1.0 - e2 * sin_p * sin_p);
        sin_phi[g] = sin_p;
        cos_phi[g] = cos_p;
        const Lanes inverse_p = 1.0 / p[g];
        sin_lambda[g] = y[g] * inverse_p;
        cos_lambda[g] = lane_fabs(x[g]) * inverse_p;
    }
}

}  // namespace

void bowring_block(int passes, bool angles, double a, double b, int count, const double *xyz,
                   double *plh, GeographicSines *sines, std::int32_t *codes) {
    for (int start = 0; start < count; start += kPointBlock) {
        const int in_block = count - start < kPointBlock ? count - start : kPointBlock;
        const int groups = (in_block + kLanes - 1) / kLanes;
        const double *block = xyz + 3 * start;
        // Lanes beyond the block's points repeat its first point.
        Lanes x[kGroups];
        Lanes y[kGroups];
        Lanes z[kGroups];
        for (int g = 0; g < groups; ++g) {
            x[g] = lanes_of(block[0]);
            y[g] = lanes_of(block[1]);
            z[g] = lanes_of(block[2]);
        }
        for (int i = 0; i < in_block; ++i) {
            x[i / kLanes][i % kLanes] = block[3 * i];
            y[i / kLanes][i % kLanes] = block[3 * i + 1];
            z[i / kLanes][i % kLanes] = block[3 * i + 2];
        }
        Lanes phi[kGroups];
        Lanes lambda[kGroups];
        Lanes h[kGroups];
        Lanes sin_phi[kGroups];
        Lanes cos_phi[kGroups];
        Lanes sin_lambda[kGroups];
        Lanes cos_lambda[kGroups];
        LaneMask served[kGroups];
        for (int g = 0; g < groups; ++g) {
            phi[g] = lanes_of(std::nan(""));
            lambda[g] = phi[g];
        }
        bowring_groups(groups, passes, angles, a, b, x, y, z, phi, lambda, h, sin_phi, cos_phi,
                       sin_lambda, cos_lambda, served);
        for (int i = 0; i < in_block; ++i) {
            const int g = i / kLanes;
            const int k = i % kLanes;
            double *out = plh + 3 * (start + i);
            GeographicSines &s = sines[start + i];
            std::int32_t &code = codes[start + i];
            code = 0;
            if (!served[g][k]) {
                // Near the polar axis, where the formula's denominator may
                // vanish, and for points that are not finite: the iteration.
                code = geocentric_to_geographic(a, b, x[g][k], y[g][k], z[g][k], out);
                if (code != 0) continue;
                s.sin_phi = std::sin(out[0]);
                s.cos_phi = std::cos(out[0]);
                s.sin_lambda = std::sin(out[1]);
                s.cos_lambda = std::cos(out[1]);
                continue;
            }
            out[0] = phi[g][k];
            out[1] = lambda[g][k];
            out[2] = h[g][k];
            s = {sin_phi[g][k], cos_phi[g][k], sin_lambda[g][k], cos_lambda[g][k]};
        }
    }
}

}  // namespace LAGETRANS_LANE_TARGET
