// The part of the undulation that comes from how the Bessel datum is
// positioned at its fundamental point Rauenberg.
#ifndef LAGETRANS_HEIGHT_FUNDAMENTAL_POINT_H
#define LAGETRANS_HEIGHT_FUNDAMENTAL_POINT_H

#include "height/height_model_file.h"

// Separation dN of the Bessel ellipsoid from the GRS80 ellipsoid at the
// point (latitude, longitude), radians on GRS80, in metres: the height
// anomaly at Rauenberg carried to the point, the tilt from the deflection
// of the vertical there, and the differences in size and flattening of the
// two ellipsoids. 0 when the model's Rauenberg latitude or longitude is 0.
double fundamental_point_term(const HeightModel &model, double latitude, double longitude);

#endif
