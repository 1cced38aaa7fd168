// GIS vector files (GeoPackage, Shapefile, GeoJSON, FlatGeobuf, DXF, GML,
// NAS, ...) read and written through GDAL: every vertex of every geometry
// of every layer transformed with a prepared transformation, attributes,
// M values, layer and field names kept.
//
// The tool builds without GDAL; vector_files_supported() then says so and
// transform_vector_file() reports that it cannot read such files.
#ifndef LAGETRANS_CLI_VECTOR_FILES_H
#define LAGETRANS_CLI_VECTOR_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "lagetrans/prepared.hpp"

// What lagetrans transform was asked to do with a vector file.
struct VectorRequest {
    std::string input;         // path of the input dataset
    std::string output;        // path of the output dataset
    std::string format;        // GDAL driver short name (-f), "" = from the output's extension
    bool ignore_crs = false;   // --ignore-crs: do not refuse a differing input CRS
    bool keep_failed = false;  // --keep-failed: failed features go to a layer of their own
    bool strict = false;       // --strict: a point that does not fit its source system fails
    bool progress = true;      // progress bar on standard error for large files
    unsigned threads = 0;      // worker threads, 0 = all cores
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
// go to err. Returns the tool's exit status: 0 all features transformed, 1
// some feature failed or was reported, 2 the files or systems could not be
// used.
int transform_vector_file(const VectorRequest &request, const lagetrans::Directory &directory,
                          const lagetrans::Transformation &transformation, std::FILE *err);

#endif
