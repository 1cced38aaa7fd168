#include "height/fundamental_point.h"

#include <cmath>

#include "height/height_model_file.h"

void prepare_fundamental_point(const HeightModel &model, FundamentalPoint *point) {
    const double lat_r = model.rauenberg_latitude;   // radians
    const double lon_r = model.rauenberg_longitude;  // radians
    // A Rauenberg position of 0 switches the term off.
    point->on = lat_r > 0.0 && lon_r > 0.0;
    point->longitude = lon_r;
    point->sin_lat = std::sin(lat_r);
    point->cos_lat = std::cos(lat_r);
    point->sin_lon = std::sin(lon_r);
    point->cos_lon = std::cos(lon_r);

    const double a = model.grs80_a;  // metres
    const double b = model.grs80_b;  // metres
    // V^2 = 1 + e'^2 cos^2(latR); K = 2 c / (V^3 + V), the harmonic mean of
    // the two principal radii of curvature at Rauenberg, metres.
    const double vr = std::sqrt((a * a / (b * b) - 1.0) * (point->cos_lat * point->cos_lat) + 1.0);
    point->k = 2.0 * a * a / (b * (vr * vr * vr + vr));
    // Difference of the flattenings f = (a - b) / a.
    point->flattening_k = ((model.grs80_a - model.grs80_b) / model.grs80_a -
                           (model.bessel_a - model.bessel_b) / model.bessel_a) *
                          point->k;
}

double fundamental_point_term(const HeightModel &model, double latitude, double longitude) {
    FundamentalPoint point;
    prepare_fundamental_point(model, &point);
    const double d_lon = longitude - point.longitude;
    return fundamental_point_term_of(point, model, std::sin(latitude), std::cos(latitude),
                                     std::sin(d_lon), std::cos(d_lon));
}

double fundamental_point_term_of(const FundamentalPoint &r, const HeightModel &model,
                                 double sin_lat, double cos_lat, double sin_d_lon,
                                 double cos_d_lon) {
    if (!r.on) return 0.0;
    // psi: spherical distance of the point from Rauenberg.
    const double cos_psi = cos_lat * r.cos_lat * cos_d_lon + r.sin_lat * sin_lat;

    const double height_anomaly_term = model.rauenberg_zeta * cos_psi;
    const double deflection_term =
        r.k * (model.rauenberg_xi * (sin_lat * r.cos_lat - r.sin_lat * cos_lat * cos_d_lon) +
               model.rauenberg_eta * sin_d_lon * cos_lat);
    const double size_term = (model.grs80_a - model.bessel_a) * (cos_psi - 1.0);
    const double flattening_term =
        r.flattening_k * ((cos_psi - 1.0) * (r.sin_lat * r.sin_lat) +
                          (sin_lat - r.sin_lat) * (sin_lat - r.sin_lat));
    return height_anomaly_term - deflection_term + size_term + flattening_term;
}
