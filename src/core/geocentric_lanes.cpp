// Geographic to geocentric coordinates and the similarity after them for
// four points at a time (geocentric_terms.h). This file is compiled once
// for each lane target (projection/lane_target.h).
#include "core/geocentric_lanes.h"

#include "core/geocentric_terms.h"
#include "projection/lane_target.h"
#include "projection/point_block.h"

namespace LAGETRANS_LANE_TARGET {

namespace {

// Groups of four points in a block (projection/point_block.h).
constexpr int kGroups = (kPointBlock + kLanes - 1) / kLanes;

}  // namespace

void geocentric_block(double a, double b, int count, const GeographicSines *sines,
                      const double *h, const PreparedSimilarity *similarity, double *xyz,
                      double *shifted) {
    for (int start = 0; start < count; start += kPointBlock) {
        const int in_block = count - start < kPointBlock ? count - start : kPointBlock;
        const int groups = (in_block + kLanes - 1) / kLanes;
        // Lanes beyond the block's points repeat its first point.
        const GeographicSines &s0 = sines[start];
        Lanes sin_phi[kGroups];
        Lanes cos_phi[kGroups];
        Lanes sin_lambda[kGroups];
        Lanes cos_lambda[kGroups];
        Lanes height[kGroups];
        for (int g = 0; g < groups; ++g) {
            sin_phi[g] = lanes_of(s0.sin_phi);
            cos_phi[g] = lanes_of(s0.cos_phi);
            sin_lambda[g] = lanes_of(s0.sin_lambda);
            cos_lambda[g] = lanes_of(s0.cos_lambda);
            height[g] = lanes_of(h[start]);
        }
        for (int i = 0; i < in_block; ++i) {
            const GeographicSines &s = sines[start + i];
            sin_phi[i / kLanes][i % kLanes] = s.sin_phi;
            cos_phi[i / kLanes][i % kLanes] = s.cos_phi;
            sin_lambda[i / kLanes][i % kLanes] = s.sin_lambda;
            cos_lambda[i / kLanes][i % kLanes] = s.cos_lambda;
            height[i / kLanes][i % kLanes] = h[start + i];
        }
        // Group by group in one loop: the groups' chains are independent
        // and overlap in the processor.
        Lanes p[kGroups][3];
        Lanes moved[kGroups][3];
        for (int g = 0; g < groups; ++g) {
            geocentric_of(a, b, sin_phi[g], cos_phi[g], sin_lambda[g], cos_lambda[g], height[g],
                          p[g]);
            if (similarity != nullptr) similarity_of(*similarity, p[g], moved[g]);
        }
        for (int i = 0; i < in_block; ++i) {
            for (int c = 0; c < 3; ++c) xyz[3 * (start + i) + c] = p[i / kLanes][c][i % kLanes];
        }
        if (similarity == nullptr) continue;
        for (int i = 0; i < in_block; ++i) {
            for (int c = 0; c < 3; ++c) {
                shifted[3 * (start + i) + c] = moved[i / kLanes][c][i % kLanes];
            }
        }
    }
}

}  // namespace LAGETRANS_LANE_TARGET
