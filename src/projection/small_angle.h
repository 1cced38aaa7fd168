// Sines and cosines, circular and hyperbolic, of a small angle by their
// Taylor series, for the fast kernels: a series sum is added to an angle
// whose sine and cosine are at hand, and the addition theorems then give
// those of the sum without another call of the maths library.
#ifndef LAGETRANS_PROJECTION_SMALL_ANGLE_H
#define LAGETRANS_PROJECTION_SMALL_ANGLE_H

// The angles (radians) for which the series to the seventh power serve:
// the first term left out is below 1e-19 of the value.
constexpr double kSmallAngle = 0.02;

struct SmallAngle {
    double sin;
    double cos;
    double sinh;
    double cosh;
};

// The four functions of s, |s| <= kSmallAngle.
inline void small_angle(double s, SmallAngle *out) {
    const double s2 = s * s;
    const double odd = s2 / 6.0 * (1.0 + s2 / 20.0 * (1.0 + s2 / 42.0));
    const double odd_alternating = s2 / 6.0 * (1.0 - s2 / 20.0 * (1.0 - s2 / 42.0));
    const double even = s2 / 2.0 * (1.0 + s2 / 12.0 * (1.0 + s2 / 30.0));
    const double even_alternating = s2 / 2.0 * (1.0 - s2 / 12.0 * (1.0 - s2 / 30.0));
    out->sin = s - s * odd_alternating;
    out->cos = 1.0 - even_alternating;
    out->sinh = s + s * odd;
    out->cosh = 1.0 + even;
}

// sin and cos of x + s from sin_x, cos_x and a small s: true where s is
// within kSmallAngle, false (nothing written) otherwise.
inline bool rotate_by_small_angle(double sin_x, double cos_x, double s, double *sin_sum,
                                  double *cos_sum) {
    if (!(s <= kSmallAngle && s >= -kSmallAngle)) return false;
    SmallAngle t;
    small_angle(s, &t);
    *sin_sum = sin_x * t.cos + cos_x * t.sin;
    *cos_sum = cos_x * t.cos - sin_x * t.sin;
    return true;
}

#endif
