#include "height/fundamental_point.h"

#include <cmath>

double fundamental_point_term(const HeightModel &model, double latitude, double longitude) {
    const double lat_r = model.rauenberg_latitude;   // radians
    const double lon_r = model.rauenberg_longitude;  // radians
    // A Rauenberg position of 0 switches the term off.
    if (!(lat_r > 0.0 && lon_r > 0.0)) return 0.0;

    const double a = model.grs80_a;  // metres
    const double b = model.grs80_b;  // metres
    // V^2 = 1 + e'^2 cos^2(latR); K = 2 c / (V^3 + V), the harmonic mean of
    // the two principal radii of curvature at Rauenberg, metres.
    const double vr = std::sqrt((a * a / (b * b) - 1.0) * (std::cos(lat_r) * std::cos(lat_r)) + 1.0);
    const double k = 2.0 * a * a / (b * (vr * vr * vr + vr));

    // psi: spherical distance of the point from Rauenberg.
    const double d_lon = longitude - lon_r;
    const double cos_psi = std::cos(latitude) * std::cos(lat_r) * std::cos(d_lon) +
                           std::sin(lat_r) * std::sin(latitude);

    const double height_anomaly_term = model.rauenberg_zeta * cos_psi;
    const double deflection_term =
        k * (model.rauenberg_xi * (std::sin(latitude) * std::cos(lat_r) -
                                   std::sin(lat_r) * std::cos(latitude) * std::cos(d_lon)) +
             model.rauenberg_eta * std::sin(d_lon) * std::cos(latitude));
    const double size_term = (model.grs80_a - model.bessel_a) * (cos_psi - 1.0);
    // Difference of the flattenings f = (a - b) / a.
    const double flattening_term =
        ((model.grs80_a - model.grs80_b) / model.grs80_a -
         (model.bessel_a - model.bessel_b) / model.bessel_a) *
        k *
        ((cos_psi - 1.0) * (std::sin(lat_r) * std::sin(lat_r)) +
         (std::sin(latitude) - std::sin(lat_r)) * (std::sin(latitude) - std::sin(lat_r)));
    return height_anomaly_term - deflection_term + size_term + flattening_term;
}
