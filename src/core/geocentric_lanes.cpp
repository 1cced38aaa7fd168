// Geographic to geocentric coordinates and the similarity after them for
// four points at a time (geocentric_terms.h). This file is compiled once
// for each lane target (projection/lane_target.h).
#include "core/geocentric_lanes.h"

#include "core/geocentric_terms.h"
#include "projection/lane_target.h"

namespace LAGETRANS_LANE_TARGET {

void geocentric_block(double a, double b, int count, const GeographicSines *sines,
                      const double *h, const PreparedSimilarity *similarity, double *xyz,
                      double *shifted) {
    for (int first = 0; first < count; first += kLanes) {
        const int n = count - first < kLanes ? count - first : kLanes;
        // Lanes beyond n repeat the first point.
        const GeographicSines &s0 = sines[first];
        Lanes sin_phi = lanes_of(s0.sin_phi);
        Lanes cos_phi = lanes_of(s0.cos_phi);
        Lanes sin_lambda = lanes_of(s0.sin_lambda);
        Lanes cos_lambda = lanes_of(s0.cos_lambda);
        for (int k = 1; k < n; ++k) {
            const GeographicSines &s = sines[first + k];
            sin_phi[k] = s.sin_phi;
            cos_phi[k] = s.cos_phi;
            sin_lambda[k] = s.sin_lambda;
            cos_lambda[k] = s.cos_lambda;
        }
        Lanes p[3];
        geocentric_of(a, b, sin_phi, cos_phi, sin_lambda, cos_lambda, load_lanes(h + first, n),
                      p);
        for (int k = 0; k < n; ++k) {
            for (int c = 0; c < 3; ++c) xyz[3 * (first + k) + c] = p[c][k];
        }
        if (similarity == nullptr) continue;
        Lanes moved[3];
        similarity_of(*similarity, p, moved);
        for (int k = 0; k < n; ++k) {
            for (int c = 0; c < 3; ++c) shifted[3 * (first + k) + c] = moved[c][k];
        }
    }
}

}  // namespace LAGETRANS_LANE_TARGET
