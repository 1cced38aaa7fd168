/*
 * Picks the grids for a pair of systems and gives the public account of them. choose_grids takes
 * them from the caller's options or else from the list loaded with the directory, and settles for
 * each whether it is applied forward or inverse. datum_step_of turns that choice into plain data,
 * which describe puts into words. The order of the grids is kept throughout, as it is the order in
 * which they are tried.
 */
#include "grid_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lagetrans.h"

namespace lagetrans::detail {

namespace {

bool lists(const std::vector<std::int32_t> &side, std::int32_t lagestatus) {
    return std::find(side.begin(), side.end(), lagestatus) != side.end();
}

// Semi-axes that agree to a centimetre (files round them).
bool same_axes(double a, double b, const double *record) {
    // The tolerance is 0.01 m on each axis: 6377397.16 in a file matches 6377397.155 in a record,
    // being 0.005 off.
    return std::fabs(a - record[LAGETRANS_SEMI_MAJOR]) < 0.01 &&
           std::fabs(b - record[LAGETRANS_SEMI_MINOR]) < 0.01;
}

bool runs_backward(const Ntv2Grid &grid, const double *source_record,
                   const double *target_record) {
    const bool backward = same_axes(grid.major_from, grid.minor_from, target_record) &&
                          same_axes(grid.major_to, grid.minor_to, source_record);
    const bool forward = same_axes(grid.major_from, grid.minor_from, source_record) &&
                         same_axes(grid.major_to, grid.minor_to, target_record);
    // When both systems have the same ellipsoid, both directions match or neither does. The axes
    // then decide nothing and the grid counts as forward.
    return backward && !forward;
}

// Encloses the top-level sub-grids in one box; the nested ones are not looked at. Where top-level
// grids lie apart, the box also covers the gap between them.
GridExtent extent_of(const Ntv2Grid &grid) {
    GridExtent extent;
    bool first = true;
    for (std::size_t top : grid.top_level) {
        const Ntv2SubGrid &sub = grid.subgrids[top];
        // Seconds to degrees; longitudes from positive west to positive east.
        const double south = sub.south / 3600;
        const double north = sub.north / 3600;
        // The sign change turns 10 degrees east, stored as -36000 seconds, into 10.
        const double west = -sub.west / 3600;
        const double east = -sub.east / 3600;
        extent.south = first ? south : std::min(extent.south, south);
        extent.north = first ? north : std::max(extent.north, north);
        extent.west = first ? west : std::min(extent.west, west);
        extent.east = first ? east : std::max(extent.east, east);
        first = false;
    }
    return extent;
}

}  // namespace

PairGrids choose_grids(const LoadedDirectory &directory, std::int32_t source,
                       std::int32_t target, const double *source_record,
                       const double *target_record, const TransformationOptions &options) {
    PairGrids chosen;
    chosen.fallback = options.grid_fallback;
    // A list in the options replaces "grids.txt" altogether, even an empty one, which leaves the
    // pair without grids.
    if (options.grids) {
        for (const std::string &path : *options.grids) {
            std::shared_ptr<const Ntv2Grid> grid = load_grid_file(path);
            const bool inverse = runs_backward(*grid, source_record, target_record);
            chosen.uses.push_back(GridUse{std::move(grid), path, inverse});
        }
        return chosen;
    }
    const GridList &list = directory.grid_list;
    // A faulty list fails every pair that relies on it, because a skipped line might have been the
    // one for this pair.
    if (!list.problem.empty()) throw GridError(list.path, list.problem);
    for (const GridListLine &line : list.lines) {
        const bool forward = lists(line.sources, source) && lists(line.targets, target);
        const bool inverse = lists(line.sources, target) && lists(line.targets, source);
        if (!forward && !inverse) continue;
        const LoadedGrid &loaded = directory.grids.at(line.path);
        // A listed grid that did not load matters only now, when a pair needs it; other pairs are
        // not disturbed.
        if (!loaded.grid) throw GridError(line.path, loaded.problem);
        // A line that fits both ways is used forward. Inverse is left for the case where only the
        // swapped pair matches.
        chosen.uses.push_back(GridUse{loaded.grid, line.path, !forward});
    }
    return chosen;
}

DatumStep datum_step_of(const PairGrids &grids) {
    DatumStep step;
    // Without grids there is nothing to fall back from, so the flag is cleared whatever the
    // options say.
    step.grid_fallback = grids.fallback && !grids.uses.empty();
    for (const GridUse &use : grids.uses) {
        DatumGrid grid;
        grid.path = use.path;
        grid.inverse = use.inverse;
        grid.source_datum = use.grid->source_datum;
        grid.target_datum = use.grid->target_datum;
        grid.subgrids = use.grid->subgrids.size();
        grid.extent = extent_of(*use.grid);
        step.grids.push_back(grid);
    }
    return step;
}

}  // namespace lagetrans::detail

namespace lagetrans {

namespace {

// The sign becomes a letter: -7.5 with 'E' and 'W' gives "7.5000 W", and zero takes the positive
// letter.
std::string degrees(double value, char positive, char negative) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f %c", std::fabs(value), value < 0 ? negative : positive);
    return text;
}

}  // namespace

std::string describe(const DatumStep &step) {
    if (step.grids.empty()) return "seven parameters (datum lines of the definition files)";
    std::string text;
    for (std::size_t i = 0; i < step.grids.size(); ++i) {
        const DatumGrid &grid = step.grids[i];
        if (i > 0) text += "\n";
        text += "grid " + grid.path + " (" + grid.source_datum + " -> " + grid.target_datum +
                "), " + (grid.inverse ? "inverse" : "forward") + ", " +
                std::to_string(grid.subgrids) + (grid.subgrids == 1 ? " sub-grid" : " sub-grids") +
                ", " + degrees(grid.extent.south, 'N', 'S') + " to " +
                degrees(grid.extent.north, 'N', 'S') + ", " + degrees(grid.extent.west, 'E', 'W') +
                " to " + degrees(grid.extent.east, 'E', 'W');
    }
    // The last line tells what becomes of a point that no grid covers, and is written once for all
    // grids.
    text += step.grid_fallback ? "\noutside every grid: seven parameters, marked (code 2000 + c)"
                               : "\noutside every grid: code 801";
    return text;
}

}  // namespace lagetrans
