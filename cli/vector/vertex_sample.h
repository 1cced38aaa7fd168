// The vertices of the features of a vector file as points for the checks
// of a source system (lagetrans detect): geometry x is the easting or
// longitude, as GIS files hold them.
#ifndef LAGETRANS_CLI_VECTOR_VERTEX_SAMPLE_H
#define LAGETRANS_CLI_VECTOR_VERTEX_SAMPLE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Appends at most most vertices of the layers of the file at path to
// points, three doubles each in the library's order (x northing or
// latitude, y easting or longitude, h height; NaN where the geometry has
// no Z; geocentric: geometry x, y, z as X, Y, Z). GDAL's warnings go to
// err (nullptr: nowhere). False with error set when the file cannot be opened as a vector
// file.
bool read_vertex_sample(const std::string &path, std::size_t most, bool geocentric,
                        std::vector<double> *points, std::FILE *err, std::string *error);

#endif
