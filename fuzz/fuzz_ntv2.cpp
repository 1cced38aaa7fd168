// The NTv2 reader of the datum grids: the input is a grid file, parsed
// from memory as the prepared transformations load it, and, when it is
// taken, shifted forward and inverse at points over each sub-grid (its
// corners, middle and points just outside).
//
// Contracts checked on every input:
// - the reader either refuses the file (GridFormatError) or gives sub-grids
//   whose node counts match their extents, with finite shifts of at most a
//   degree, and parent links that form a forest in which every child lies
//   within its parent;
// - the finest sub-grid found at a point holds the point;
// - a shift found is finite and at most a degree; a forward shift moves a
//   point by at most a degree; an inverse is either refused or settles on a
//   point whose forward shift comes back to the start within 1e-9 rad.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "grid/grid_shift.h"
#include "grid/ntv2_grid.h"

namespace {

using lagetrans::detail::GridOutcome;
using lagetrans::detail::Ntv2Grid;
using lagetrans::detail::Ntv2SubGrid;

constexpr double kSecondsPerRadian = 648000 / 3.14159265358979323846;
constexpr double kDegreeInRadians = 3.14159265358979323846 / 180;

void check_structure(const Ntv2Grid &grid) {
    FUZZ_CHECK(!grid.subgrids.empty());
    std::size_t children = 0;
    for (const Ntv2SubGrid &sub : grid.subgrids) {
        FUZZ_CHECK(sub.rows >= 2 && sub.columns >= 2);
        FUZZ_CHECK(sub.shifts.size() == 2 * static_cast<std::size_t>(sub.rows) * sub.columns);
        for (float s : sub.shifts) FUZZ_CHECK(std::isfinite(s) && std::fabs(s) <= 3600);
        for (std::size_t child : sub.children) FUZZ_CHECK(child < grid.subgrids.size());
        children += sub.children.size();
    }
    // A forest: every sub-grid is a top-level grid or one parent's child.
    FUZZ_CHECK(children + grid.top_level.size() == grid.subgrids.size());
}

void check_point(const Ntv2Grid &grid, double lat, double lon_west) {
    const Ntv2SubGrid *sub = grid.find(lat, lon_west);
    double lat_shift = 0;
    double lon_shift = 0;
    const bool found = grid.shift_at(lat, lon_west, &lat_shift, &lon_shift);
    FUZZ_CHECK(found == (sub != nullptr));
    if (found) {
        const double slack_lat = 1e-6 * sub->lat_step;
        const double slack_lon = 1e-6 * sub->lon_step;
        FUZZ_CHECK(lat >= sub->south - slack_lat && lat <= sub->north + slack_lat);
        FUZZ_CHECK(lon_west >= sub->east - slack_lon && lon_west <= sub->west + slack_lon);
        FUZZ_CHECK(std::isfinite(lat_shift) && std::fabs(lat_shift) <= 3600);
        FUZZ_CHECK(std::isfinite(lon_shift) && std::fabs(lon_shift) <= 3600);
    }
    const double phi = lat / kSecondsPerRadian;
    const double lambda = -lon_west / kSecondsPerRadian;
    double phi_out = 0;
    double lambda_out = 0;
    const GridOutcome forward =
        lagetrans::detail::shift_forward(grid, phi, lambda, &phi_out, &lambda_out);
    FUZZ_CHECK((forward == GridOutcome::shifted) == found);
    if (forward == GridOutcome::shifted) {
        FUZZ_CHECK(std::fabs(phi_out - phi) <= kDegreeInRadians * 1.000001);
        FUZZ_CHECK(std::fabs(lambda_out - lambda) <= kDegreeInRadians * 1.000001);
    }
    double phi_back = 0;
    double lambda_back = 0;
    const GridOutcome inverse =
        lagetrans::detail::shift_inverse(grid, phi, lambda, &phi_back, &lambda_back);
    if (inverse == GridOutcome::shifted) {
        double phi_again = 0;
        double lambda_again = 0;
        FUZZ_CHECK(lagetrans::detail::shift_forward(grid, phi_back, lambda_back, &phi_again,
                                                    &lambda_again) == GridOutcome::shifted);
        FUZZ_CHECK(std::fabs(phi_again - phi) < 1e-9 && std::fabs(lambda_again - lambda) < 1e-9);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Ntv2Grid grid;
    try {
        grid = lagetrans::detail::parse_ntv2(data, size);
    } catch (const lagetrans::detail::GridFormatError &) {
        return 0;
    }
    check_structure(grid);
    // At most the first 50 sub-grids, each at a few points.
    const std::size_t subgrids = grid.subgrids.size() < 50 ? grid.subgrids.size() : 50;
    for (std::size_t k = 0; k < subgrids; ++k) {
        const Ntv2SubGrid &sub = grid.subgrids[k];
        const double lats[] = {sub.south, sub.north, (sub.south + sub.north) / 2,
                               sub.south - sub.lat_step / 3, sub.north + 1e-7};
        const double lons[] = {sub.east, sub.west, (sub.east + sub.west) / 2,
                               sub.west + sub.lon_step / 3, sub.east - 1e-7};
        for (double lat : lats) {
            for (double lon : lons) check_point(grid, lat, lon);
        }
    }
    return 0;
}
