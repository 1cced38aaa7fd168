// The shared series of the projections: their stopping rule, the meridian
// arc against numerical integration, the complex arc series against complex
// arithmetic, and the geodesic sums against the integral they represent.
#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "projection/ellipsoid_series.h"
#include "projection_cases.h"

namespace {

using projection_cases::kDegree;
using projection_cases::simpson;

constexpr double kBesselA = projection_cases::kBessel.a;
constexpr double kBesselB = projection_cases::kBessel.b;
constexpr double kGrs80A = projection_cases::kGrs80.a;
constexpr double kGrs80B = projection_cases::kGrs80.b;

// c_n = (e²)^n·(2n+1)·r_n², evaluated in long double straight from the
// product r_n = Π (2i−1)/(2i): only used to place tolerances between terms.
long double coefficient_c(double e2, int n) {
    long double r = 1.0L;
    for (int i = 1; i <= n; ++i) r *= (2.0L * i - 1.0L) / (2.0L * i);
    return std::pow(static_cast<long double>(e2), n) * (2 * n + 1) * r * r;
}

TEST(SeriesStoppingRule, ToleranceOf99OrMoreAddsNoTerm) {
    const double e2 = squared_eccentricity(kBesselA, kBesselB);
    for (double tol : {99.0, 1e300}) {
        double s = -1.0;
        double e = -1.0;
        EXPECT_TRUE(arc_factor_sum(e2, tol, &s));
        EXPECT_EQ(s, 0.0);
        EXPECT_TRUE(arc_correction_sum(e2, 0.9, tol, &e));
        EXPECT_EQ(e, 0.75 * e2);
    }
}

// With e² = 1/16 every c_n is a short binary fraction: c_1 = 3/64,
// c_2 = 45/16384, c_3 = 175/1048576; E(0) sums the same terms as S.
TEST(SeriesStoppingRule, TermEqualToToleranceEndsTheSum) {
    const double e2 = 0.0625;
    const double c1 = 3.0 / 64.0;
    const double c2 = 45.0 / 16384.0;
    const double c3 = 175.0 / 1048576.0;
    double s;
    ASSERT_TRUE(arc_factor_sum(e2, c1, &s));
    EXPECT_EQ(s, c1);
    ASSERT_TRUE(arc_factor_sum(e2, std::nextafter(c1, 0.0), &s));
    EXPECT_EQ(s, c1 + c2);

    double e;
    ASSERT_TRUE(arc_correction_sum(e2, 0.0, c2, &e));
    EXPECT_EQ(e, c1 + c2);
    ASSERT_TRUE(arc_correction_sum(e2, 0.0, std::nextafter(c2, 0.0), &e));
    EXPECT_EQ(e, c1 + c2 + c3);
}

// With e² = 0.5, c_99 ≈ 2·c_100: a tolerance between the two needs exactly
// the hundredth term, which is the last one allowed.
TEST(SeriesStoppingRule, HundredthTermIsTheLast) {
    const double e2 = 0.5;
    const double c100 = static_cast<double>(coefficient_c(e2, 100));
    ASSERT_GT(static_cast<double>(coefficient_c(e2, 99)), 1.5 * c100);
    double sum;
    EXPECT_TRUE(arc_factor_sum(e2, 1.5 * c100, &sum));
    EXPECT_FALSE(arc_factor_sum(e2, 0.5 * c100, &sum));
    EXPECT_TRUE(arc_correction_sum(e2, 0.0, 1.5 * c100, &sum));
    EXPECT_FALSE(arc_correction_sum(e2, 0.0, 0.5 * c100, &sum));
    // A tolerance of 0 is never reached while the terms are not 0 ...
    EXPECT_FALSE(arc_factor_sum(squared_eccentricity(kBesselA, kBesselB), 0.0, &sum));
    // ... and a term of exactly 0 ends the sum even then.
    EXPECT_TRUE(arc_factor_sum(0.0, 0.0, &sum));
    EXPECT_TRUE(arc_correction_sum(0.0, 0.7, 0.0, &sum));
}

TEST(MeridianArc, SphereHasNoSeries) {
    const double e2 = squared_eccentricity(6371000.0, 6371000.0);
    ASSERT_EQ(e2, 0.0);
    double s = -1.0;
    double e = -1.0;
    ASSERT_TRUE(arc_factor_sum(e2, 1e-12, &s));
    ASSERT_TRUE(arc_correction_sum(e2, 0.8, 1e-12, &e));
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(meridian_arc(6371000.0, e2, s, e, 0.8), 6371000.0 * 0.8);
}

TEST(MeridianArc, CorrectionAtTheEquatorIsTheFactorSum) {
    const double e2 = squared_eccentricity(kGrs80A, kGrs80B);
    double s;
    double e;
    ASSERT_TRUE(arc_factor_sum(e2, 1e-12, &s));
    ASSERT_TRUE(arc_correction_sum(e2, 0.0, 1e-12, &e));
    EXPECT_EQ(e, s);
    EXPECT_EQ(meridian_arc(kGrs80A, e2, s, e, 0.0), 0.0);
}

struct EllipsoidCase {
    const char *name;
    double a;
    double b;
    double quarter_meridian;  // published length of the meridian quadrant, metres
};

class MeridianArcOnEllipsoid : public ::testing::TestWithParam<EllipsoidCase> {};

TEST_P(MeridianArcOnEllipsoid, MatchesQuadrature) {
    const EllipsoidCase &c = GetParam();
    const double e2 = squared_eccentricity(c.a, c.b);
    double s;
    ASSERT_TRUE(arc_factor_sum(e2, 1e-12, &s));
    for (double degrees : {-30.0, 10.0, 47.0, 52.4, 56.0, 80.0, 90.0}) {
        const double phi = degrees * kDegree;
        double e;
        ASSERT_TRUE(arc_correction_sum(e2, phi, 1e-12, &e));
        EXPECT_NEAR(meridian_arc(c.a, e2, s, e, phi),
                    projection_cases::meridian_arc_by_quadrature(c.a, c.b, phi), 2e-6)
            << degrees;
    }
    double e90;
    ASSERT_TRUE(arc_correction_sum(e2, kHalfPi, 1e-12, &e90));
    EXPECT_NEAR(meridian_arc(c.a, e2, s, e90, kHalfPi), c.quarter_meridian, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ellipsoids, MeridianArcOnEllipsoid,
                         ::testing::Values(EllipsoidCase{"Bessel", kBesselA, kBesselB, 10000855.7644},
                                           EllipsoidCase{"GRS80", kGrs80A, kGrs80B, 10001965.7293}),
                         [](const auto &info) { return std::string(info.param.name); });

// Σ T_n at a complex latitude p, the first n terms.
std::complex<double> complex_sum(double e2, double p_r, double p_i, int terms) {
    ComplexArcSeries series;
    begin_complex_arc_series(p_r, p_i, &series);
    std::complex<double> sum(0.75 * e2, 0.0);
    double r = 0.5;
    for (int n = 2; n <= terms; ++n) {
        r = next_r(r, n);
        double t_r;
        double t_i;
        complex_arc_correction(&series, arc_coefficient(e2, n, r), &t_r, &t_i);
        sum += std::complex<double>(t_r, t_i);
    }
    return sum;
}

TEST(ComplexArcSeries, RealLatitudeGivesTheRealSeries) {
    const double e2 = squared_eccentricity(kBesselA, kBesselB);
    for (double phi : {0.3, 0.9, 1.4}) {
        double e;
        ASSERT_TRUE(arc_correction_sum(e2, phi, 1e-18, &e));
        const std::complex<double> sum = complex_sum(e2, phi, 0.0, 12);
        EXPECT_EQ(sum.imag(), 0.0);
        EXPECT_NEAR(sum.real(), e, 1e-18);
    }
}

// E(p) = Σ c_n·(1 + Σ d_k·sin^(2k)p) with the complex sine itself.
TEST(ComplexArcSeries, MatchesComplexArithmetic) {
    const double e2 = 0.3;  // large, so that many terms matter
    const std::complex<long double> cases[] = {{0.9L, 0.2L}, {0.2L, -0.4L}, {-1.1L, 0.05L},
                                               {0.0L, 0.3L}};
    for (const auto &p : cases) {
        const std::complex<long double> sine = std::sin(p);
        std::complex<long double> expected = 0.0L;
        for (int n = 1; n <= 40; ++n) {
            std::complex<long double> bracket = 1.0L;
            long double d = 1.0L;
            for (int k = 1; k <= n - 1; ++k) {
                d *= (2.0L * k) / (2.0L * k + 1.0L);
                bracket += d * std::pow(sine, 2 * k);
            }
            expected += coefficient_c(e2, n) * bracket;
        }
        const std::complex<double> sum = complex_sum(e2, static_cast<double>(p.real()),
                                                     static_cast<double>(p.imag()), 40);
        EXPECT_NEAR(sum.real(), static_cast<double>(expected.real()), 1e-14) << p;
        EXPECT_NEAR(sum.imag(), static_cast<double>(expected.imag()), 1e-14) << p;
    }
}

TEST(GeodesicSums, LowOrders) {
    const double s_f = 0.6;
    for (GeodesicForm form : {GeodesicForm::kArc, GeodesicForm::kLatitude}) {
        double m;
        double p;
        geodesic_sums(0, s_f, form, 0.7, &m, &p);
        EXPECT_EQ(m, 1.0);
        EXPECT_EQ(p, 0.0);
        geodesic_sums(1, s_f, form, 0.7, &m, &p);
        EXPECT_EQ(m, 1.0 - s_f / 2.0);
        EXPECT_EQ(p, -s_f / 2.0);
    }
    double m_only;
    geodesic_sums(3, s_f, GeodesicForm::kArc, 0.7, &m_only, nullptr);
    double m;
    double p;
    geodesic_sums(3, s_f, GeodesicForm::kArc, 0.7, &m, &p);
    EXPECT_EQ(m_only, m);
}

// M_N·σ − ½·sin 2σ·P_N = ∫_0^σ (1 − s_f·sin²t)^N dt, in the arc form with σ
// and in the latitude form with δ, sin δ = sin β_f·sin σ.
TEST(GeodesicSums, RepresentTheIntegral) {
    const double beta_f = 0.9;
    const double s_f = std::pow(std::sin(beta_f), 2);
    for (double sigma : {0.3, 1.2, 2.5}) {
        const double delta = std::asin(std::sin(beta_f) * std::sin(sigma));
        for (int order = 0; order <= 6; ++order) {
            const long double integral = simpson([&](long double t) {
                const long double st = std::sin(t);
                return std::pow(1.0L - s_f * st * st, order);
            }, sigma);
            double m_arc;
            double p_arc;
            geodesic_sums(order, s_f, GeodesicForm::kArc, sigma, &m_arc, &p_arc);
            double m_lat;
            double p_lat;
            geodesic_sums(order, s_f, GeodesicForm::kLatitude, delta, &m_lat, &p_lat);
            EXPECT_EQ(m_arc, m_lat);
            EXPECT_NEAR(p_arc, p_lat, 1e-15) << order;
            EXPECT_NEAR(m_arc * sigma - 0.5 * std::sin(2.0 * sigma) * p_arc,
                        static_cast<double>(integral), 1e-14)
                << "order " << order << " sigma " << sigma;
        }
    }
}

}  // namespace
