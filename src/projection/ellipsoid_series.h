// The quantities of an ellipsoid of revolution and the series in powers of
// its squared eccentricity e² that the four map projections share: the
// meridian arc, its complex form and the binomial sums of the Soldner
// geodesic. Angles are radians, lengths metres.
//
// No series is cut at a fixed length: each is summed term by term until its
// last term falls below a tolerance given by the caller, and gives up at
// index kSeriesIndexLimit. The helpers report only whether they converged;
// each projection turns a failure into a result code of its own.
#ifndef LAGETRANS_PROJECTION_ELLIPSOID_SERIES_H
#define LAGETRANS_PROJECTION_ELLIPSOID_SERIES_H

#include <cmath>

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;

// Start of the variable that holds a series' last term, and of the previous
// values of an iteration: far above any tolerance, so the first pass runs.
constexpr double kSeriesStart = 99.0;

// Highest index of a series term; also the pass limit of the iterations.
constexpr int kSeriesIndexLimit = 100;

// ---------------------------------------------------------------------------
// Every stop test of the series and iterations asks whether a value lies
// within its tolerance, never whether it exceeds it. The two questions
// differ only for a value that is not a number (from 0/0, or from an
// argument outside the working range of a projection): such a value is
// never within a tolerance, so the loop runs to its limit and reports its
// failure instead of ending as if it had converged.

// |difference| ≤ tol, for the magnitudes of last terms and of the changes
// between passes.
inline bool within_tolerance(double difference, double tol) { return std::fabs(difference) <= tol; }

// The stopping rule of every series. index is the index of the last term
// added (or that of the start value when none has been added yet); a last
// term equal to the tolerance ends the sum.

inline bool series_goes_on(double last_term, double tol, int index) {
    return !within_tolerance(last_term, tol) && index < kSeriesIndexLimit;
}

inline bool series_failed(double last_term, double tol, int index) {
    return !within_tolerance(last_term, tol) && index == kSeriesIndexLimit;
}

// ---------------------------------------------------------------------------
// x^n for an integer exponent n ≥ 0: 1, x and x·x for n = 0, 1 and 2, the
// power function for higher exponents.
//
// Compilers replace pow(x, 2) by x·x wherever they see the exponent 2,
// also where it only becomes a constant after inlining or unrolling a loop
// over n, and clang does so in places where GCC does not. The C library's
// pow(x, 2) differs from the correctly rounded x·x in the last bit for about
// one argument in a thousand, so a power left to that choice gives
// different bits in different builds and at different places of one build.
// With the exponents that compilers fold spelled out, every power is the
// same wherever and however it is compiled.
inline double integer_power(double x, int n) {
    if (n == 0) return 1.0;
    if (n == 1) return x;
    if (n == 2) return x * x;
    return std::pow(x, n);
}

// ---------------------------------------------------------------------------
// Powers base^(step·j), j = 0, 1, …, each taken with integer_power the
// first time it is asked for. Sums that need the same powers for many terms
// or many orders read them here instead of taking them again: the values,
// and so the sums, are the same to the last bit.

struct PowerTable {
    double base;
    int step;
    int count;                             // entries j = 0 … count − 1 are filled
    double value[kSeriesIndexLimit + 1];   // value[j] = base^(step·j)
};

void begin_power_table(double base, int step, PowerTable *table);

// base^(step·j), 0 ≤ j ≤ kSeriesIndexLimit.
inline double table_power(PowerTable *table, int j) {
    while (table->count <= j) {
        table->value[table->count] = integer_power(table->base, table->step * table->count);
        ++table->count;
    }
    return table->value[j];
}

// ---------------------------------------------------------------------------
// Ellipsoid quantities from the semi-axes a and b (metres).

// Squared first eccentricity e² = 1 − ((b/a)·b)/a, dimensionless.
inline double squared_eccentricity(double a, double b) { return 1.0 - ((b / a) * b) / a; }

// w = √(1 − e²): tan β = w·tan φ gives the reduced latitude β of φ.
inline double reduced_latitude_factor(double e2) { return std::sqrt(1.0 - e2); }

// k = (1 − e²)·a, metres: the factor in front of the meridian arc.
inline double meridian_arc_factor(double a, double e2) { return (1.0 - e2) * a; }

// Radius of curvature in the prime vertical at latitude phi, metres:
// N(φ) = ((a/b)·a) / √(1 + cos²φ·e²/(1 − e²)).
inline double prime_vertical_radius(double a, double b, double e2, double phi) {
    return ((a / b) * a) / std::sqrt(1.0 + std::pow(std::cos(phi), 2) * e2 / (1.0 - e2));
}

// ---------------------------------------------------------------------------
// Coefficient sequences, each advanced by its recurrence (never from
// factorials, which would overflow long before index 100).

// r_n = r_(n−1)·(2n−1)/(2n), r_0 = 1: 1/2, 3/8, 5/16, ...
inline double next_r(double r_previous, int n) { return r_previous * (2 * n - 1) / (2 * n); }

// c_n = (e²)^n·(2n+1)·r_n², n ≥ 1: the coefficients of the meridian arc,
// c_1 = 0.75·e².
inline double arc_coefficient(double e2, int n, double r_n) {
    return integer_power(e2, n) * (2 * n + 1) * std::pow(r_n, 2);
}

// The same with (e²)^n read from a table with base e² and step 1.
inline double arc_coefficient_tabled(PowerTable *e2_powers, int n, double r_n) {
    return table_power(e2_powers, n) * (2 * n + 1) * std::pow(r_n, 2);
}

// d_k = d_(k−1)·(2k)/(2k+1), d_0 = 1: 2/3, 8/15, 16/35, ...
inline double next_d(double d_previous, int k) { return d_previous * (2 * k) / (2 * k + 1); }

// g_(j+1) = −g_j·(2j+1)/(2j+2), g_0 = 1: the binomial series of
// (1 + x)^(−1/2): −1/2, 3/8, −5/16, ... (argument j, result g_(j+1)).
inline double next_g(double g_j, int j) { return -g_j * (2 * j + 1) / (2 * j + 2); }

// b_n = b_(n−1)·(2n−3)/(2n)·e², b_0 = 1: the series of √(1 − e²·x) in
// powers of e²: −e²/2, −e⁴/8, −e⁶/16, ...
inline double next_b(double b_previous, int n, double e2) {
    return b_previous * (2 * n - 3) / (2 * n) * e2;
}

// b'_n: b_n without its power of e², b'_0 = 1.
inline double next_b_without_power(double b_previous, int n) {
    return b_previous * (2 * n - 3) / (2 * n);
}

// ---------------------------------------------------------------------------
// Meridian arc G(φ) = k·(A·φ − ½·sin 2φ·E(φ)), A = 1 + S.

// S = Σ c_n, n = 1 … 100 at most, to tol. A tolerance of 99 or more adds no
// term (S = 0). Returns false when the term at index 100 still exceeds tol.
bool arc_factor_sum(double e2, double tol, double *s);

// E(φ) = Σ c_n·(1 + Σ_(k=1…n−1) d_k·sin^(2k)φ), from c_1, adding n = 2 … 100
// at most, to tol. E(0) = S. Returns false when the term at index 100 still
// exceeds tol.
bool arc_correction_sum(double e2, double phi, double tol, double *e);

// The two sums with (e²)^n read from a table with base e² and step 1, which
// the caller keeps for all the sums of one ellipsoid.
bool arc_factor_sum_tabled(PowerTable *e2_powers, double tol, double *s);
bool arc_correction_sum_tabled(PowerTable *e2_powers, double phi, double tol, double *e);

// G(φ) = (1 + S)·k·φ − sin(2φ)·k·0.5·E(φ), metres, from S and E(φ) of the
// two sums above.
double meridian_arc(double a, double e2, double s, double e, double phi);

// ---------------------------------------------------------------------------
// The opening that the four projections share: the powers of e² and the two
// sums of the meridian arc at the latitude of origin φ0. They depend only on
// the ellipsoid, φ0 and the tolerance, so a caller that projects many points
// of one system can take them once; each projection turns a sum that did not
// converge into a code of its own.

struct OriginArc {
    double e2;             // squared eccentricity
    bool s_converged;      // S reached the tolerance
    bool e0_converged;     // E(φ0) reached it (not tried when S did not)
    double s;              // S
    double e0;             // E(φ0)
    PowerTable e2_powers;  // (e²)^n, as far as the two sums took them
};

// The opening for the semi-axes a, b (metres), φ0 (radians) and tol.
void compute_origin_arc(double a, double b, double phi0, double tol, OriginArc *arc);

// A working copy of a table: the entries filled so far, to be extended by
// the sums of one call.
void copy_power_table(const PowerTable &from, PowerTable *to);

// ---------------------------------------------------------------------------
// Complex arc series at a complex latitude p = p_r + i·p_i: the terms
// T_n = c_n·(1 + Σ_(k=1…n−1) d_k·ρ^(2k)·(cos 2kθ + i·sin 2kθ)), where ρ and
// θ are the modulus and argument of sin p, so the bracket is
// 1 + Σ d_k·sin^(2k)p and Σ T_n is E(p).
//
// The inner sum of T_(n+1) is that of T_n plus one term; the state keeps it
// so that each term costs one power instead of n, in the same order of
// additions as if every term were summed afresh.
struct ComplexArcSeries {
    double rho;    // |sin p|
    double theta;  // arg sin p, principal value of arctan(tanh p_i / tan p_r)
    double d;      // d_(n−1)
    double u_r;    // real part of 1 + Σ_(k=1…n−1) d_k·ρ^(2k)·e^(i·2kθ)
    double u_i;    // imaginary part of the same
    int n;         // index of the last term formed
};

// Forms ρ and θ at p (θ = π/2 when sin p_r·cosh p_i is exactly 0; the
// hyperbolic values come from exponentials) and sets the state at T_1.
void begin_complex_arc_series(double p_r, double p_i, ComplexArcSeries *series);

// The same from sin p_r, e^(p_i) and e^(−p_i) that the caller holds already.
void begin_complex_arc_series_from(double p_r, double sin_p_r, double exp_p_i,
                                   double exp_minus_p_i, ComplexArcSeries *series);

// Advances to the next index n and gives T_n = c_n·(inner sum) with the
// coefficient c_n supplied by the caller.
void complex_arc_correction(ComplexArcSeries *series, double c_n, double *t_r, double *t_i);

// ---------------------------------------------------------------------------
// Binomial sums of the Soldner geodesic series for an order N ≥ 0 at the
// squared sine s_f = sin²β_f of a footpoint's reduced latitude:
//   M_N = Σ_(j=0…N) C(N, j)·g_j·s_f^j,
//   P_N = Σ_(j=0…N) C(N, j)·g_j·h_j,  h_0 = 0, with h_(j+1) either
//     arc form (angle σ):      (d_j·sin^(2j)σ·s_f^j + h_j)·s_f
//     latitude form (angle δ): (d_j·sin^(2j)δ + h_j)·s_f.
// Then M_N·σ − ½·sin 2σ·P_N = ∫_0^σ (1 − s_f·sin²t)^N dt, the two forms
// agreeing when sin δ = sin β_f·sin σ.

enum class GeodesicForm { kArc, kLatitude };

// Gives M_N in *m and, when p is not null, P_N in *p.
void geodesic_sums(int order, double s_f, GeodesicForm form, double angle, double *m, double *p);

// The same sums with the powers s_f^j and sin^(2j) of the angle read from
// tables that the caller keeps for all orders at one footpoint and angle:
// s_powers with base s_f and step 1, angle_powers with base sin σ or sin δ
// and step 2 (not read, and may be null, when p is null).
void geodesic_sums_tabled(int order, PowerTable *s_powers, GeodesicForm form,
                          PowerTable *angle_powers, double *m, double *p);

#endif
