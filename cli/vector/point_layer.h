// A table of points written as a point layer of a GIS vector file: one
// feature per record, the table's columns as attributes, the target's
// reference system.
#ifndef LAGETRANS_CLI_VECTOR_POINT_LAYER_H
#define LAGETRANS_CLI_VECTOR_POINT_LAYER_H

#include <cstdio>
#include <memory>
#include <string>

#include "transform/point_layer_output.h"

// Opens the layer that request describes, or nullptr with error set (the
// driver, an existing output without overwrite, a reference system GDAL
// cannot read, a dataset or field it cannot create). GDAL's warnings go to
// err.
std::unique_ptr<PointLayerOutput> create_point_layer(const PointLayerRequest &request,
                                                     std::FILE *err, std::string *error);

#endif
