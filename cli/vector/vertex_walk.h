// Every vertex of a geometry, in one fixed order, to gather them for a
// batch transformation and to put the results back in the same places.
//
// GDAL's default visitor walks polygons and their rings, multi-geometries,
// collections, compound curves, curve polygons, polyhedral surfaces and
// TINs; the vertices themselves lie in points and simple curves (line
// strings, linear rings, circular strings), which are handled here. Empty
// points have no vertex. M values are not touched.
#ifndef LAGETRANS_CLI_VECTOR_VERTEX_WALK_H
#define LAGETRANS_CLI_VECTOR_VERTEX_WALK_H

#include <ogr_geometry.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// How the geometry's coordinates stand to the library's point (x northing
// or latitude, y easting or longitude, h height; geocentric X, Y, Z).
enum class AxisOrder {
    easting_first,  // GIS order: geometry x is the easting or longitude
    geocentric      // geometry x, y, z are geocentric X, Y, Z
};

// Appends the vertices of a geometry as the library takes them, three
// doubles each (x, y, h); a vertex without Z gets height 0.
class VertexGatherer : public OGRDefaultGeometryVisitor {
public:
    VertexGatherer(AxisOrder order, std::vector<double> *points) : order_(order), points_(points) {}

    using OGRDefaultGeometryVisitor::visit;
    void visit(OGRPoint *point) override;
    void visit(OGRLineString *curve) override { gather(curve); }
    void visit(OGRLinearRing *curve) override { gather(curve); }
    void visit(OGRCircularString *curve) override { gather(curve); }

private:
    void gather(OGRSimpleCurve *curve);
    void append(double gx, double gy, double gz);

    AxisOrder order_;
    std::vector<double> *points_;
};

// Which output value becomes the geometry's Z.
enum class OutputHeight {
    ellipsoidal,  // out[2]: ellipsoidal height, or geocentric Z
    normal        // out[3]: normal height
};

// Sets the vertices of a geometry, in the order VertexGatherer read them,
// from transformed points (four doubles each: x, y, h, H), starting at
// point first. Z is set only where the geometry has it.
class VertexScatterer : public OGRDefaultGeometryVisitor {
public:
    VertexScatterer(AxisOrder order, OutputHeight height, const double *points, std::size_t first)
        : order_(order), height_(height), points_(points), next_(first) {}

    using OGRDefaultGeometryVisitor::visit;
    void visit(OGRPoint *point) override;
    void visit(OGRLineString *curve) override { scatter(curve); }
    void visit(OGRLinearRing *curve) override { scatter(curve); }
    void visit(OGRCircularString *curve) override { scatter(curve); }

    // The index of the next point to be used.
    std::size_t next() const { return next_; }

private:
    void scatter(OGRSimpleCurve *curve);
    // The geometry's x, y, z of the next point.
    void take(double *gx, double *gy, double *gz);

    AxisOrder order_;
    OutputHeight height_;
    const double *points_;
    std::size_t next_;
};

#endif
