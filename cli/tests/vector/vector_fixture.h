// Vector datasets for the tests, made with GDAL at run time, and the
// reading of what the tool wrote: layers, features with their attributes,
// and every vertex, walked through GDAL's C functions (not the tool's own
// walk).
#ifndef LAGETRANS_CLI_TESTS_VECTOR_VECTOR_FIXTURE_H
#define LAGETRANS_CLI_TESTS_VECTOR_VECTOR_FIXTURE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A feature to write: its geometry as WKT ("" for none) and attributes.
struct FixtureFeature {
    std::string wkt;
    std::string name;         // field "name" (text, may hold umlauts)
    std::int64_t number = 0;  // field "nummer" (64-bit integer)
    double area = 0.0;        // field "flaeche" (real)
};

struct FixtureLayer {
    std::string name;
    std::string geometry_type;  // "Point", "Point25D", "LineString", ... (OGR's names), "" unknown
    std::string crs;            // anything SetFromUserInput takes, "" none
    std::vector<FixtureFeature> features;
    bool attributes = true;  // false: the fields are left out (DXF has fixed ones)
};

// Writes a dataset with driver (GDAL short name) to path. False, with the
// test failed, when GDAL cannot.
bool write_dataset(const std::string &driver, const std::string &path,
                   const std::vector<FixtureLayer> &layers);

// True when GDAL has a driver of this name.
bool has_driver(const std::string &driver);

struct Vertex {
    double x = 0, y = 0, z = 0, m = 0;
    bool has_z = false;
    bool has_m = false;
};

struct ReadFeature {
    std::int64_t fid = -1;
    std::vector<std::string> fields;  // every field as text, in field order
    bool has_geometry = false;
    std::string geometry_type;     // OGR's name of the geometry's type
    std::vector<Vertex> vertices;  // every vertex of every geometry field
};

struct ReadLayer {
    std::string name;
    std::vector<std::string> field_names;
    std::string crs_wkt;  // "" when the layer has none
    std::vector<ReadFeature> features;
};

// Every layer of a dataset; empty, with the test failed, when it cannot be
// opened.
std::vector<ReadLayer> read_dataset(const std::string &path);

// Everything written to file (a tmpfile), read from its start; closes it.
std::string read_and_close(std::FILE *file);

// Whether crs_wkt is the same CRS as the text (SetFromUserInput), axis
// order aside.
bool is_crs(const std::string &crs_wkt, const std::string &text);

#endif
