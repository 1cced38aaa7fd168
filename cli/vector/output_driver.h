// The GDAL driver that writes the output vector dataset: named by -f, or
// chosen by the output file's extension.
#ifndef LAGETRANS_CLI_VECTOR_OUTPUT_DRIVER_H
#define LAGETRANS_CLI_VECTOR_OUTPUT_DRIVER_H

#include <gdal_priv.h>

#include <string>

// The driver named format (a GDAL short name such as "GPKG"), or, for an
// empty format, the one for the extension of path: the usual driver of a
// common extension (".json" is GeoJSON, ".xml" GML), else the only
// vector driver that can create files and lists the extension. nullptr
// with error set when there is none, the extension is ambiguous, or the
// driver cannot create vector datasets. GDAL's drivers must be registered.
GDALDriver *output_driver(const std::string &path, const std::string &format, std::string *error);

// The lower-case extension of path without the dot ("" when it has none).
std::string extension_of(const std::string &path);

#endif
