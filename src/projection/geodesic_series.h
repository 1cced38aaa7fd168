// Karney's series for geodesics on an ellipsoid of revolution ("Algorithms
// for geodesics", 2013), to the sixth order in ε = k²/(√(1 + k²) + 1)²,
// k² = e'²·cos²α0, and in the third flattening n, summed with Clenshaw's
// recurrence. The fast Soldner projection rests on them: its abscissa is a
// meridian arc (the geodesic with α0 = 0, whose ε is n) and its ordinate the
// geodesic that leaves the central meridian at right angles.
//
// On the auxiliary sphere a geodesic is a great circle with arc σ from its
// equator crossing and spherical longitude ω; its length is
// s = b·I1(σ), I1(σ) = A1·(σ + Σ C1_j·sin 2jσ), its longitude
// λ = ω − f·sin α0·I3(σ), I3(σ) = A3·(σ + Σ C3_j·sin 2jσ), and the arc of a
// given length comes back without iteration from
// σ = τ + Σ C1'_j·sin 2jτ, τ = s/(b·A1).
#ifndef LAGETRANS_PROJECTION_GEODESIC_SERIES_H
#define LAGETRANS_PROJECTION_GEODESIC_SERIES_H


constexpr int kGeodesicOrder = 6;

// The series of one ε: A1, C1, C1' of the length, A3, C3 of the longitude
// (C3 has kGeodesicOrder − 1 terms); Real is double, or Lanes (lanes.h)
// for four geodesics.
template <typename Real>
struct GeodesicCoefficientsOf {
    Real a1;
    Real c1[kGeodesicOrder];
    Real c1_reverse[kGeodesicOrder];
    Real a3;
    Real c3[kGeodesicOrder - 1];
};
using GeodesicCoefficients = GeodesicCoefficientsOf<double>;

// What depends on the ellipsoid alone, taken once per system.
struct GeodesicEllipsoid {
    double b;                       // semi-minor axis, metres
    double f;                       // flattening
    double one_minus_f;             // b/a
    double second_eccentricity2;    // e'²
    double a3_poly[kGeodesicOrder];           // A3 = Σ a3_poly[k]·ε^k
    double c3_poly[kGeodesicOrder - 1][kGeodesicOrder];  // C3_j = Σ c3_poly[j−1][k]·ε^k
    GeodesicCoefficients meridian;  // the series at ε = n (the meridian)
};

void prepare_geodesic_ellipsoid(double a, double b, GeodesicEllipsoid *ellipsoid);

// geodesic_epsilon and geodesic_coefficients, the series of one geodesic:
// geodesic_coefficients.h.

#endif
