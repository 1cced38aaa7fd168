/*
 * Collects a limited number of vertices from a vector file for judging its source system. Layers
 * are read in turn, each feature's first geometry is gathered into a scratch vector by
 * VertexGatherer, and its vertices are copied to the caller's points until the limit is met.
 */
#include "vector/vertex_sample.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>

#include "vector/gdal_messages.h"
#include "vector/vertex_walk.h"

bool read_vertex_sample(const std::string &path, std::size_t most, bool geocentric,
                        std::vector<double> *points, std::FILE *err, std::string *error) {
    GdalMessages messages(err);
    GDALAllRegister();
    const GDALDatasetUniquePtr input(
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!input) {
        *error = "cannot open \"" + path + "\" as a vector file" + messages.failure_suffix();
        return false;
    }
    std::vector<double> vertices;
    for (int i = 0; i < input->GetLayerCount() && points->size() < 3 * most; ++i) {
        OGRLayer *layer = input->GetLayer(i);
        layer->ResetReading();
        while (points->size() < 3 * most) {
            const OGRFeatureUniquePtr feature(layer->GetNextFeature());
            if (!feature) break;
            OGRGeometry *geometry = feature->GetGeometryRef();
            if (geometry == nullptr) continue;
            // Emptied for each feature because the gatherer appends.
            vertices.clear();
            VertexGatherer gatherer(geocentric ? AxisOrder::geocentric : AxisOrder::easting_first,
                                    &vertices);
            geometry->accept(&gatherer);
            // The gatherer gives a vertex without Z height 0; the checks
            // take NaN for a missing height.
            const bool has_z = geometry->Is3D() != FALSE;
            // The limit includes what points held on entry and can fall inside a geometry: with
            // most = 1000, copying stops at 3000 doubles.
            for (std::size_t k = 0; k + 2 < vertices.size() && points->size() < 3 * most; k += 3) {
                points->push_back(vertices[k]);
                points->push_back(vertices[k + 1]);
                points->push_back(has_z ? vertices[k + 2] : std::nan(""));
            }
        }
    }
    return true;
}
