#include "vector/reference_system.h"

#include <cpl_conv.h>
#include <cpl_error.h>

namespace {

// A copy without an attached datum shift to WGS 84.
ReferenceSystem without_towgs84(const OGRSpatialReference &crs) {
    ReferenceSystem copy(crs.Clone());
    double shift[7];
    if (copy->GetTOWGS84(shift, 7) != OGRERR_NONE) return copy;
    if (copy->StripTOWGS84IfKnownDatum() && copy->GetTOWGS84(shift, 7) != OGRERR_NONE) {
        return copy;
    }
    // A datum that PROJ does not know by name keeps its TOWGS84 above: drop
    // the node from the WKT 1 form and read it again.
    char *wkt = nullptr;
    const char *const options[] = {"FORMAT=WKT1", nullptr};
    if (copy->exportToWkt(&wkt, options) != OGRERR_NONE || wkt == nullptr) {
        CPLFree(wkt);
        return copy;
    }
    OGRSpatialReference plain;
    plain.importFromWkt(wkt);
    CPLFree(wkt);
    OGR_SRSNode *datum = plain.GetAttrNode("DATUM");
    if (datum == nullptr) return copy;
    const int child = datum->FindChild("TOWGS84");
    if (child < 0) return copy;
    datum->DestroyChild(child);
    char *stripped = nullptr;
    if (plain.exportToWkt(&stripped) == OGRERR_NONE && stripped != nullptr) {
        ReferenceSystem result(new OGRSpatialReference());
        if (result->importFromWkt(stripped) == OGRERR_NONE) copy = std::move(result);
    }
    CPLFree(stripped);
    return copy;
}

bool equivalent(const OGRSpatialReference &a, const OGRSpatialReference &b) {
    const char *const options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                                   "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    return a.IsSame(&b, options) != 0;
}

// GDAL's PROJ string: the projection with its parameters, the ellipsoid
// and, where GDAL knows one for the datum, the shift to WGS 84; no names.
std::string proj_string(const OGRSpatialReference &crs) {
    char *text = nullptr;
    std::string result;
    if (crs.exportToProj4(&text) == OGRERR_NONE && text != nullptr) result = text;
    CPLFree(text);
    return result;
}

}  // namespace

ReferenceSystem reference_system(const std::string &text, std::string *error) {
    ReferenceSystem crs(new OGRSpatialReference());
    CPLErrorReset();
    if (crs->SetFromUserInput(text.c_str()) != OGRERR_NONE) {
        const char *reason = CPLGetLastErrorMsg();
        *error = "GDAL cannot read the reference system \"" + text + "\"";
        if (reason != nullptr && *reason != '\0') *error += ": " + std::string(reason);
        return nullptr;
    }
    crs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return crs;
}

bool same_reference_system(const OGRSpatialReference &layer, const OGRSpatialReference &system) {
    if (equivalent(layer, system)) return true;
    if (equivalent(*without_towgs84(layer), *without_towgs84(system))) return true;
    // A CRS written as a PROJ string, or as WKT without names, has a datum
    // of no name: it is the system's when its PROJ string is, datum shift
    // included (so DHDN and RD/83, both Gauss-Krueger on Bessel, differ).
    CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    const std::string text = proj_string(layer);
    return !text.empty() && text == proj_string(system);
}

std::string describe_reference_system(const OGRSpatialReference &crs) {
    const char *name = crs.GetName();
    if (name == nullptr || *name == '\0' || EQUAL(name, "unknown")) {
        CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
        const std::string text = proj_string(crs);
        return text.empty() ? "a reference system without a name"
                            : "a reference system without a name (" + text + ")";
    }
    const std::string named = name;
    const char *authority = crs.GetAuthorityName(nullptr);
    const char *code = crs.GetAuthorityCode(nullptr);
    if (authority != nullptr && code != nullptr) {
        return std::string(authority) + ":" + code + " (" + named + ")";
    }
    return named;
}
