// Four points side by side: the value type of the fast kernels' stages.
//
// A Lanes value holds one quantity of four points, and its arithmetic is
// the processor's vector arithmetic (GCC's and clang's vector extension):
// each lane is computed by exactly the operations a single double would
// see, rounded the same way, so a point's result does not depend on the
// points beside it. Branches become masks: both sides are computed and
// each lane takes its own (select). The functions of the maths library
// run lane by lane (lane_math.h).
#ifndef LAGETRANS_PROJECTION_LANES_H
#define LAGETRANS_PROJECTION_LANES_H

#include <cstdint>
#include <cstring>

constexpr int kLanes = 4;

typedef double Lanes __attribute__((vector_size(32)));
typedef std::int64_t LaneMask __attribute__((vector_size(32)));

// Internal linkage: the kernels are compiled once for each instruction set
// (lane_target.h), and each compilation must keep its own copies of these
// functions rather than share one with another.
namespace {

inline Lanes lanes_of(double value) { return Lanes{value, value, value, value}; }

// value as a Real like like (double or Lanes), for code written for both.
inline double real_like(double value, double) { return value; }
inline Lanes real_like(double value, Lanes) { return lanes_of(value); }

// The lanes from count (1 … kLanes) values; the lanes beyond count repeat
// the first value, a point that the kernel can compute.
inline Lanes load_lanes(const double *values, int count) {
    Lanes lanes = lanes_of(values[0]);
    if (count >= kLanes) {
        std::memcpy(&lanes, values, sizeof lanes);
    } else {
        for (int k = 1; k < count; ++k) lanes[k] = values[k];
    }
    return lanes;
}

inline void store_lanes(Lanes lanes, double *values, int count) {
    if (count >= kLanes) {
        std::memcpy(values, &lanes, sizeof lanes);
    } else {
        for (int k = 0; k < count; ++k) values[k] = lanes[k];
    }
}

// mask ? a : b, lane by lane.
inline Lanes select(LaneMask mask, Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>((mask & reinterpret_cast<LaneMask>(a)) |
                                   (~mask & reinterpret_cast<LaneMask>(b)));
}

inline Lanes lane_fabs(Lanes x) {
    const LaneMask no_sign = LaneMask{} + INT64_MAX;
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(x) & no_sign);
}

// |magnitude| with the sign of sign.
inline Lanes lane_copysign(Lanes magnitude, Lanes sign) {
    const LaneMask sign_bit = LaneMask{} + INT64_MIN;
    return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(magnitude) & ~sign_bit) |
                                   (reinterpret_cast<LaneMask>(sign) & sign_bit));
}

// True (all bits set) in the lanes that hold finite numbers.
inline LaneMask lane_finite(Lanes x) { return (x - x) == lanes_of(0.0); }

inline bool any_lane(LaneMask mask) {
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

}  // namespace

#endif
