// A layer of the output dataset with the schema of an input layer: the
// same name, fields and geometry fields, in the order of the input, and
// the features written to it.
#ifndef LAGETRANS_CLI_VECTOR_OUTPUT_LAYER_H
#define LAGETRANS_CLI_VECTOR_OUTPUT_LAYER_H

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <string>
#include <vector>

class OutputLayer {
public:
    // Creates layer name in dataset (written by driver) with the fields and
    // geometry fields of input, every geometry field in crs (nullptr: none).
    // The input's FID column is kept, and the FIDs with it, where the
    // driver takes the column's name. Check ok() afterwards; error() then
    // says what failed.
    OutputLayer(GDALDataset *dataset, GDALDriver *driver, OGRLayer *input, const std::string &name,
                const OGRSpatialReference *crs);

    bool ok() const { return layer_ != nullptr; }
    const std::string &error() const { return error_; }
    const std::string &name() const { return name_; }

    // Writes a feature with the attributes, style and native data of
    // source and its geometries (taken from source). False when the driver
    // refuses it.
    bool write(OGRFeature *source);

private:
    OGRLayer *layer_ = nullptr;
    std::string name_;
    std::string error_;
    std::vector<int> field_map_;  // input field -> output field
    int geometry_fields_ = 0;
    bool keep_fid_ = false;
};

#endif
