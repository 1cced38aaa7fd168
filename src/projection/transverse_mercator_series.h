// The fast Gauss-Krueger (transverse Mercator) projection: Krüger's series
// in the third flattening n = (a − b)/(a + b) to the sixth order, summed
// with Clenshaw's recurrence, through the conformal latitude.
//
// Geographic → plane: the conformal latitude χ in closed form (tan χ =
// sinh(artanh(sin φ) − e·artanh(e·sin φ)), taken as Karney's τ' from tan φ),
// the spherical transverse Mercator ζ' = ξ' + i·η' of (χ, l), then
// ζ = ζ' + Σ α_j·sin(2jζ'); northing A·ξ, easting A·η, A the rectifying
// radius. Plane → geographic: ζ' = ζ − Σ β_j·sin(2jζ), χ and l from ζ' in
// closed form, and φ = χ + Σ δ_j·sin(2jχ). No iteration, no power function
// per point: the coefficients are taken once per system.
//
// Accuracy: Krüger's sixth-order series is within a few nanometres of the
// exact transverse Mercator for the ellipsoids of the earth many hundred
// kilometres from the central meridian; |n| ≤ kMaxSeriesThirdFlattening.
// Angles are radians, lengths metres; plane pairs (easting, northing) as in
// projections.h.
#ifndef LAGETRANS_PROJECTION_TRANSVERSE_MERCATOR_SERIES_H
#define LAGETRANS_PROJECTION_TRANSVERSE_MERCATOR_SERIES_H

#include <cstdint>

#include "projection/point_block.h"
#include "projection/point_sines.h"

// Order of the series in n.
constexpr int kKruegerOrder = 6;

// Codes of the forward and the inverse projection for a point that gives
// no finite result.
constexpr std::int32_t kKruegerForwardFailed = 501;
constexpr std::int32_t kKruegerInverseFailed = 303;

// The largest |n| for which the fast kernels are chosen: ten times that of
// the earth's ellipsoids (about 0.0017). Beyond it the truncated series lose
// their nanometres and the reference kernels serve.
constexpr double kMaxSeriesThirdFlattening = 0.02;

// Most terms of the two short series of the conformal latitude (Krüger's
// forward): artanh x = x·Σ x^2k/(2k + 1) for x = e·sin φ, and sinh u =
// u·Σ u^2k/(2k + 1)! for u = e·artanh x (|x| ≤ e ≤ 0.28 for
// |n| ≤ kMaxSeriesThirdFlattening).
constexpr int kMaxArtanhTerms = 20;
constexpr int kMaxSinhTerms = 8;

// Everything a system's fast projection needs, taken once.
struct KruegerSeries {
    double e;                      // first eccentricity
    int artanh_terms;              // terms of artanh(e·sin φ), to rounding at sin φ = 1
    int sinh_terms;                // terms of sinh(e·artanh(e·sin φ)), likewise
    double rectifying_radius;      // A = a/(1 + n)·(1 + n²/4 + n⁴/64 + n⁶/256)
    double inverse_radius;         // 1/A
    double alpha[kKruegerOrder];   // conformal → plane
    double beta[kKruegerOrder];    // plane → conformal
    double delta[kKruegerOrder];   // conformal → geodetic latitude
    double origin_northing;        // A·ξ at the latitude of origin φ0
};

// Whether the fast kernels serve the ellipsoid with semi-axes a and b:
// 0 < b ≤ … finite axes and |n| within kMaxSeriesThirdFlattening.
bool series_suit_ellipsoid(double a, double b);

// The series of the ellipsoid (a, b) with the latitude of origin phi0.
// Call only where series_suit_ellipsoid(a, b).
void prepare_krueger_series(double a, double b, double phi0, KruegerSeries *series);

// (phi, l = λ − λ0) to out[0] = easting, out[1] = northing from phi0,
// unscaled, as geographic_to_conformal. Result 0, or 501 when the point
// gives no finite coordinates (not a number, or a pole of the projection).
std::int32_t krueger_forward(const KruegerSeries *series, double phi, double l, double *out);

// The same from tan φ and the sine and cosine of l, for a caller that has
// them rather than the angles.
std::int32_t krueger_forward_sines(const KruegerSeries *series, double tan_phi, double sin_l,
                                   double cos_l, double *out);

// krueger_forward_sines for a block of count points (at most kPointBlock,
// point_block.h): tan φ and the sine and cosine of l in, the easting,
// northing and code of each point out. The results of a failed point are
// not numbers.
void krueger_forward_block(const KruegerSeries *series, int count, const double *tan_phi,
                           const double *sin_l, const double *cos_l, double *easting,
                           double *northing, std::int32_t *codes);

// (y easting, x northing from phi0) to out[0] = latitude, out[1] =
// longitude difference, as conformal_to_geographic. Result 0, or 303 when
// the coordinates give no finite point.
std::int32_t krueger_inverse(const KruegerSeries *series, double y, double x, double *out);

// The same with *sines of the latitude and longitude difference found
// (within rounding of those of out's angles).
std::int32_t krueger_inverse_sines(const KruegerSeries *series, double y, double x, double *out,
                                   PointSines *sines);

// krueger_inverse_sines for a block of count points (at most kPointBlock):
// y and x in, the latitude, longitude difference, their sines and the code
// of each point out; the sines of a failed point are not written.
void krueger_inverse_block(const KruegerSeries *series, int count, const double *y,
                           const double *x, double *phi, double *l, PointSines *sines,
                           std::int32_t *codes);

#endif
