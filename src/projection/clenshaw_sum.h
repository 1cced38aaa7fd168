// Clenshaw's recurrence for the trigonometric series of the fast kernels:
// sums Σ_(j=1…N) c_j·sin(2jx) from sin 2x and cos 2x alone, so that a
// series of any length costs two multiplications and additions per term and
// no further sine, for real and for complex arguments. Real is double or
// Lanes (lanes.h): the same operations for one point or four.
#ifndef LAGETRANS_PROJECTION_CLENSHAW_SUM_H
#define LAGETRANS_PROJECTION_CLENSHAW_SUM_H

#include "projection/lanes.h"

// Internal linkage: the kernels are compiled once for each instruction set
// (lane_target.h), and each compilation must keep its own copies of these
// functions rather than share one with another.
namespace {

// Σ_(j=1…count) c[j−1]·sin(2jx) for sin 2x and cos 2x. The recurrence
// b_j = c_j + 2·cos 2x·b_(j+1) − b_(j+2) runs from the highest term down,
// the small terms first; the sum is sin 2x·b_1.
template <typename Coefficient, typename Real>
inline Real clenshaw_sine_sum(const Coefficient *c, int count, Real sin_2x, Real cos_2x) {
    const Real two_cos = 2.0 * cos_2x;
    Real b1 = Real{};
    Real b2 = Real{};
    for (int j = count - 1; j >= 0; --j) {
        const Real b0 = c[j] + two_cos * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return sin_2x * b1;
}

// The same at the complex argument ζ = ξ + i·η, given sin 2ζ and cos 2ζ by
// their real and imaginary parts: sum_r + i·sum_i = Σ c_j·sin(2jζ).
template <typename Real>
inline void clenshaw_complex_sine_sum(const double *c, int count, Real sin_r, Real sin_i,
                                      Real cos_r, Real cos_i, Real *sum_r, Real *sum_i) {
    const Real two_cos_r = 2.0 * cos_r;
    const Real two_cos_i = 2.0 * cos_i;
    Real b1_r = Real{};
    Real b1_i = Real{};
    Real b2_r = Real{};
    Real b2_i = Real{};
    for (int j = count - 1; j >= 0; --j) {
        const Real b0_r = c[j] + (two_cos_r * b1_r - two_cos_i * b1_i) - b2_r;
        const Real b0_i = (two_cos_r * b1_i + two_cos_i * b1_r) - b2_i;
        b2_r = b1_r;
        b2_i = b1_i;
        b1_r = b0_r;
        b1_i = b0_i;
    }
    *sum_r = sin_r * b1_r - sin_i * b1_i;
    *sum_i = sin_r * b1_i + sin_i * b1_r;
}

// A polynomial Σ_(k=0…degree) p[k]·x^k by Horner's rule.
template <typename Real>
inline Real horner(const double *p, int degree, Real x) {
    Real sum = real_like(p[degree], x);
    for (int k = degree - 1; k >= 0; --k) sum = sum * x + p[k];
    return sum;
}

}  // namespace

#endif
