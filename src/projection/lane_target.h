// Which compilation of the fast kernels' lanes runs (lanes.h).
//
// The kernels that work on Lanes are compiled twice: for every x86-64
// processor (two doubles per vector instruction, the maths library lane by
// lane) and, where the build can, for processors with AVX2 and FMA (four
// per instruction, and SLEEF's vector functions where the build found
// SLEEF). Each kernel asks for the target at every block: the answer
// depends on the processor alone, so that all points of a run, alone or in
// blocks, on any thread, take the same compilation and give the same bits.
#ifndef LAGETRANS_PROJECTION_LANE_TARGET_H
#define LAGETRANS_PROJECTION_LANE_TARGET_H

// The namespace of the compilation being built: lanes_baseline unless the
// build compiles a file for another target.
#ifndef LAGETRANS_LANE_TARGET
#define LAGETRANS_LANE_TARGET lanes_baseline
#endif

enum LaneTarget { kBaselineLanes, kAvx2Lanes };

// kAvx2Lanes where the build holds that compilation and the processor runs
// it; kBaselineLanes otherwise.
LaneTarget lane_target();

// function(...) of the compilation that lane_target() names, for the
// functions that each compilation declares in its namespace.
#if defined(LAGETRANS_AVX2_LANES)
#define LAGETRANS_LANES_CALL(function, ...)                           \
    (lane_target() == kAvx2Lanes ? lanes_avx2::function(__VA_ARGS__) \
                                 : lanes_baseline::function(__VA_ARGS__))
#else
#define LAGETRANS_LANES_CALL(function, ...) lanes_baseline::function(__VA_ARGS__)
#endif

#endif
