// The sines and cosines of a point's latitude and of its longitude from
// the central meridian, as the fast inverse projections give them besides
// the angles: the steps after them (geocentric coordinates, the undulation,
// the target projection) take them instead of calling the sine and cosine.
#ifndef LAGETRANS_PROJECTION_POINT_SINES_H
#define LAGETRANS_PROJECTION_POINT_SINES_H

struct PointSines {
    double sin_phi;
    double cos_phi;
    double sin_l;  // of the longitude difference from the central meridian
    double cos_l;
};

#endif
