// The block loop of the fast inverse projections (Krüger's, Soldner's):
// groups of four points through a kernel of Lanes (lanes.h), the angles of
// every point stored, the sines of those that the kernel served.
#ifndef LAGETRANS_PROJECTION_INVERSE_LANE_BLOCKS_H
#define LAGETRANS_PROJECTION_INVERSE_LANE_BLOCKS_H

#include <cstdint>

#include "projection/lanes.h"
#include "projection/point_sines.h"

// Internal linkage: the kernels are compiled once for each instruction set
// (lane_target.h), and each compilation must keep its own copies of these
// functions rather than share one with another.
namespace {

// count points (y, x) to (phi, l), their sines and codes, four at a time by
// inverse_lanes(y, x, &phi, &l, &sin_phi, &cos_phi, &sin_l, &cos_l,
// lane_codes), which writes a code for each of the four lanes; the sines
// of a point whose code is not 0 are not written.
template <typename InverseLanes>
void inverse_block_by_lanes(int count, const double *y, const double *x, double *phi, double *l,
                            PointSines *sines, std::int32_t *codes, InverseLanes inverse_lanes) {
    for (int first = 0; first < count; first += kLanes) {
        const int n = count - first < kLanes ? count - first : kLanes;
        Lanes phi_lanes;
        Lanes l_lanes;
        Lanes sin_phi;
        Lanes cos_phi;
        Lanes sin_l;
        Lanes cos_l;
        std::int32_t lane_codes[kLanes];
        inverse_lanes(load_lanes(y + first, n), load_lanes(x + first, n), &phi_lanes, &l_lanes,
                      &sin_phi, &cos_phi, &sin_l, &cos_l, lane_codes);
        store_lanes(phi_lanes, phi + first, n);
        store_lanes(l_lanes, l + first, n);
        for (int k = 0; k < n; ++k) {
            codes[first + k] = lane_codes[k];
            if (lane_codes[k] != 0) continue;
            sines[first + k] = {sin_phi[k], cos_phi[k], sin_l[k], cos_l[k]};
        }
    }
}

}  // namespace

#endif
