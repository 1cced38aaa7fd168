/*
 * Moves vertices between geometries and flat arrays, swapping the axes where the library's order
 * differs. The two visitors share no record of positions, so they must skip the same empty points
 * and walk the same unchanged structure; otherwise all later vertices would shift.
 */
#include "vector/vertex_walk.h"

void VertexGatherer::append(double gx, double gy, double gz) {
    if (order_ == AxisOrder::geocentric) {
        points_->insert(points_->end(), {gx, gy, gz});
    } else {
        // A geometry's (3500000, 5800000) is stored as 5800000, 3500000: northing first.
        points_->insert(points_->end(), {gy, gx, gz});
    }
}

void VertexGatherer::visit(OGRPoint *point) {
    if (point->IsEmpty()) return;
    append(point->getX(), point->getY(), point->Is3D() ? point->getZ() : 0.0);
}

void VertexGatherer::gather(OGRSimpleCurve *curve) {
    const int count = curve->getNumPoints();
    const bool has_z = curve->Is3D();
    for (int i = 0; i < count; ++i) {
        append(curve->getX(i), curve->getY(i), has_z ? curve->getZ(i) : 0.0);
    }
}

void VertexScatterer::take(double *gx, double *gy, double *gz) {
    // With next_ = 2 this reads from double 8 and leaves next_ at 3.
    const double *out = points_ + 4 * next_++;
    if (order_ == AxisOrder::geocentric) {
        *gx = out[0];
        *gy = out[1];
    } else {
        *gx = out[1];
        *gy = out[0];
    }
    *gz = height_ == OutputHeight::normal ? out[3] : out[2];
}

void VertexScatterer::visit(OGRPoint *point) {
    if (point->IsEmpty()) return;
    double gx, gy, gz;
    take(&gx, &gy, &gz);
    point->setX(gx);
    point->setY(gy);
    if (point->Is3D()) point->setZ(gz);
}

void VertexScatterer::scatter(OGRSimpleCurve *curve) {
    const int count = curve->getNumPoints();
    const bool has_z = curve->Is3D();
    for (int i = 0; i < count; ++i) {
        double gx, gy, gz;
        take(&gx, &gy, &gz);
        curve->setPoint(i, gx, gy);
        if (has_z) curve->setZ(i, gz);
    }
}
