/*
 * Picks the GDAL driver for an output path in up to three steps: a given format name settles it
 * alone, else the table of usual drivers is tried, then a search through the registered drivers. A
 * driver is returned only if its metadata says that it can create vector datasets. Each return of
 * nullptr comes with a text in error.
 */
#include "vector/output_driver.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

struct ExtensionDriver {
    const char *extension;
    const char *driver;
};

// Extensions that several drivers list, or that GIS users give to a format
// whose driver does not list them.
const ExtensionDriver kUsualDrivers[] = {
    {"gpkg", "GPKG"},
    {"shp", "ESRI Shapefile"},
    {"geojson", "GeoJSON"},
    {"json", "GeoJSON"},
    {"fgb", "FlatGeobuf"},
    {"dxf", "DXF"},
    {"gml", "GML"},
    {"xml", "GML"},
    {"kml", "KML"},
    {"sqlite", "SQLite"},
    {"gpx", "GPX"},
    {"geojsonl", "GeoJSONSeq"},
    {"geojsons", "GeoJSONSeq"},
    {"tab", "MapInfo File"},
    {"mif", "MapInfo File"},
    {"gdb", "OpenFileGDB"},
};

bool is_yes(const char *value) { return value != nullptr && EQUAL(value, "YES"); }

// GDAL_DCAP_CREATE is the capability to build a dataset from nothing; a driver that can only copy
// an existing dataset does not have it and is turned down.
bool writes_vectors(GDALDriver *driver) {
    return is_yes(driver->GetMetadataItem(GDAL_DCAP_VECTOR)) &&
           is_yes(driver->GetMetadataItem(GDAL_DCAP_CREATE));
}

bool lists_extension(GDALDriver *driver, const std::string &extension) {
    const char *listed = driver->GetMetadataItem(GDAL_DMD_EXTENSIONS);
    // The first entry is a list separated by spaces, this one a single extension; both go through
    // the same split, and whole words are compared, so "gml" does not match "gmlz".
    if (listed == nullptr) listed = driver->GetMetadataItem(GDAL_DMD_EXTENSION);
    if (listed == nullptr) return false;
    const CPLStringList words(CSLTokenizeString2(listed, " ", 0));
    for (int i = 0; i < words.size(); ++i) {
        if (EQUAL(words[i], extension.c_str())) return true;
    }
    return false;
}

}  // namespace

std::string extension_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory: "run.2/points" gives "", while
    // "run.2/Points.GPKG" gives "gpkg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char &c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

GDALDriver *output_driver(const std::string &path, const std::string &format, std::string *error) {
    GDALDriverManager *drivers = GetGDALDriverManager();
    if (!format.empty()) {
        GDALDriver *driver = drivers->GetDriverByName(format.c_str());
        if (driver == nullptr) {
            *error = "GDAL has no driver \"" + format + "\"";
            return nullptr;
        }
        if (!writes_vectors(driver)) {
            *error = "the GDAL driver \"" + format + "\" cannot write vector files";
            return nullptr;
        }
        return driver;
    }

    const std::string extension = extension_of(path);
    if (extension.empty()) {
        *error =
            "the output \"" + path + "\" has no extension that names a format; give one with -f";
        return nullptr;
    }
    for (const ExtensionDriver &usual : kUsualDrivers) {
        if (extension != usual.extension) continue;
        GDALDriver *driver = drivers->GetDriverByName(usual.driver);
        // A usual driver that this GDAL lacks, or that cannot create vector files, is no error:
        // the search below still gets its turn.
        if (driver != nullptr && writes_vectors(driver)) return driver;
    }
    std::vector<GDALDriver *> candidates;
    for (int i = 0; i < drivers->GetDriverCount(); ++i) {
        GDALDriver *driver = drivers->GetDriver(i);
        if (writes_vectors(driver) && lists_extension(driver, extension)) {
            candidates.push_back(driver);
        }
    }
    if (candidates.size() == 1) return candidates[0];
    if (candidates.empty()) {
        *error = "no GDAL driver writes vector files with the extension \"." + extension +
                 "\"; give the format with -f";
    } else {
        *error = "several GDAL drivers write \"." + extension + "\" files (";
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (i > 0) *error += ", ";
            *error += candidates[i]->GetDescription();
        }
        *error += "); choose one with -f";
    }
    return nullptr;
}
