// The entry of the vector-file module (lagetrans_vector.so): the one
// function that the tool looks up after loading it on demand
// (transform/vector_module.h). The module carries vector/ and links GDAL;
// the tool itself does not, so that a run on text files does not load
// GDAL's hundred-odd shared libraries.
#include "transform/vector_module.h"
#include "vector/point_layer.h"
#include "vector/vector_transform.h"
#include "vector/vertex_sample.h"

extern "C" LAGETRANS_VECTOR_MODULE_API int lagetrans_transform_vector_dataset(
    const VectorRequest *request, const lagetrans::Directory *directory,
    const lagetrans::Transformation *transformation, std::FILE *err) {
    return transform_vector_dataset(*request, *directory, *transformation, err);
}

extern "C" LAGETRANS_VECTOR_MODULE_API PointLayerOutput *lagetrans_create_point_layer(
    const PointLayerRequest *request, std::FILE *err, std::string *error) {
    return create_point_layer(*request, err, error).release();
}

extern "C" LAGETRANS_VECTOR_MODULE_API bool lagetrans_read_vertex_sample(
    const std::string *path, std::size_t most, bool geocentric, std::vector<double> *points,
    std::FILE *err, std::string *error) {
    return read_vertex_sample(*path, most, geocentric, points, err, error);
}
