/*
 * Asks the processor at run time which compiled kernels it can execute.
 */
#include "projection/lane_target.h"

LaneTarget lane_target() {
#if defined(LAGETRANS_AVX2_LANES) && (defined(__GNUC__) || defined(__clang__))
    // Both are tested because AVX2 support does not imply FMA.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return kAvx2Lanes;
#endif
    return kBaselineLanes;
}
