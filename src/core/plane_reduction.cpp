#include "core/plane_reduction.h"

#include "lagetrans.h"

namespace {

// The shift-and-rotation step is on when any of its five slots is non-zero.
bool shift_and_rotation_on(const double *record) {
    return record[LAGETRANS_ROTATION] != 0.0 || record[LAGETRANS_SHIFT1_Y] != 0.0 ||
           record[LAGETRANS_SHIFT1_X] != 0.0 || record[LAGETRANS_SHIFT2_Y] != 0.0 ||
           record[LAGETRANS_SHIFT2_X] != 0.0;
}

}  // namespace

void reduce_plane_coordinates(const double *record, double *x, double *y) {
    double px = *x;
    double py = *y;

    // Scale m of the system about its origin.
    const double m = record[LAGETRANS_PLANE_SCALE];
    if (m != 1.0) {
        py = (py - record[LAGETRANS_ORIGIN_Y]) * m + record[LAGETRANS_ORIGIN_Y];
        px = (px - record[LAGETRANS_ORIGIN_X]) * m + record[LAGETRANS_ORIGIN_X];
    }

    px = px - record[LAGETRANS_ADD_CONST_X];
    py = py - record[LAGETRANS_ADD_CONST_Y];

    // Decadal complement c: a coordinate above c / 2 stands for a negative
    // one, written as c minus its magnitude.
    const double c = record[LAGETRANS_DECADAL_COMPLEMENT];
    if (c != 0.0) {
        if (py > c / 2) py = py - c;
        if (px > c / 2) px = px - c;
    }

    // Shift and rotation: divides by the matrix with rows (1, -r), (r, 1)
    // that the output side multiplies by; k = 1 / (1 + r^2) is its
    // determinant's reciprocal.
    if (shift_and_rotation_on(record)) {
        const double r = record[LAGETRANS_ROTATION];
        const double dx = px - record[LAGETRANS_SHIFT1_X];
        const double dy = py - record[LAGETRANS_SHIFT1_Y];
        const double k = 1 / (1 + r * r);
        px = (dx + r * dy) * k + record[LAGETRANS_SHIFT2_X];
        py = (dy - r * dx) * k + record[LAGETRANS_SHIFT2_Y];
    }

    *x = px;
    *y = py;
}

void restore_plane_coordinates(const double *record, double *x, double *y) {
    double px = *x;
    double py = *y;

    if (shift_and_rotation_on(record)) {
        const double r = record[LAGETRANS_ROTATION];
        const double dx = px - record[LAGETRANS_SHIFT2_X];
        const double dy = py - record[LAGETRANS_SHIFT2_Y];
        py = dy + record[LAGETRANS_SHIFT1_Y] + r * dx;
        px = dx + record[LAGETRANS_SHIFT1_X] - r * dy;
    }

    // A negative coordinate of magnitude below c / 2 is written as its
    // complement; one of magnitude exactly c / 2 stays negative.
    const double c = record[LAGETRANS_DECADAL_COMPLEMENT];
    if (c != 0.0) {
        if (py < 0 && -py < c / 2) py = py + c;
        if (px < 0 && -px < c / 2) px = px + c;
    }

    py = py + record[LAGETRANS_ADD_CONST_Y];
    px = px + record[LAGETRANS_ADD_CONST_X];

    const double m = record[LAGETRANS_PLANE_SCALE];
    if (m != 1.0) {
        py = (py - record[LAGETRANS_ORIGIN_Y]) / m + record[LAGETRANS_ORIGIN_Y];
        px = (px - record[LAGETRANS_ORIGIN_X]) / m + record[LAGETRANS_ORIGIN_X];
    }

    *x = px;
    *y = py;
}
