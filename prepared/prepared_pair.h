// What a Transformation holds: both systems as read in their roles, the
// height flags that trans_dll would choose, the loaded directory whose
// height model the points use, and the datum grids of the pair.
#ifndef LAGETRANS_PREPARED_PREPARED_PAIR_H
#define LAGETRANS_PREPARED_PREPARED_PAIR_H

#include <memory>

#include "core/datum_grid_access.h"
#include "core/height_model_access.h"
#include "core/transformation.h"
#include "grid/grid_shift.h"
#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"
#include "source_fit.h"

namespace lagetrans::detail {

struct PreparedPair {
    std::shared_ptr<const LoadedDirectory> directory;
    System source;
    System target;
    DefinitionRead source_read;  // the source's file in the source role
    DefinitionRead target_read;  // the target's file in the target role
    HeightMode mode = HeightMode::ellipsoidal;
    Evaluation evaluation = Evaluation::reference;
    std::int32_t source_height_flag = 0;
    std::int32_t target_height_flag = 0;
    PairSetup setup{};
    HeightModelAccess model{};
    SourceLimits source_limits{};
    // The grids of the pair; the access points into grids and is passed to
    // the pipeline only when a grid applies.
    PairGrids grids;
    DatumGridAccess grid_access{};
    DatumStep datum_step;

    // trans_dll's result for one point; with NanHeight::missing, a NaN
    // height as that rule says (prepared.hpp).
    std::int32_t transform(const double *in, double *out,
                           NanHeight nan_height = NanHeight::as_given) const noexcept;

    // transform for count points (three values in, four out and a code
    // each), in blocks of the pipeline: the same results. Without
    // normal_height, a batch whose input heights need no model (ellipsoidal
    // heights, a geocentric source) asks the height model nothing that only
    // the normal height needs: out[3] is NaN, and a code
    // from 1000 on, which concerns only the normal height then, becomes 0
    // (the mark of the seven parameters' position stays). The position and
    // the ellipsoidal height are the same to the last bit.
    void transform_block(std::size_t count, const double *in, double *out, std::int32_t *codes,
                         NanHeight nan_height, bool normal_height = true) const noexcept;

private:
    // The pipeline for one point or a block, with these height flags and
    // this access to the height model; codes as trans_dll gives them.
    std::int32_t run(const double *in, double *out, std::int32_t source_flag,
                     std::int32_t target_flag, const HeightModelAccess *access) const noexcept;
    void run_block(int count, const double *in, double *out, std::int32_t *codes,
                   std::int32_t source_flag, std::int32_t target_flag,
                   const HeightModelAccess *access) const noexcept;
    // The result of a point whose height is missing from its run at height
    // 0 with no height steps: no heights out, the code of the position.
    std::int32_t finish_missing_height(std::int32_t code, double *out) const noexcept;
};

}  // namespace lagetrans::detail

#endif
