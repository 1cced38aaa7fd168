/*
 * Copies an input layer's schema to a new layer and then moves features across one at a time. The
 * constructor settles what write() relies on: field_map_ for the attributes, geometry_fields_ for
 * the geometries and keep_fid_ for the ids. layer_ is set last, so ok() is true only when the
 * whole schema was created, and write() may be called only then.
 */
#include "vector/output_layer.h"

#include <cstring>

namespace {

// Whether the driver's layer creation options include name.
bool takes_layer_option(GDALDriver *driver, const char *name) {
    const char *list = driver->GetMetadataItem(GDAL_DS_LAYER_CREATIONOPTIONLIST);
    if (list == nullptr) return false;
    // The option list is XML; the quotes in the needle make the whole name match, so "FID" is not
    // found inside a longer option name.
    const std::string needle = std::string("name='") + name + "'";
    return std::strstr(list, needle.c_str()) != nullptr;
}

}  // namespace

OutputLayer::OutputLayer(GDALDataset *dataset, GDALDriver *driver, OGRLayer *input,
                         const std::string &name, const OGRSpatialReference *crs)
    : name_(name) {
    OGRFeatureDefn *definition = input->GetLayerDefn();
    const int geometry_fields = definition->GetGeomFieldCount();
    const bool separate_geometry_fields =
        geometry_fields > 1 && dataset->TestCapability(ODsCCreateGeomFieldAfterCreateLayer);
    if (geometry_fields > 1 && !separate_geometry_fields) {
        error_ = "the layer has " + std::to_string(geometry_fields) +
                 " geometry fields; the output format takes one";
        return;
    }

    CPLStringList options;
    const char *fid_column = input->GetFIDColumn();
    if (fid_column != nullptr && *fid_column != '\0' && takes_layer_option(driver, "FID")) {
        options.SetNameValue("FID", fid_column);
        keep_fid_ = true;
    }
    // The type stays wkbNone for several geometry fields too: the layer then starts without one,
    // and the loop below adds them all in input order.
    OGRwkbGeometryType type = wkbNone;
    if (geometry_fields == 1) {
        OGRGeomFieldDefn *field = definition->GetGeomFieldDefn(0);
        type = field->GetType();
        const char *geometry_name = field->GetNameRef();
        if (geometry_name != nullptr && *geometry_name != '\0' &&
            takes_layer_option(driver, "GEOMETRY_NAME")) {
            options.SetNameValue("GEOMETRY_NAME", geometry_name);
        }
    }
    // GDAL 3.6 takes the CRS as a pointer to non-const; it only references
    // or clones it.
    OGRSpatialReference *layer_crs = const_cast<OGRSpatialReference *>(crs);
    OGRLayer *layer = dataset->CreateLayer(name.c_str(), geometry_fields == 1 ? layer_crs : nullptr,
                                           type, options.List());
    if (layer == nullptr) {
        error_ = "the layer could not be created";
        return;
    }
    if (separate_geometry_fields) {
        for (int i = 0; i < geometry_fields; ++i) {
            // Works on a copy, so that setting the CRS leaves the input layer's definition alone.
            OGRGeomFieldDefn field(definition->GetGeomFieldDefn(i));
            field.SetSpatialRef(layer_crs);
            if (layer->CreateGeomField(&field) != OGRERR_NONE) {
                error_ = std::string("the geometry field \"") + field.GetNameRef() +
                         "\" could not be created";
                return;
            }
        }
    }
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        OGRFieldDefn *field = definition->GetFieldDefn(i);
        if (layer->CreateField(field, TRUE) != OGRERR_NONE) {
            error_ = std::string("the field \"") + field->GetNameRef() + "\" could not be created";
            return;
        }
        // The new field is the last one, whatever columns the driver had put there before: with
        // two of those, input field 0 maps to 2.
        field_map_.push_back(layer->GetLayerDefn()->GetFieldCount() - 1);
    }
    geometry_fields_ = layer->GetLayerDefn()->GetGeomFieldCount();
    layer_ = layer;
}

bool OutputLayer::write(OGRFeature *source) {
    OGRFeature feature(layer_->GetLayerDefn());
    if (feature.SetFieldsFrom(source, field_map_.data(), TRUE) != OGRERR_NONE) return false;
    for (int i = 0; i < geometry_fields_ && i < source->GetGeomFieldCount(); ++i) {
        // Ownership moves from source to feature without a copy, so source has lost these
        // geometries afterwards and cannot be written a second time with them.
        feature.SetGeomFieldDirectly(i, source->StealGeometry(i));
    }
    feature.SetStyleString(source->GetStyleString());
    feature.SetNativeData(source->GetNativeData());
    feature.SetNativeMediaType(source->GetNativeMediaType());
    // Otherwise the id stays unset and the driver assigns one.
    if (keep_fid_) feature.SetFID(source->GetFID());
    return layer_->CreateFeature(&feature) == OGRERR_NONE;
}
