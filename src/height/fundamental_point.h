// The part of the undulation that comes from how the Bessel datum is
// positioned at its fundamental point Rauenberg.
#ifndef LAGETRANS_HEIGHT_FUNDAMENTAL_POINT_H
#define LAGETRANS_HEIGHT_FUNDAMENTAL_POINT_H

struct HeightModel;

// What the term takes from the model, the same for every point: Rauenberg's
// sines and cosines and the harmonic mean of the principal radii of
// curvature there, computed once when the model's header is read.
struct FundamentalPoint {
    bool on;           // false when the model's Rauenberg latitude or longitude is 0
    double longitude;  // radians
    double sin_lat;
    double cos_lat;
    double sin_lon;
    double cos_lon;
    double k;             // K = 2 c / (V^3 + V), metres
    double flattening_k;  // the difference of the flattenings times K
};

// The constants of model's fundamental point; the rest of model is filled.
void prepare_fundamental_point(const HeightModel &model, FundamentalPoint *point);

// Separation dN of the Bessel ellipsoid from the GRS80 ellipsoid at the
// point (latitude, longitude), radians on GRS80, in metres: the height
// anomaly at Rauenberg carried to the point, the tilt from the deflection
// of the vertical there, and the differences in size and flattening of the
// two ellipsoids. 0 when the model's Rauenberg latitude or longitude is 0.
double fundamental_point_term(const HeightModel &model, double latitude, double longitude);

// The same with the constants of point (prepared from model) and from the
// sine and cosine of the point's latitude and of its longitude less
// Rauenberg's, for an evaluation that has them at hand.
double fundamental_point_term_of(const FundamentalPoint &point, const HeightModel &model,
                                 double sin_lat, double cos_lat, double sin_d_lon,
                                 double cos_d_lon);

#endif
