#include "grid_shift.h"

#include "lagetrans/prepared.hpp"

namespace lagetrans::detail {

static_assert(kDatumGridFallback == kGridFallback, "the pipeline's mark is the public one");

namespace {

// Seconds of arc per radian.
constexpr double kSecondsPerRadian = 648000 / 3.14159265358979323846;
// A pass of the inverse that moves the point by less than this (radians,
// as the root of the sum of squares) ends the iteration.
constexpr double kInverseTolerance = 1e-12;
constexpr int kInversePasses = 10;

// The shift at (phi, lambda) in radians, east-positive.
bool shift_radians(const Ntv2Grid &grid, double phi, double lambda, double *d_phi,
                   double *d_lambda) noexcept {
    double lat_shift = 0;
    double lon_shift_west = 0;
    if (!grid.shift_at(phi * kSecondsPerRadian, -lambda * kSecondsPerRadian, &lat_shift,
                       &lon_shift_west)) {
        return false;
    }
    *d_phi = lat_shift / kSecondsPerRadian;
    *d_lambda = -lon_shift_west / kSecondsPerRadian;
    return true;
}

std::int32_t shift_by_grids(const void *grids, double phi, double lambda, double *phi_out,
                            double *lambda_out) {
    const PairGrids &pair = *static_cast<const PairGrids *>(grids);
    for (const GridUse &use : pair.uses) {
        const GridOutcome outcome =
            use.inverse ? shift_inverse(*use.grid, phi, lambda, phi_out, lambda_out)
                        : shift_forward(*use.grid, phi, lambda, phi_out, lambda_out);
        if (outcome == GridOutcome::shifted) return 0;
        // A point inside a grid whose inverse does not settle fails: the
        // next grid would be a quiet choice of another shift.
        if (outcome == GridOutcome::no_convergence) return kGridNoConvergence;
    }
    return pair.fallback ? kDatumGridFallback : kOutsideGrids;
}

}  // namespace

GridOutcome shift_forward(const Ntv2Grid &grid, double phi, double lambda, double *phi_out,
                          double *lambda_out) noexcept {
    double d_phi = 0;
    double d_lambda = 0;
    if (!shift_radians(grid, phi, lambda, &d_phi, &d_lambda)) return GridOutcome::outside;
    *phi_out = phi + d_phi;
    *lambda_out = lambda + d_lambda;
    return GridOutcome::shifted;
}

GridOutcome shift_inverse(const Ntv2Grid &grid, double phi, double lambda, double *phi_out,
                          double *lambda_out) noexcept {
    double d_phi = 0;
    double d_lambda = 0;
    if (!shift_radians(grid, phi, lambda, &d_phi, &d_lambda)) return GridOutcome::outside;
    double p_phi = phi - d_phi;
    double p_lambda = lambda - d_lambda;
    for (int pass = 0; pass < kInversePasses; ++pass) {
        if (!shift_radians(grid, p_phi, p_lambda, &d_phi, &d_lambda)) {
            return GridOutcome::outside;
        }
        // How far forward(p) misses the point. A p that misses by less than
        // the tolerance is the result: its forward shift is the one checked,
        // also where sub-grids that disagree meet and the next step would
        // cross into another shift.
        const double miss_phi = p_phi + d_phi - phi;
        const double miss_lambda = p_lambda + d_lambda - lambda;
        if (miss_phi * miss_phi + miss_lambda * miss_lambda <
            kInverseTolerance * kInverseTolerance) {
            *phi_out = p_phi;
            *lambda_out = p_lambda;
            return GridOutcome::shifted;
        }
        p_phi -= miss_phi;
        p_lambda -= miss_lambda;
    }
    return GridOutcome::no_convergence;
}

DatumGridAccess datum_grid_access(const PairGrids *grids) {
    return DatumGridAccess{shift_by_grids, grids};
}

}  // namespace lagetrans::detail
