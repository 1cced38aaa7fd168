/*
 * Stands in for vector-file support in a build without GDAL: no path counts as a vector path, and
 * a transform request only prints an error and returns 2.
 */
#include "vector_files.h"

// Built without GDAL: vector files cannot be read.

bool vector_files_supported() { return false; }

bool is_vector_path(const std::string &) { return false; }

int transform_vector_file(const VectorRequest &request, const lagetrans::Directory &,
                          const lagetrans::Transformation &, std::FILE *err) {
    std::fprintf(err,
                 "lagetrans transform: %s: this lagetrans was built without GDAL and reads no "
                 "vector files\n",
                 request.input.c_str());
    return 2;
}
