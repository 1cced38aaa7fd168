// The functions of the maths library for Lanes (lanes.h), lane by lane:
// the square root, and the sine and cosine, arc tangents, arc sine,
// exp(x) − 1 and log(1 + x) of the fast kernels. Each lane's result is
// that of the same function for its value alone.
#ifndef LAGETRANS_PROJECTION_LANE_MATH_H
#define LAGETRANS_PROJECTION_LANE_MATH_H

#include <cmath>

#include "projection/lanes.h"

#if defined(LAGETRANS_LANES_SLEEF)
#include <immintrin.h>
#include <sleef.h>
#endif

// Internal linkage: the kernels are compiled once for each instruction set
// (lane_target.h), and each compilation must keep its own copies of these
// functions rather than share one with another.
namespace {

// The square root of one double, for code written for double and Lanes.
inline double lane_sqrt(double x) { return std::sqrt(x); }

#if defined(LAGETRANS_LANES_SLEEF)
// SLEEF's functions of four lanes: the sine and cosine and the arc
// tangents and sine within 3.5 ulp (the u35 family, faster; 3.5 ulp of an
// angle is below 1e-15 rad, far inside the accuracy contract), expm1 and
// log1p within 1 ulp (u10, SLEEF has no u35 of them).
inline Lanes lane_sqrt(Lanes x) {
    return reinterpret_cast<Lanes>(_mm256_sqrt_pd(reinterpret_cast<__m256d>(x)));
}

// SLEEF reduces the arguments of the sine and cosine by one method for all
// lanes, a cheaper one when every lane is small: a lane's result would then
// depend on its neighbours. Lanes are taken together only when all are
// well within the cheap method's range (below 15); otherwise each lane
// alone, in all four lanes.
constexpr double kSleefSharedReduction = 4.0;

inline void lane_sin_cos(Lanes x, Lanes *sine, Lanes *cosine) {
    if (!any_lane(!(lane_fabs(x) < lanes_of(kSleefSharedReduction)))) {
        const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(reinterpret_cast<__m256d>(x));
        *sine = reinterpret_cast<Lanes>(r.x);
        *cosine = reinterpret_cast<Lanes>(r.y);
        return;
    }
    for (int k = 0; k < kLanes; ++k) {
        const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(_mm256_set1_pd(x[k]));
        (*sine)[k] = reinterpret_cast<Lanes>(r.x)[0];
        (*cosine)[k] = reinterpret_cast<Lanes>(r.y)[0];
    }
}

inline Lanes lane_atan2(Lanes y, Lanes x) {
    return reinterpret_cast<Lanes>(
        Sleef_atan2d4_u35avx2(reinterpret_cast<__m256d>(y), reinterpret_cast<__m256d>(x)));
}

inline Lanes lane_atan(Lanes x) {
    return reinterpret_cast<Lanes>(Sleef_atand4_u35avx2(reinterpret_cast<__m256d>(x)));
}

inline Lanes lane_asin(Lanes x) {
    return reinterpret_cast<Lanes>(Sleef_asind4_u35avx2(reinterpret_cast<__m256d>(x)));
}

inline Lanes lane_expm1(Lanes x) {
    return reinterpret_cast<Lanes>(Sleef_expm1d4_u10avx2(reinterpret_cast<__m256d>(x)));
}

inline Lanes lane_log1p(Lanes x) {
    return reinterpret_cast<Lanes>(Sleef_log1pd4_u10avx2(reinterpret_cast<__m256d>(x)));
}

#else

// f of each lane's value alone.
template <typename Function>
inline Lanes each_lane(Lanes x, Function f) {
    Lanes r;
    for (int k = 0; k < kLanes; ++k) r[k] = f(x[k]);
    return r;
}

inline Lanes lane_sqrt(Lanes x) {
    return each_lane(x, [](double v) { return std::sqrt(v); });
}

inline void lane_sin_cos(Lanes x, Lanes *sine, Lanes *cosine) {
    *sine = each_lane(x, [](double v) { return std::sin(v); });
    *cosine = each_lane(x, [](double v) { return std::cos(v); });
}

inline Lanes lane_atan2(Lanes y, Lanes x) {
    Lanes r;
    for (int k = 0; k < kLanes; ++k) r[k] = std::atan2(y[k], x[k]);
    return r;
}

inline Lanes lane_atan(Lanes x) {
    return each_lane(x, [](double v) { return std::atan(v); });
}

inline Lanes lane_asin(Lanes x) {
    return each_lane(x, [](double v) { return std::asin(v); });
}

inline Lanes lane_expm1(Lanes x) {
    return each_lane(x, [](double v) { return std::expm1(v); });
}

inline Lanes lane_log1p(Lanes x) {
    return each_lane(x, [](double v) { return std::log1p(v); });
}

#endif

}  // namespace

#endif
