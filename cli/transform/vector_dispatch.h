// GIS vector files (GeoPackage, Shapefile, GeoJSON, FlatGeobuf, DXF, GML,
// NAS, ...) read and written through GDAL: every vertex of every geometry
// of every layer transformed with a prepared transformation, attributes,
// M values, layer and field names kept.
//
// This is the one door from the tool to vector/, the only part that links
// GDAL: a request, a directory and a transformation go in, an exit status
// comes out (transform_vector_dataset in vector/vector_transform.h), so
// that the vector part can become a module loaded only when a vector file
// is involved. The tool builds without GDAL; vector_files_supported() then
// says so and transform_vector_file() reports that it cannot read such
// files.
#ifndef LAGETRANS_CLI_TRANSFORM_VECTOR_DISPATCH_H
#define LAGETRANS_CLI_TRANSFORM_VECTOR_DISPATCH_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"
#include "transform/file_request.h"

// What lagetrans transform was asked to do with a vector file (threads 0:
// all cores).
struct VectorRequest : FileRequest {
    std::string format;        // GDAL driver short name (-f), "" = from the output's extension
    bool ignore_crs = false;   // --ignore-crs: do not refuse a differing input CRS
    bool keep_failed = false;  // --keep-failed: failed features go to a layer of their own
    bool overwrite = false;    // --overwrite: an existing output dataset is replaced
};

// True when the tool was built with GDAL.
bool vector_files_supported();

// True when path names a vector dataset by its extension (".gpkg", ".shp",
// ".geojson", ".json", ".fgb", ".dxf", ".gml", ".xml", ".kml", ".sqlite",
// ".csvt" excluded, ...), so that lagetrans transform hands it here
// instead of reading it as delimited text.
bool is_vector_path(const std::string &path);

// Transforms request.input into request.output with transformation (whose
// directory is directory; its crs() gives the reference systems). Messages
// go to err. Returns the tool's exit status (app/outcome.h): 0 all features
// written, 1 some feature failed, had a height-model failure or was refused
// by the output, 2 the files or systems could not be used.
int transform_vector_file(const VectorRequest &request, const lagetrans::Directory &directory,
                          const lagetrans::Transformation &transformation, std::FILE *err);

// Appends at most most vertices of the features of the vector file at path
// to points, three doubles each as the library orders them (x northing or
// latitude, y easting or longitude, h height, NaN without Z; geocentric:
// X, Y, Z as the geometry's x, y, z), for the checks of a source system.
// False with error set when the file cannot be read, or the tool reads no
// vector files.
bool read_vector_vertices(const std::string &path, size_t most, bool geocentric,
                          std::vector<double> *points, std::FILE *err, std::string *error);

#endif
