/*
 * Sums the series in powers of e² for the meridian arc, real and complex, and the binomial sums of
 * the geodesic, advancing each coefficient from the one before. Powers come from tables that fill
 * on demand, so a table must be begun before a sum reads it, and sums over the same base can
 * extend one table in turn. The complex arc series keeps its state between calls: it is begun once
 * at a latitude and then moved on one index per call, in step with the caller's own c_n.
 */
#include "projection/ellipsoid_series.h"

// Setting count to 0 is enough to discard old entries, because table_power fills every entry from
// count up to the one it returns.
void begin_power_table(double base, int step, PowerTable *table) {
    table->base = base;
    table->step = step;
    table->count = 0;
}

void compute_origin_arc(double a, double b, double phi0, double tol, OriginArc *arc) {
    arc->e2 = squared_eccentricity(a, b);
    begin_power_table(arc->e2, 1, &arc->e2_powers);
    arc->s = 0.0;
    arc->e0 = 0.0;
    arc->s_converged = arc_factor_sum_tabled(&arc->e2_powers, tol, &arc->s);
    // The second sum reuses the powers that the first has filled. When S fails, the short circuit
    // leaves e0 at 0.0, so e0 means something only together with its flag.
    arc->e0_converged =
        arc->s_converged && arc_correction_sum_tabled(&arc->e2_powers, phi0, tol, &arc->e0);
}

void copy_power_table(const PowerTable &from, PowerTable *to) {
    to->base = from.base;
    to->step = from.step;
    to->count = from.count;
    // Entries from count on stay unset in the copy; table_power fills them there, and the source
    // remains unchanged.
    for (int j = 0; j < from.count; ++j) to->value[j] = from.value[j];
}

bool arc_factor_sum(double e2, double tol, double *s) {
    PowerTable e2_powers;
    begin_power_table(e2, 1, &e2_powers);
    return arc_factor_sum_tabled(&e2_powers, tol, s);
}

bool arc_correction_sum(double e2, double phi, double tol, double *e) {
    PowerTable e2_powers;
    begin_power_table(e2, 1, &e2_powers);
    return arc_correction_sum_tabled(&e2_powers, phi, tol, e);
}

bool arc_factor_sum_tabled(PowerTable *e2_powers, double tol, double *s) {
    double sum = 0.0;
    double last_term = kSeriesStart;
    double r = 1.0;  // r_0
    int n = 0;
    // The test comes after the addition, so the term that meets the tolerance is part of the sum.
    // For e² = 0.0067 the first two terms are 0.0067·3·(1/2)² = 0.005025 and 0.0067²·5·(3/8)² ≈
    // 0.0000316.
    while (series_goes_on(last_term, tol, n)) {
        ++n;
        r = next_r(r, n);
        last_term = arc_coefficient_tabled(e2_powers, n, r);
        sum += last_term;
    }
    *s = sum;
    return !series_failed(last_term, tol, n);
}

bool arc_correction_sum_tabled(PowerTable *e2_powers, double phi, double tol, double *e) {
    // The powers sin^(2k)φ and the d_k are the same for every term.
    PowerTable sin_powers;
    begin_power_table(std::sin(phi), 2, &sin_powers);
    double d[kSeriesIndexLimit];
    // d[0] only seeds the recurrence. The highest index written is d[99], at n = 100, which just
    // fits the array.
    d[0] = 1.0;
    double r = next_r(1.0, 1);
    double sum = arc_coefficient_tabled(e2_powers, 1, r);  // c_1, whose inner sum is empty
    double last_term = kSeriesStart;
    int n = 1;
    while (series_goes_on(last_term, tol, n)) {
        ++n;
        r = next_r(r, n);
        const double c_n = arc_coefficient_tabled(e2_powers, n, r);
        d[n - 1] = next_d(d[n - 2], n - 1);
        // Σ_(k=1…n−1) sin^(2k)φ·(d_k·c_n)
        double inner = 0.0;
        // This sum is formed afresh for each n, since c_n is multiplied into every term. At n = 2
        // it is sin²φ·(2/3·c_2), so at φ = π/2 the whole term is c_2·5/3.
        for (int k = 1; k <= n - 1; ++k) inner += table_power(&sin_powers, k) * (d[k] * c_n);
        last_term = c_n + inner;
        sum += last_term;
    }
    *e = sum;
    return !series_failed(last_term, tol, n);
}

double meridian_arc(double a, double e2, double s, double e, double phi) {
    const double k = meridian_arc_factor(a, e2);
    return (1.0 + s) * k * phi - std::sin(2.0 * phi) * k * 0.5 * e;
}

void begin_complex_arc_series(double p_r, double p_i, ComplexArcSeries *series) {
    begin_complex_arc_series_from(p_r, std::sin(p_r), std::exp(p_i), std::exp(-p_i), series);
}

void begin_complex_arc_series_from(double p_r, double sin_p_r, double exp_plus,
                                   double exp_minus, ComplexArcSeries *series) {
    const double sinh_p_i = (exp_plus - exp_minus) / 2.0;
    const double cosh_p_i = (exp_plus + exp_minus) / 2.0;
    const double tanh_p_i = (exp_plus - exp_minus) / (exp_minus + exp_plus);

    // Uses |sin p|² = sin²p_r + sinh²p_i.
    series->rho = std::sqrt(std::pow(sin_p_r, 2) + std::pow(sinh_p_i, 2));
    // The quotient's denominator vanishes with sin p_r·cosh p_i: sin p is
    // then purely imaginary.
    if (sin_p_r * cosh_p_i == 0.0) {
        series->theta = kHalfPi;
    } else {
        // The arctangent fixes the argument of sin p only up to a multiple of π. That suffices
        // because θ enters only as 2kθ, where a shift by π changes neither cosine nor sine; the
        // same holds for π/2 above when p_i is negative.
        series->theta = std::atan(tanh_p_i / std::tan(p_r));
    }
    // At n = 1 the inner sum is just 1, so T_1 = c_1. The caller adds that term itself, and the
    // first correction returns T_2.
    series->d = 1.0;
    series->u_r = 1.0;
    series->u_i = 0.0;
    series->n = 1;
}

void complex_arc_correction(ComplexArcSeries *series, double c_n, double *t_r, double *t_i) {
    // The inner sum of T_n runs to k = n − 1: one term more than for T_(n−1).
    const int k = series->n;
    // c_n must belong to this new index. On a fresh state k is 1, d becomes 2/3 and the result is
    // c_2·(1 + 2/3·sin²p).
    series->n = k + 1;
    series->d = next_d(series->d, k);
    const double rho_power = integer_power(series->rho, 2 * k);
    series->u_r += series->d * rho_power * std::cos(2 * k * series->theta);
    series->u_i += series->d * rho_power * std::sin(2 * k * series->theta);
    *t_r = c_n * series->u_r;
    *t_i = c_n * series->u_i;
}

namespace {

// Next binomial coefficient C(N, j) from C(N, j − 1), 1 ≤ j ≤ N:
// C(N, 1) = N and C(N, j) = C(N, j − 1)·(N − j + 1)/j, which stays an exact
// integer while it is below 2^53; C(N, N) = 1.
inline double next_binomial(double previous, int order, int j) {
    if (j == order) return 1.0;
    if (j == 1) return order;
    // Multiplying before dividing keeps the steps whole: C(5, 2) = 5·4/2 = 10, whereas 5/2 is not
    // an integer.
    return previous * (order - j + 1) / j;
}

}  // namespace

void geodesic_sums_tabled(int order, PowerTable *s_powers, GeodesicForm form,
                          PowerTable *angle_powers, double *m, double *p) {
    const double s_f = s_powers->base;
    double m_sum = 0.0;
    double p_sum = 0.0;
    double binomial = 1.0;  // C(N, 0)
    double g = 1.0;         // g_0
    double d = 1.0;         // d_0
    double h = 0.0;         // h_0
    // Each pass uses g_j and h_j before advancing them. For order 1 in the arc form, M = 1 − s_f/2
    // and, with h_1 = s_f, P = −s_f/2. The order may not exceed kSeriesIndexLimit, the last index
    // of the tables.
    for (int j = 0; j <= order; ++j) {
        if (j > 0) binomial = next_binomial(binomial, order, j);
        const double s_power = table_power(s_powers, j);
        m_sum += binomial * g * s_power;
        if (p != nullptr) {
            p_sum += binomial * g * h;
            if (j < order) {
                // h_(j+1) from h_j
                if (j > 0) d = next_d(d, j);
                if (form == GeodesicForm::kArc) {
                    h = (d * table_power(angle_powers, j) * s_power + h) * s_f;
                } else {
                    // No s_f^j here: sin²δ = s_f·sin²σ already contains it.
                    h = (d * table_power(angle_powers, j) + h) * s_f;
                }
            }
        }
        g = next_g(g, j);
    }
    *m = m_sum;
    if (p != nullptr) *p = p_sum;
}

// Builds both tables for a single order; a caller that needs several orders at one footpoint saves
// the repeated powers by keeping the tables itself.
void geodesic_sums(int order, double s_f, GeodesicForm form, double angle, double *m, double *p) {
    PowerTable s_powers;
    begin_power_table(s_f, 1, &s_powers);
    PowerTable angle_powers;
    begin_power_table(std::sin(angle), 2, &angle_powers);
    geodesic_sums_tabled(order, &s_powers, form, &angle_powers, m, p);
}
