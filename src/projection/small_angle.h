// Sines and cosines, circular and hyperbolic, of a small angle by their
// Taylor series, for the fast kernels: a series sum is added to an angle
// whose sine and cosine are at hand, and the addition theorems then give
// those of the sum without another call of the maths library.
#ifndef LAGETRANS_PROJECTION_SMALL_ANGLE_H
#define LAGETRANS_PROJECTION_SMALL_ANGLE_H

#include "projection/lanes.h"

// Internal linkage: the kernels are compiled once for each instruction set
// (lane_target.h), and each compilation must keep its own copies of these
// functions rather than share one with another.
namespace {

// The angles (radians) for which the series to the seventh power serve:
// the first term left out is below 1e-19 of the value.
constexpr double kSmallAngle = 0.02;

// The series' factors as products, not quotients: a division costs as
// much as several multiplications, and the rounding of the reciprocals is
// far below what the kernels need.
constexpr double kSixth = 1.0 / 6.0;
constexpr double kTwentieth = 1.0 / 20.0;
constexpr double kFortySecond = 1.0 / 42.0;
constexpr double kTwelfth = 1.0 / 12.0;
constexpr double kThirtieth = 1.0 / 30.0;

// sin s and cos s (sign −1) or sinh s and cosh s (sign +1) for
// |s| <= kSmallAngle; Real is double or Lanes (lanes.h).
template <typename Real>
inline void small_angle(Real s, double sign, Real *odd, Real *even) {
    const Real s2 = sign * s * s;
    *odd = s + s * (s2 * kSixth * (1.0 + s2 * kTwentieth * (1.0 + s2 * kFortySecond)));
    *even = 1.0 + s2 * 0.5 * (1.0 + s2 * kTwelfth * (1.0 + s2 * kThirtieth));
}

// sin and cos of x + s from sin_x, cos_x and a small s: true where s is
// within kSmallAngle, false (nothing written) otherwise.
inline bool rotate_by_small_angle(double sin_x, double cos_x, double s, double *sin_sum,
                                  double *cos_sum) {
    if (!(s <= kSmallAngle && s >= -kSmallAngle)) return false;
    double sin_s;
    double cos_s;
    small_angle(s, -1.0, &sin_s, &cos_s);
    *sin_sum = sin_x * cos_s + cos_x * sin_s;
    *cos_sum = cos_x * cos_s - sin_x * sin_s;
    return true;
}

// The same for four points: every lane is written, and the mask is true in
// the lanes whose s is within kSmallAngle; the others need their caller's
// sine and cosine.
inline LaneMask rotate_lanes_by_small_angle(Lanes sin_x, Lanes cos_x, Lanes s, Lanes *sin_sum,
                                            Lanes *cos_sum) {
    const LaneMask small = (s <= lanes_of(kSmallAngle)) & (s >= lanes_of(-kSmallAngle));
    Lanes sin_s;
    Lanes cos_s;
    small_angle(s, -1.0, &sin_s, &cos_s);
    *sin_sum = sin_x * cos_s + cos_x * sin_s;
    *cos_sum = cos_x * cos_s - sin_x * sin_s;
    return small;
}

}  // namespace

#endif
