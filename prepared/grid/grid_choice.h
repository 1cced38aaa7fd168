// Which grids a pair of systems uses: those that "grids.txt" lists for it,
// or those the caller gives, or none.
#ifndef LAGETRANS_PREPARED_GRID_GRID_CHOICE_H
#define LAGETRANS_PREPARED_GRID_GRID_CHOICE_H

#include <cstdint>

#include "grid_shift.h"
#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"

namespace lagetrans::detail {

// The grids of (source, target) under options, in the order they are
// tried. Throws GridError for a grid that cannot be used or a faulty
// "grids.txt" (when options take the grids from it). A grid given in
// options shifts from the source's datum to the target's, unless its
// ellipsoids say that it runs the other way: its source ellipsoid is the
// target system's and its target ellipsoid the source system's (semi-axes
// from the two records), and not also the other way round.
PairGrids choose_grids(const LoadedDirectory &directory, std::int32_t source,
                       std::int32_t target, const double *source_record,
                       const double *target_record, const TransformationOptions &options);

// The public account of the chosen grids.
DatumStep datum_step_of(const PairGrids &grids);

}  // namespace lagetrans::detail

#endif
