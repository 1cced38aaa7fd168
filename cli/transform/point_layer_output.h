// The door from the text engine to a point layer of a GIS vector file: a
// table whose OUTPUT names a vector format (punkte.gpkg, .shp, .geojson,
// .fgb, ...) is written as points with the table's columns as attributes.
// The layer itself is written in vector/ through GDAL; without GDAL,
// open_point_layer says that this lagetrans writes no vector files.
#ifndef LAGETRANS_CLI_TRANSFORM_POINT_LAYER_OUTPUT_H
#define LAGETRANS_CLI_TRANSFORM_POINT_LAYER_OUTPUT_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One attribute field of the layer.
struct PointLayerField {
    std::string name;      // UTF-8
    bool numeric = false;  // a real number field; else text
};

struct PointLayerRequest {
    std::string path;    // the output dataset
    std::string format;  // GDAL driver short name (-f), "" = from the extension
    bool overwrite = false;
    std::string layer;   // layer name (the output's base name)
    std::vector<PointLayerField> fields;
    std::string crs;     // the target's reference system (crs.txt), "" none
    bool geographic = false;  // the target's coordinates are degrees
    bool has_z = false;  // the points carry a height
};

// One feature: the attribute values in field order (UTF-8 text; a numeric
// field's value as a decimal number with a point, "" for none) and its
// point, where it has one (a failed or unreadable record has none).
struct PointLayerFeature {
    std::vector<std::string> values;
    bool has_point = false;
    double x = 0.0;  // easting or longitude
    double y = 0.0;  // northing or latitude
    double z = 0.0;  // used with PointLayerRequest::has_z; NaN: no height
};

class PointLayerOutput {
public:
    virtual ~PointLayerOutput() = default;
    // False with error set when the driver refuses the feature.
    virtual bool write(const PointLayerFeature &feature, std::string *error) = 0;
    // Writes what is pending and closes the dataset; false with error set
    // when that fails (the dataset is then removed).
    virtual bool finish(std::string *error) = 0;
    // Closes and removes the dataset (a run that failed writes nothing).
    virtual void discard() = 0;
};

// The layer request describes, created; nullptr with error set when it
// cannot be (no GDAL, no driver for the name, an output that exists
// without overwrite, ...). GDAL's warnings go to err.
std::unique_ptr<PointLayerOutput> open_point_layer(const PointLayerRequest &request,
                                                   std::FILE *err, std::string *error);

#endif
