/*
 * Writes small vector datasets through GDAL from in-memory descriptions and reads datasets back
 * into plain structs, so tests can compare names, fields, CRS and vertices without holding GDAL
 * handles. Writing goes layer by layer, then feature by feature, and stops at the first error;
 * reading walks the same levels and copies everything out before the dataset closes. Problems in
 * building or opening a dataset are recorded as non-fatal gtest failures as well as shown in the
 * result, so a caller must still check what it gets back.
 */
#include "vector_fixture.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <memory>

namespace {

// Ties GDALClose to scope, so every early return in the writer and reader closes the dataset.
// Closing also flushes what a driver still holds in memory.
struct DatasetCloser {
    void operator()(void *dataset) const {
        if (dataset != nullptr) GDALClose(dataset);
    }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// Drops one reference instead of destroying the object, so a spatial reference that a layer also
// holds stays alive.
struct SrsReleaser {
    void operator()(void *srs) const {
        if (srs != nullptr) OSRRelease(srs);
    }
};
using Srs = std::unique_ptr<void, SrsReleaser>;

// The match is exact and case-sensitive: "Point" gives wkbPoint, while "point" records a failure
// and returns wkbUnknown. The caller gets no error value and goes on to create the layer.
OGRwkbGeometryType geometry_type(const std::string &name) {
    static const struct {
        const char *name;
        OGRwkbGeometryType type;
    } kTypes[] = {
        {"", wkbUnknown},
        {"Point", wkbPoint},
        {"Point25D", wkbPoint25D},
        {"LineString", wkbLineString},
        {"LineString25D", wkbLineString25D},
        {"MultiLineString", wkbMultiLineString},
        {"Polygon", wkbPolygon},
        {"Polygon25D", wkbPolygon25D},
        {"MultiPolygon25D", wkbMultiPolygon25D},
        {"None", wkbNone},
    };
    for (const auto &type : kTypes) {
        if (name == type.name) return type.type;
    }
    ADD_FAILURE() << "no geometry type " << name;
    return wkbUnknown;
}

// Flattens a geometry depth first, appending to what the vector already holds. A polygon with one
// closed square ring has one part, the ring; the ring has no parts, so its 5 points are added, the
// first one repeated at the end. Boundaries between parts are not kept.
void list_vertices(OGRGeometryH geometry, std::vector<Vertex> *vertices) {
    const int parts = OGR_G_GetGeometryCount(geometry);
    if (parts > 0) {
        for (int i = 0; i < parts; ++i) list_vertices(OGR_G_GetGeometryRef(geometry, i), vertices);
        return;
    }
    if (OGR_G_IsEmpty(geometry)) return;
    const int count = OGR_G_GetPointCount(geometry);
    for (int i = 0; i < count; ++i) {
        Vertex vertex;
        OGR_G_GetPointZM(geometry, i, &vertex.x, &vertex.y, &vertex.z, &vertex.m);
        // A missing z or m reads as 0, so these flags are what tells it from a real 0.
        vertex.has_z = OGR_G_Is3D(geometry) != 0;
        vertex.has_m = OGR_G_IsMeasured(geometry) != 0;
        vertices->push_back(vertex);
    }
}

}  // namespace

bool has_driver(const std::string &driver) {
    GDALAllRegister();
    return GDALGetDriverByName(driver.c_str()) != nullptr;
}

bool write_dataset(const std::string &driver_name, const std::string &path,
                   const std::vector<FixtureLayer> &layers) {
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName(driver_name.c_str());
    if (driver == nullptr) {
        ADD_FAILURE() << "GDAL has no driver " << driver_name;
        return false;
    }
    // Zero size, zero bands and an unknown data type ask for a dataset without raster content.
    Dataset dataset(GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset) {
        ADD_FAILURE() << "cannot create " << path << ": " << CPLGetLastErrorMsg();
        return false;
    }
    // Databases (GeoPackage) write many features quickly in a transaction.
    const bool transaction = GDALDatasetStartTransaction(dataset.get(), FALSE) == OGRERR_NONE;
    for (const FixtureLayer &fixture : layers) {
        Srs srs;
        if (!fixture.crs.empty()) {
            srs.reset(OSRNewSpatialReference(nullptr));
            if (OSRSetFromUserInput(srs.get(), fixture.crs.c_str()) != OGRERR_NONE) {
                ADD_FAILURE() << "bad CRS " << fixture.crs;
                return false;
            }
            // Makes x the longitude and y the latitude in the fixture's WKT, even for a CRS such
            // as EPSG:4326 whose official order is latitude first.
            OSRSetAxisMappingStrategy(srs.get(), OAMS_TRADITIONAL_GIS_ORDER);
        }
        OGRLayerH layer = GDALDatasetCreateLayer(dataset.get(), fixture.name.c_str(), srs.get(),
                                                 geometry_type(fixture.geometry_type), nullptr);
        if (layer == nullptr) {
            ADD_FAILURE() << "cannot create layer " << fixture.name << ": " << CPLGetLastErrorMsg();
            return false;
        }
        const struct {
            const char *name;
            OGRFieldType type;
        } kFields[] = {{"name", OFTString}, {"nummer", OFTInteger64}, {"flaeche", OFTReal}};
        for (const auto &field : kFields) {
            if (!fixture.attributes) break;
            OGRFieldDefnH definition = OGR_Fld_Create(field.name, field.type);
            const OGRErr created = OGR_L_CreateField(layer, definition, TRUE);
            // The layer keeps its own copy of the definition, so it is freed here, before the
            // check, on success and failure alike.
            OGR_Fld_Destroy(definition);
            if (created != OGRERR_NONE) {
                ADD_FAILURE() << "cannot create field " << field.name;
                return false;
            }
        }
        for (const FixtureFeature &item : fixture.features) {
            OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
            if (fixture.attributes) {
                // The indexes 0, 1 and 2 follow the order of kFields; change both together.
                OGR_F_SetFieldString(feature, 0, item.name.c_str());
                OGR_F_SetFieldInteger64(feature, 1, item.number);
                OGR_F_SetFieldDouble(feature, 2, item.area);
            }
            if (!item.wkt.empty()) {
                OGRGeometryH geometry = nullptr;
                // The parser moves this pointer forward past the text it has read, so it gets a
                // local one. The characters themselves are not changed.
                char *text = const_cast<char *>(item.wkt.c_str());
                if (OGR_G_CreateFromWkt(&text, nullptr, &geometry) != OGRERR_NONE) {
                    ADD_FAILURE() << "bad WKT " << item.wkt;
                    OGR_F_Destroy(feature);
                    return false;
                }
                // The feature takes over the geometry, so destroying the feature below frees both.
                OGR_F_SetGeometryDirectly(feature, geometry);
            }
            const OGRErr written = OGR_L_CreateFeature(layer, feature);
            OGR_F_Destroy(feature);
            if (written != OGRERR_NONE) {
                ADD_FAILURE() << "cannot write " << item.wkt << ": " << CPLGetLastErrorMsg();
                return false;
            }
        }
    }
    // A driver without transactions leaves the flag false, and its features are written directly.
    // An early return above skips this commit.
    if (transaction && GDALDatasetCommitTransaction(dataset.get()) != OGRERR_NONE) {
        ADD_FAILURE() << "cannot write " << path << ": " << CPLGetLastErrorMsg();
        return false;
    }
    return true;
}

// A dataset that cannot be opened gives an empty vector, just like one with no layers; only the
// recorded failure tells them apart.
std::vector<ReadLayer> read_dataset(const std::string &path) {
    GDALAllRegister();
    std::vector<ReadLayer> layers;
    // NAS without a schema says so on opening; the contents are checked.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    Dataset dataset(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    CPLPopErrorHandler();
    if (!dataset) {
        ADD_FAILURE() << "cannot open " << path;
        return layers;
    }
    for (int l = 0; l < GDALDatasetGetLayerCount(dataset.get()); ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(dataset.get(), l);
        ReadLayer read;
        read.name = OGR_L_GetName(layer);
        OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
        for (int f = 0; f < OGR_FD_GetFieldCount(definition); ++f) {
            read.field_names.push_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, f)));
        }
        // The layer owns this reference, so it is not released here. Without one, crs_wkt stays
        // empty, which is_crs answers with false.
        if (OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer)) {
            char *wkt = nullptr;
            OSRExportToWkt(srs, &wkt);
            read.crs_wkt = wkt;
            CPLFree(wkt);
        }
        OGR_L_ResetReading(layer);
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            ReadFeature item;
            item.fid = OGR_F_GetFID(feature);
            for (int f = 0; f < OGR_F_GetFieldCount(feature); ++f) {
                // Pushing a marker for unset and null values keeps fields aligned with
                // field_names, and keeps a null apart from an empty string.
                item.fields.push_back(OGR_F_IsFieldSetAndNotNull(feature, f)
                                          ? OGR_F_GetFieldAsString(feature, f)
                                          : "<null>");
            }
            // With several geometry fields, the vertices of all are joined in one list and
            // geometry_type is that of the last one present.
            for (int g = 0; g < OGR_F_GetGeomFieldCount(feature); ++g) {
                OGRGeometryH geometry = OGR_F_GetGeomFieldRef(feature, g);
                if (geometry == nullptr) continue;
                item.has_geometry = true;
                item.geometry_type = OGRGeometryTypeToName(OGR_G_GetGeometryType(geometry));
                list_vertices(geometry, &item.vertices);
            }
            read.features.push_back(item);
            OGR_F_Destroy(feature);
        }
        layers.push_back(read);
    }
    return layers;
}

// A text that GDAL cannot interpret gives false without recording a test failure.
bool is_crs(const std::string &crs_wkt, const std::string &text) {
    if (crs_wkt.empty()) return false;
    Srs a(OSRNewSpatialReference(crs_wkt.c_str()));
    Srs b(OSRNewSpatialReference(nullptr));
    if (OSRSetFromUserInput(b.get(), text.c_str()) != OGRERR_NONE) return false;
    // Axis order is left out of the comparison, so a geographic CRS stored as longitude, latitude
    // still equals its latitude, longitude form.
    const char *const options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                                   "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    return OSRIsSameEx(a.get(), b.get(), options) != 0;
}

// Takes over the stream, which must be readable; the caller may not use or close it afterwards.
// Flushing and rewinding let a stream that was just written be read from its start.
std::string read_and_close(std::FILE *file) {
    std::string text;
    std::fflush(file);
    std::rewind(file);
    char buffer[4096];
    // Appending by count keeps zero bytes. 10000 bytes arrive as 4096, 4096 and 1808, then a read
    // of 0 ends the loop; a read error ends it too, returning the text so far.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}
