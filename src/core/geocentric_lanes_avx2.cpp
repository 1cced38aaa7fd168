// geocentric_lanes.cpp for processors with AVX2 and FMA (lane_target.h);
// the build compiles this file with those instructions, or leaves it out.
#define LAGETRANS_LANE_TARGET lanes_avx2
#include "geocentric_lanes.cpp"
