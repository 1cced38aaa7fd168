// Coordinate reference systems of vector layers: the one that crs.txt
// names for a Lagestatus, and whether a layer's CRS is that one.
#ifndef LAGETRANS_CLI_VECTOR_REFERENCE_SYSTEM_H
#define LAGETRANS_CLI_VECTOR_REFERENCE_SYSTEM_H

#include <ogr_spatialref.h>

#include <memory>
#include <string>

struct ReleaseReferenceSystem {
    void operator()(OGRSpatialReference *crs) const {
        if (crs != nullptr) crs->Release();
    }
};

// GDAL counts the references to a CRS (layers keep one): released, not
// deleted.
using ReferenceSystem = std::unique_ptr<OGRSpatialReference, ReleaseReferenceSystem>;

// The CRS of a crs.txt entry ("EPSG:n", WKT or a PROJ string), with
// easting or longitude as the first axis of the data, as vector files
// store them. nullptr with error set when GDAL cannot read the text.
ReferenceSystem reference_system(const std::string &text, std::string *error);

// Whether a layer's CRS is the system's CRS: the same coordinate system on
// the same datum, whatever the order of the axes, the object names, and a
// datum shift to WGS 84 attached to either one (TOWGS84: it tells how other
// software would shift the datum, not where the coordinates are).
bool same_reference_system(const OGRSpatialReference &layer, const OGRSpatialReference &system);

// A short name for messages: "EPSG:31467 (DHDN / 3-degree Gauss-Kruger
// zone 3)", or the name alone where no EPSG code is known.
std::string describe_reference_system(const OGRSpatialReference &crs);

#endif
