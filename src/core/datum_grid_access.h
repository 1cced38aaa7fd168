// How the transformation reaches a datum shift by grids (NTv2 and the like).
//
// Beside the seven-parameter steps a pair of systems may shift its position
// by grids: the source's geographic coordinates go through the grids to the
// target datum's geographic coordinates, which then take the target's
// projection and plane reductions. Heights stay as the seven-parameter
// steps compute them, since such grids are horizontal only. The pipeline
// does not know the grids: a caller that holds them passes this access, as
// it passes the height model's; without it the pipeline is the seven
// parameters' alone, to the last bit.
#ifndef LAGETRANS_CORE_DATUM_GRID_ACCESS_H
#define LAGETRANS_CORE_DATUM_GRID_ACCESS_H

#include <cstdint>

// The result by which shift says that no grid covers the point and that
// the point is to keep its seven-parameter position. The pipeline then
// gives its result plus this value, so that such a point stays marked.
constexpr std::int32_t kDatumGridFallback = 2000;

struct DatumGridAccess {
    // Shifts geographic coordinates (phi, lambda, radians) of the source
    // datum to the target datum (*phi_out, *lambda_out). Result 0;
    // kDatumGridFallback; or a failure code of 1 to 999, with which the
    // point fails.
    std::int32_t (*shift)(const void *grids, double phi, double lambda, double *phi_out,
                          double *lambda_out);
    // What shift reads: the caller's grids.
    const void *grids;
};

#endif
