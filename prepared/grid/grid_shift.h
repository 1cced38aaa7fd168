// The datum step of a pair of systems by grids: the grids that apply, each
// forward (from its source datum to its target datum) or inverse, tried in
// order per point, and whether a point outside all of them may keep the
// seven parameters' position.
#ifndef LAGETRANS_PREPARED_GRID_GRID_SHIFT_H
#define LAGETRANS_PREPARED_GRID_GRID_SHIFT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/datum_grid_access.h"
#include "ntv2_grid.h"

namespace lagetrans::detail {

// Outcome of one grid at one point.
enum class GridOutcome { shifted, outside, no_convergence };

// Forward: the grid's shift at (phi, lambda) (radians, east-positive)
// added. outside where no sub-grid holds the point.
GridOutcome shift_forward(const Ntv2Grid &grid, double phi, double lambda, double *phi_out,
                          double *lambda_out) noexcept;

// Inverse: the point p with forward(p) = (phi, lambda), by iteration from
// (phi, lambda) less the shift there, p <- p - (forward(p) - (phi, lambda)):
// at most 10 passes, until forward(p) misses by less than 1e-12 rad (the
// change the next pass would make), that p the result; the shift of every
// pass is taken in the finest sub-grid at its own p. outside where the
// point or a pass leaves the grid (the point then comes from beyond it).
GridOutcome shift_inverse(const Ntv2Grid &grid, double phi, double lambda, double *phi_out,
                          double *lambda_out) noexcept;

struct GridUse {
    std::shared_ptr<const Ntv2Grid> grid;
    std::string path;  // as named in grids.txt or given, resolved
    bool inverse = false;
};

struct PairGrids {
    std::vector<GridUse> uses;  // in the order they are tried
    bool fallback = false;      // outside all: seven parameters, marked
};

// The access through which the pipeline reaches grids (which must outlive
// it). Its results: 0; kDatumGridFallback; kOutsideGrids or
// kGridNoConvergence of prepared.hpp.
DatumGridAccess datum_grid_access(const PairGrids *grids);

}  // namespace lagetrans::detail

#endif
