// lagetrans transform on a GIS vector dataset (built with GDAL only).
#ifndef LAGETRANS_CLI_VECTOR_VECTOR_TRANSFORM_H
#define LAGETRANS_CLI_VECTOR_VECTOR_TRANSFORM_H

#include <cstdio>

#include "lagetrans/prepared.hpp"
#include "transform/vector_dispatch.h"

// What transform_vector_file does: see vector_files.h.
int transform_vector_dataset(const VectorRequest &request, const lagetrans::Directory &directory,
                             const lagetrans::Transformation &transformation, std::FILE *err);

#endif
