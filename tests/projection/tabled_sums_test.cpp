// The projections read powers from tables instead of taking them afresh for
// every term and every order. That must not change a single bit: the sums
// here are compared with the same sums written term by term, every power
// taken with integer_power where it is used, over many random cases. The
// loops here are unrolled and inlined differently from the library's (by
// clang more than by GCC), so the compiler sees constant exponents in other
// places: the bits agree because integer_power gives the same power for a
// constant exponent as for one known only at run time.
#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "projection/ellipsoid_series.h"

namespace {

bool same_bits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// S, every c_n with its own power.
bool factor_sum_afresh(double e2, double tol, double *s) {
    double sum = 0.0;
    double last = kSeriesStart;
    double r = 1.0;
    int n = 0;
    while (!(std::fabs(last) <= tol) && n < kSeriesIndexLimit) {
        ++n;
        r = r * (2 * n - 1) / (2 * n);
        last = integer_power(e2, n) * (2 * n + 1) * std::pow(r, 2);
        sum += last;
    }
    *s = sum;
    return !(!(std::fabs(last) <= tol) && n == kSeriesIndexLimit);
}

// E(φ), each term with its own powers of sin φ and its own d_k.
bool correction_sum_afresh(double e2, double phi, double tol, double *e) {
    double r = 0.5;
    double sum = integer_power(e2, 1) * 3 * std::pow(r, 2);
    double last = kSeriesStart;
    int n = 1;
    while (!(std::fabs(last) <= tol) && n < kSeriesIndexLimit) {
        ++n;
        r = r * (2 * n - 1) / (2 * n);
        const double c = integer_power(e2, n) * (2 * n + 1) * std::pow(r, 2);
        double inner = 0.0;
        double d = 1.0;
        for (int k = 1; k <= n - 1; ++k) {
            d = d * (2 * k) / (2 * k + 1);
            inner += integer_power(std::sin(phi), 2 * k) * (d * c);
        }
        last = c + inner;
        sum += last;
    }
    *e = sum;
    return !(!(std::fabs(last) <= tol) && n == kSeriesIndexLimit);
}

// M_N and P_N of one order, every power taken where it is used.
void geodesic_sums_afresh(int order, double s_f, GeodesicForm form, double angle, double *m,
                          double *p) {
    double m_sum = 0.0;
    double p_sum = 0.0;
    double binomial = 1.0;
    double g = 1.0;
    double d = 1.0;
    double h = 0.0;
    for (int j = 0; j <= order; ++j) {
        if (j == order) {
            binomial = 1.0;
        } else if (j == 1) {
            binomial = order;
        } else if (j > 1) {
            binomial = binomial * (order - j + 1) / j;
        }
        m_sum += binomial * g * integer_power(s_f, j);
        p_sum += binomial * g * h;
        if (j > 0) d = d * (2 * j) / (2 * j + 1);
        if (form == GeodesicForm::kArc) {
            h = (d * integer_power(std::sin(angle), 2 * j) * integer_power(s_f, j) + h) * s_f;
        } else {
            h = (d * integer_power(std::sin(angle), 2 * j) + h) * s_f;
        }
        g = -g * (2 * j + 1) / (2 * j + 2);
    }
    *m = m_sum;
    *p = p_sum;
}

TEST(TabledSums, ArcSumsMatchTermByTerm) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        const double e2 = 0.1 * unit(random);
        const double phi = (unit(random) - 0.5) * kPi;
        const double tol = std::pow(10.0, -6.0 - 12.0 * unit(random));
        // One table for both sums, as the projections keep it.
        PowerTable e2_powers;
        begin_power_table(e2, 1, &e2_powers);
        double s_tabled;
        double s_afresh;
        ASSERT_EQ(arc_factor_sum_tabled(&e2_powers, tol, &s_tabled), factor_sum_afresh(e2, tol, &s_afresh));
        ASSERT_TRUE(same_bits(s_tabled, s_afresh)) << e2 << " " << tol;
        double e_tabled;
        double e_afresh;
        ASSERT_EQ(arc_correction_sum_tabled(&e2_powers, phi, tol, &e_tabled),
                  correction_sum_afresh(e2, phi, tol, &e_afresh));
        ASSERT_TRUE(same_bits(e_tabled, e_afresh)) << e2 << " " << phi << " " << tol;
    }
}

TEST(TabledSums, GeodesicSumsMatchOrderByOrder) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        const double s_f = unit(random);
        const double angle = (unit(random) - 0.5) * 2.0 * kPi;
        const GeodesicForm form = i % 2 ? GeodesicForm::kArc : GeodesicForm::kLatitude;
        // One pair of tables for all orders, filled in a random order.
        PowerTable s_powers;
        begin_power_table(s_f, 1, &s_powers);
        PowerTable angle_powers;
        begin_power_table(std::sin(angle), 2, &angle_powers);
        for (int step = 0; step < 12; ++step) {
            const int order = static_cast<int>(unit(random) * 15);
            double m_tabled;
            double p_tabled;
            geodesic_sums_tabled(order, &s_powers, form, &angle_powers, &m_tabled, &p_tabled);
            double m_afresh;
            double p_afresh;
            geodesic_sums_afresh(order, s_f, form, angle, &m_afresh, &p_afresh);
            ASSERT_TRUE(same_bits(m_tabled, m_afresh)) << order;
            ASSERT_TRUE(same_bits(p_tabled, p_afresh)) << order;
            double m_only;
            geodesic_sums_tabled(order, &s_powers, form, nullptr, &m_only, nullptr);
            ASSERT_TRUE(same_bits(m_only, m_afresh)) << order;
        }
    }
}

}  // namespace
