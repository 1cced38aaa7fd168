// Published plane coordinates of a Soldner or Gauss-Krueger system and the
// bare coordinates of its projection.
//
// A system's coordinates may be scaled about an origin, carry additive
// constants, be written with a decadal complement in place of a minus sign,
// and be shifted and rotated against the projection's axes. X is the
// northing and Y the easting, metres; every parameter comes from the
// system's definition record (slots named in lagetrans.h). A step whose
// parameters hold their neutral values (scale exactly 1.0, complement 0,
// shifts and rotation 0) is left out.
#ifndef LAGETRANS_CORE_PLANE_REDUCTION_H
#define LAGETRANS_CORE_PLANE_REDUCTION_H

// System coordinates to projection coordinates, in place: scale about
// (origin_x, origin_y), additive constants, decadal complement, shift and
// rotation. Cannot fail.
void reduce_plane_coordinates(const double *record, double *x, double *y);

// Projection coordinates to system coordinates, in place: the exact inverse
// of reduce_plane_coordinates for the same record, its steps undone in
// reverse order. Cannot fail.
void restore_plane_coordinates(const double *record, double *x, double *y);

#endif
