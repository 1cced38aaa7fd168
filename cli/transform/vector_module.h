// The vector-file support as a module of the tool, loaded only when a
// vector file is involved: GDAL and the libraries it pulls in (about a
// hundred) cost some 40 ms to load, ten times a text run of one point.
//
// The module lagetrans_vector.so lies beside the executable (the build
// tree) or in <prefix>/lib/lagetrans beside <prefix>/bin (an installation)
// and exports one function of the signature below. It is built by the same
// build as the tool, against the same shared prepared library, so the
// objects passed keep their layout.
#ifndef LAGETRANS_CLI_TRANSFORM_VECTOR_MODULE_H
#define LAGETRANS_CLI_TRANSFORM_VECTOR_MODULE_H

#include <cstdio>
#include <cstddef>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"
#include "transform/point_layer_output.h"
#include "transform/vector_dispatch.h"

#if defined(__GNUC__)
#define LAGETRANS_VECTOR_MODULE_API __attribute__((visibility("default")))
#else
#define LAGETRANS_VECTOR_MODULE_API
#endif

// The module's entry: transform_vector_dataset (vector/vector_transform.h).
using VectorModuleEntry = int (*)(const VectorRequest *request,
                                  const lagetrans::Directory *directory,
                                  const lagetrans::Transformation *transformation,
                                  std::FILE *err);

// The name of the entry in the module.
constexpr const char *kVectorModuleEntry = "lagetrans_transform_vector_dataset";

// The module's second entry: create_point_layer (vector/point_layer.h), a
// table written as a point layer; the layer is made and deleted by the
// module's code (it stays loaded), nullptr with error set on failure.
using PointLayerModuleEntry = PointLayerOutput *(*)(const PointLayerRequest *request,
                                                    std::FILE *err, std::string *error);

constexpr const char *kPointLayerModuleEntry = "lagetrans_create_point_layer";

// The module's third entry: read_vertex_sample (vector/vertex_sample.h),
// the vertices of a vector file for lagetrans detect.
using VertexSampleModuleEntry = bool (*)(const std::string *path, std::size_t most,
                                         bool geocentric, std::vector<double> *points,
                                         std::FILE *err, std::string *error);

constexpr const char *kVertexSampleModuleEntry = "lagetrans_read_vertex_sample";

// Loads the module (once per process; it stays loaded) and gives its entry,
// or nullptr with a message naming the places looked at and the loader's
// reason.
VectorModuleEntry load_vector_module(std::string *error);
PointLayerModuleEntry load_point_layer_module(std::string *error);
VertexSampleModuleEntry load_vertex_sample_module(std::string *error);

#endif
