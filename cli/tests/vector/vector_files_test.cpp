// GIS vector files through GDAL: datasets made here with GDAL, transformed
// by transform_vector_file, and read back with GDAL. Every output vertex
// must be the prepared transformation of its input vertex to the last bit
// (easting or longitude as the geometry's x), attributes, FIDs, M values
// and names must be kept, the output layer must carry the target's CRS, a
// layer in another CRS than the source system's is refused, and failing
// features are reported and left out or kept apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"
#include "transform/vector_dispatch.h"
#include "vector_fixture.h"

namespace {

using lagetrans::HeightMode;

// The example systems without their datum grids, where the tool gives
// trans_dll's results (see run_tool.h).
std::string example_systems() { return LAGETRANS_SYSTEMS_WITHOUT_GRIDS; }

// Steps on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa". With "\n" as the needle it gives the number of complete lines a run has reported.
int count_of(const std::string &text, const std::string &needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// Reads in binary mode, so line ends and UTF-8 bytes come back as they are on disk. A file that
// cannot be opened gives an empty string, not an error.
std::string file_bytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Lagestatus of data/systems.
constexpr int kDhdnGk = 100;  // zone chosen per point: no CRS
// The tests pair this Lagestatus with EPSG:31467, whose eastings carry the zone as their leading
// digit: 3534567 lies 34567 m east of the central meridian of zone 3.
constexpr int kDhdnGk3 = 103;
constexpr int kEtrs89Utm = 489;  // zone chosen per point: no CRS
// The outputs are expected in EPSG:4647, UTM 32 with the zone number in front of the easting: the
// central meridian is at 32500000, not at 500000 as in EPSG:25832.
constexpr int kEtrs89Utm32 = 432;
// Paired with EPSG:4258 in the tests: degrees, with the longitude as the geometry's x.
constexpr int kEtrs89Geographic = 910;
// Paired with EPSG:4936 in the tests: X, Y and Z in metres, passed on in that order, without the
// swap the other systems need.
constexpr int kEtrs89Geocentric = 911;

// The exit status and the report text of one run. The tests expect status 0 when no feature
// failed, 1 when at least one did, and 2 when the run was refused; -1 stands only until the call
// has returned.
struct Outcome {
    int status = -1;
    std::string err;
};

// Prepares a transformation of its own for each call and collects the reports in a temporary file,
// so that tests can compare the text. read_and_close takes the stream over: it must not be used or
// closed again afterwards.
Outcome run(const VectorRequest &request, const lagetrans::Directory &directory, int source,
            int target, HeightMode heights = HeightMode::ellipsoidal) {
    const lagetrans::Transformation transformation(directory, source, target, heights);
    std::FILE *err = std::tmpfile();
    Outcome outcome;
    outcome.status = transform_vector_file(request, directory, transformation, err);
    outcome.err = read_and_close(err);
    return outcome;
}

// Progress is off because several tests compare the whole of err, even with the empty string. Two
// threads make each run show that results stay with their features when the work is shared. The
// remaining options keep their defaults until a test sets them.
VectorRequest request_for(const std::string &input, const std::string &output) {
    VectorRequest request;
    request.input = input;
    request.output = output;
    request.progress = false;
    request.threads = 2;
    return request;
}

// Goes by the parsed kind and not by the type text of the system, which may have more words after
// its keyword. All swapping of axes in expected_vertex hangs on this answer.
bool is_geocentric(const lagetrans::System &system) {
    return system.kind == lagetrans::SystemKind::geocentric;
}

// The vertex the output must hold for an input vertex: the prepared
// transformation of the single point, the geometry's x being the easting
// or longitude (geocentric: X), Z the same kind of height as the input's.
Vertex expected_vertex(const lagetrans::Transformation &transformation, const Vertex &in,
                       std::int32_t *code) {
    // transform takes northing or latitude first, while a geometry has easting or longitude as x.
    // So x and y are swapped on the way in and again on the way out, but each time only if the
    // system on that side is not geocentric. From GK to geocentric, for instance, only the input
    // is swapped.
    const bool from_geocentric = is_geocentric(transformation.source());
    const bool to_geocentric = is_geocentric(transformation.target());
    // A vertex without Z is computed at height 0. The height that results is dropped further down,
    // as the vertex stays two-dimensional.
    const double h = in.has_z ? in.z : 0.0;
    // For a projected or geographic target this holds northing or latitude, easting or longitude,
    // the ellipsoidal height and the normal height; for a geocentric one the first three are X, Y
    // and Z.
    double out[4];
    *code = from_geocentric ? transformation.transform(in.x, in.y, h, out)
                            : transformation.transform(in.y, in.x, h, out);
    // Starting from a copy carries M, has_m and has_z over unchanged, and for a vertex without Z
    // also the stored z, which expect_transformed compares as well.
    Vertex expected = in;
    expected.x = to_geocentric ? out[0] : out[1];
    expected.y = to_geocentric ? out[1] : out[0];
    if (in.has_z) {
        // A geocentric target has no normal height: its third value is the coordinate Z, so out[2]
        // is taken there even in normal height mode.
        const bool normal =
            !to_geocentric && transformation.height_mode() == HeightMode::normal;
        expected.z = normal ? out[3] : out[2];
    }
    return expected;
}

// Compares every layer of output with the same layer of input: names,
// fields, FIDs, attributes, vertices. Features whose input FID is in
// missing must not be in the output.
void expect_transformed(const std::vector<ReadLayer> &input, const std::vector<ReadLayer> &output,
                        const lagetrans::Transformation &transformation,
                        const std::set<std::int64_t> &missing = {}, bool same_fids = true,
                        double tolerance = 0.0) {
    // A fatal assertion leaves only this function, not the test that called it. Callers that go on
    // to index the output therefore check its size themselves or use at().
    ASSERT_EQ(output.size(), input.size());
    for (size_t l = 0; l < input.size(); ++l) {
        const ReadLayer &in = input[l];
        const ReadLayer &out = output[l];
        SCOPED_TRACE("layer " + in.name);
        EXPECT_EQ(out.name, in.name);
        EXPECT_EQ(out.field_names, in.field_names);
        // Counts through the output's features on its own, because features in missing advance
        // only the input. With input FIDs 1, 2, 3, 4 and missing {2}, the output's positions 0, 1,
        // 2 are compared with FIDs 1, 3, 4. This also demands that the output keeps the input's
        // order.
        size_t o = 0;
        for (const ReadFeature &feature : in.features) {
            if (missing.count(feature.fid) > 0) continue;
            SCOPED_TRACE("feature " + std::to_string(feature.fid));
            ASSERT_LT(o, out.features.size());
            const ReadFeature &result = out.features[o++];
            // Formats number features differently, so a change of format can give new FIDs.
            // Callers then switch this off and the pairing rests on the order alone.
            if (same_fids) {
                EXPECT_EQ(result.fid, feature.fid);
            }
            EXPECT_EQ(result.fields, feature.fields);
            EXPECT_EQ(result.has_geometry, feature.has_geometry);
            EXPECT_EQ(result.geometry_type, feature.geometry_type);
            // Fatal, because the loop below indexes both lists with the same v.
            ASSERT_EQ(result.vertices.size(), feature.vertices.size());
            for (size_t v = 0; v < feature.vertices.size(); ++v) {
                SCOPED_TRACE("vertex " + std::to_string(v + 1));
                std::int32_t code = 0;
                // The code is not looked at here: features whose failure keeps them out of the
                // output must be named in missing. Those with a height model code are written, and
                // their values are compared like any others.
                const Vertex expected = expected_vertex(transformation, feature.vertices[v], &code);
                const Vertex &got = result.vertices[v];
                // Exact equality is the rule, as the tool and expected_vertex should go through
                // the same arithmetic; a tolerance is only for formats that write coordinates as
                // rounded text. Note that a NaN on both sides would not count as equal.
                if (tolerance == 0.0) {
                    EXPECT_EQ(got.x, expected.x);
                    EXPECT_EQ(got.y, expected.y);
                    EXPECT_EQ(got.z, expected.z);
                } else {
                    EXPECT_NEAR(got.x, expected.x, tolerance);
                    EXPECT_NEAR(got.y, expected.y, tolerance);
                    EXPECT_NEAR(got.z, expected.z, tolerance);
                }
                EXPECT_EQ(got.has_z, expected.has_z);
                EXPECT_EQ(got.has_m, expected.has_m);
                // Without an M in the vertex the stored number has no meaning, so only the flag
                // above is compared.
                if (expected.has_m) {
                    EXPECT_EQ(got.m, expected.m);
                }
            }
        }
        // Catches surplus features, above all one that is in missing but was written all the same:
        // with four in and one missing, o ends at 3 and the output must hold exactly 3.
        EXPECT_EQ(o, out.features.size());
    }
}

// Parcels, boundary points and lines around Kassel in DHDN / GK zone 3.
std::vector<FixtureLayer> gauss_krueger_layers(const std::string &crs) {
    // The order matters: OtherFormatsEveryVertexAndAttribute picks layers by position and drops
    // the last feature of the lines, the one with M. Between them the layers hold a feature
    // without geometry, a negative height, lines with and without Z, several parts, a polygon with
    // a hole and circular arcs, so each way through the geometry code has an example.
    return {
        {"grenzpunkte", "Point25D", crs,
         {{"POINT Z (3534567.125 5685432.25 152.5)", "GP 1", 1, 0.0},
          {"POINT Z (3534601.5 5685470.75 153.25)", "GP 2 Straße", 2, 0.0},
          {"", "ohne Geometrie", 3, 0.0},
          {"POINT Z (3499999.999 5650000.001 -12.5)", "GP 4", 4, 0.0}}},
        {"linien", "", crs,
         {{"LINESTRING (3534567.125 5685432.25, 3534601.5 5685470.75, 3534650 5685500)",
           "Grenze", 10, 0.0},
          {"MULTILINESTRING ((3520000 5670000, 3520100 5670100), (3520200 5670200, 3520300 "
           "5670250, 3520400 5670400))",
           "Zaun", 11, 0.0},
          {"LINESTRING ZM (3530000 5680000 140 0, 3530050 5680010 141 50.25)", "Messlinie", 12,
           0.0}}},
        {"flurstuecke", "MultiPolygon25D", crs,
         {{"MULTIPOLYGON Z (((3534500 5685400 150, 3534700 5685400 151, 3534700 5685600 152, "
           "3534500 5685600 151, 3534500 5685400 150), (3534550 5685450 150, 3534600 5685450 "
           "150, 3534600 5685500 150, 3534550 5685450 150)), ((3535000 5686000 160, 3535100 "
           "5686000 160, 3535100 5686100 161, 3535000 5686000 160)))",
           "Flurstück 12/3 mit Hof", 123, 41250.5}}},
        {"boegen", "", crs,
         {{"CURVEPOLYGON (COMPOUNDCURVE (CIRCULARSTRING (3540000 5690000, 3540050 5690050, "
           "3540100 5690000), (3540100 5690000, 3540000 5690000)))",
           "Kreisbogen", 20, 0.0},
          {"MULTIPOINT Z ((3540000 5690000 100), (3540010 5690010 101))", "Punkte", 21,
           0.0}}},
    };
}

// Returns the layers as read back from the file, not as given. What the format itself changes when
// it is written, such as FIDs, field names or digits, is then already in the expected values, and
// differences come from the transformation alone. A failed write gives an empty list, which the
// callers' size checks turn into a failure.
std::vector<ReadLayer> made(const std::string &driver, const std::string &path,
                            const std::vector<FixtureLayer> &layers) {
    if (!write_dataset(driver, path, layers)) return {};
    return read_dataset(path);
}

// Each test gets a new object, and so a temporary directory of its own: the same file names in two
// tests do not meet.
class VectorFiles : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so the bodies need to ask only for
    // single drivers. The members below are constructed before this, even in a build without GDAL.
    void SetUp() override {
        if (!vector_files_supported()) GTEST_SKIP() << "built without GDAL";
    }

    // The systems without datum grids. Tests that need the grids or a changed definition build a
    // Directory of their own and must pass that one to the run and to the expected transformation
    // alike.
    lagetrans::Directory directory_{example_systems()};
    fixtures::TempDir temp_;
};

TEST_F(VectorFiles, GeoPackageEveryVertexAsThePreparedTransformationInBothHeightModes) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    const std::string input = temp_.file("gk3.gpkg");
    const std::vector<ReadLayer> in = made("GPKG", input, gauss_krueger_layers("EPSG:31467"));
    ASSERT_EQ(in.size(), 4u);
    // One input goes through both modes, so the mode alone decides which height is expected:
    // expected_vertex takes out[2] for ellipsoidal and out[3] for normal heights.
    for (const HeightMode heights : {HeightMode::ellipsoidal, HeightMode::normal}) {
        const bool normal = heights == HeightMode::normal;
        SCOPED_TRACE(normal ? "normal heights" : "ellipsoidal heights");
        // A name for each mode, as an output that exists would be refused in the second round.
        const std::string output = temp_.file(normal ? "utm32_n.gpkg" : "utm32_e.gpkg");
        const Outcome outcome = run(request_for(input, output), directory_, kDhdnGk3,
                                    kEtrs89Utm32, heights);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // A run without failures, misfits or open questions about the CRS says nothing at all, not
        // even a summary.
        EXPECT_EQ(outcome.err, "");
        const std::vector<ReadLayer> out = read_dataset(output);
        expect_transformed(in, out,
                           lagetrans::Transformation(directory_, kDhdnGk3, kEtrs89Utm32, heights));
        for (const ReadLayer &layer : out) EXPECT_TRUE(is_crs(layer.crs_wkt, "EPSG:4647"));
    }
}

// Each format written and read by its own driver; the output format
// follows the output's extension or the request's format. Formats of one
// layer get one layer of the set.
TEST_F(VectorFiles, OtherFormatsEveryVertexAndAttribute) {
    // One conversion: how the input is made, how the output's format is chosen, and how strictly
    // the two are compared. input_driver and output_driver are there to skip the case if GDAL
    // lacks either.
    struct Case {
        const char *input_driver;
        const char *input_name;  // its stem names the layer
        size_t layer;            // of gauss_krueger_layers
        const char *geometry_type;
        const char *output_name;
        const char *format;  // "" from the extension
        const char *output_driver;
        bool same_fids;
        double tolerance;  // 0: to the last bit; GML writes 15 significant digits
    };
    // The fifth case has the extension .dat, which names no format of the list, so it passes only
    // if the request's format takes precedence. FIDs are expected to survive where the format
    // stays the same, except in GML.
    const Case cases[] = {
        {"ESRI Shapefile", "flurstuecke.shp", 2, "MultiPolygon25D", "out/flurstuecke.shp", "",
         "ESRI Shapefile", true, 0.0},
        {"GeoJSON", "punkte.geojson", 0, "Point25D", "punkte_utm.json", "", "GeoJSON", true, 0.0},
        {"FlatGeobuf", "linien.fgb", 1, "", "linien_utm.fgb", "", "FlatGeobuf", true, 0.0},
        {"GML", "linien.gml", 1, "", "linien_utm.gml", "", "GML", false, 1e-6},
        {"GPKG", "punkte.gpkg", 0, "Point25D", "punkte_utm.dat", "GeoJSON", "GeoJSON", false, 0.0},
        {"GeoJSON", "flaechen.geojson", 2, "MultiPolygon25D", "flaechen_utm.gpkg", "", "GPKG",
         false, 0.0},
    };
    const std::vector<FixtureLayer> layers = gauss_krueger_layers("EPSG:31467");
    const lagetrans::Transformation transformation(directory_, kDhdnGk3, kEtrs89Utm32);
    // A Shapefile's layer is named after its file. To compare equal names, the output must be
    // flurstuecke.shp as well, so it needs a directory of its own beside the input.
    std::filesystem::create_directories(temp_.file("out"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.input_name) + " -> " + c.output_name);
        // Goes on with the next case instead of using GTEST_SKIP, which would leave the test and
        // drop the formats that are available.
        if (!has_driver(c.input_driver) || !has_driver(c.output_driver)) {
            std::printf("skipped %s: no driver\n", c.input_name);
            continue;
        }
        // A copy, because the name, the geometry type and the features are changed below and later
        // cases use the same layer again: layer 1 serves both FlatGeobuf and GML.
        FixtureLayer layer = layers[c.layer];
        // Must be the file's stem, since some formats take the layer's name from the file, and the
        // comparison expects the same name on both sides.
        layer.name = std::filesystem::path(c.input_name).stem().string();
        layer.geometry_type = c.geometry_type;
        if (c.layer == 1) layer.features.pop_back();  // the 2D lines alone, no ZM line
        const std::string input = temp_.file(c.input_name);
        const std::vector<ReadLayer> in = made(c.input_driver, input, {layer});
        ASSERT_EQ(in.size(), 1u);
        VectorRequest request = request_for(input, temp_.file(c.output_name));
        request.format = c.format;
        const Outcome outcome = run(request, directory_, kDhdnGk3, kEtrs89Utm32);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        const std::vector<ReadLayer> out = read_dataset(request.output);
        expect_transformed(in, out, transformation, {}, c.same_fids, c.tolerance);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(is_crs(out[0].crs_wkt, "EPSG:4647")) << out[0].crs_wkt;
    }
}

// Formats that GDAL reads but that are not written here: DXF (made with
// GDAL, which writes DXF with its fixed fields only) and NAS (which GDAL
// does not write: a small ALKIS document), both into a GeoPackage.
TEST_F(VectorFiles, DxfAndNasInput) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    const lagetrans::Transformation transformation(directory_, kDhdnGk3, kEtrs89Utm32);
    std::vector<std::string> inputs;
    // Each input is added only if its driver is there, so one of the two is enough for the test to
    // run.
    if (has_driver("DXF")) {
        FixtureLayer entities{"entities", "", "",
                              {{"LINESTRING Z (3534567.125 5685432.25 150, 3534601.5 5685470.75 151)",
                                "", 0, 0.0},
                               {"POINT Z (3534567.125 5685432.25 150)", "", 0, 0.0},
                               {"POLYGON ((3534500 5685400, 3534700 5685400, 3534700 5685600, "
                                "3534500 5685400))",
                                "", 0, 0.0}},
                              false};
        ASSERT_TRUE(write_dataset("DXF", temp_.file("plan.dxf"), {entities}));
        inputs.push_back(temp_.file("plan.dxf"));
    }
    if (has_driver("NAS")) {
        // The coordinates stand easting first although the document names its system by a URN. The
        // ring repeats its first point at the end, so the polygon of four corners has five
        // positions.
        temp_.write("alkis.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<AX_Bestandsdatenauszug xmlns=\"http://www.adv-online.de/namespaces/adv/gid/6.0\" "
                    "xmlns:gml=\"http://www.opengis.net/gml/3.2\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xsi:schemaLocation=\"http://www.adv-online.de/namespaces/adv/gid/6.0 "
                    "NAS-Operationen.xsd\">\n"
                    "<enthaelt><wfs:FeatureCollection "
                    "xmlns:wfs=\"http://www.adv-online.de/namespaces/adv/gid/wfs\" gml:id=\"s1\">\n"
                    "<gml:featureMember><AX_Flurstueck gml:id=\"DENW36AL10000001\">\n"
                    "<position><gml:Polygon gml:id=\"p1\" srsName=\"urn:adv:crs:DE_DHDN_3GK3\">"
                    "<gml:exterior><gml:LinearRing><gml:posList>3534500.125 5685400.5 "
                    "3534700.25 5685400.75 3534700 5685600 3534500 5685600 3534500.125 "
                    "5685400.5</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon>"
                    "</position>\n"
                    "<flurstueckskennzeichen>05123400100012______</flurstueckskennzeichen>\n"
                    "<amtlicheFlaeche>40000.0</amtlicheFlaeche>\n"
                    "</AX_Flurstueck></gml:featureMember>\n"
                    "</wfs:FeatureCollection></enthaelt>\n"
                    "</AX_Bestandsdatenauszug>\n");
        inputs.push_back(temp_.file("alkis.xml"));
    }
    if (inputs.empty()) GTEST_SKIP() << "no DXF or NAS driver";
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input);
        // The expected vertices start from what GDAL makes of the file, so the test does not
        // depend on how the driver divides it into layers or which attributes it adds.
        const std::vector<ReadLayer> in = read_dataset(input);
        ASSERT_FALSE(in.empty());
        ASSERT_FALSE(in[0].features.empty());
        // Gives plan.dxf.gpkg or alkis.xml.gpkg: the last extension alone decides the output's
        // format.
        const std::string output = input + ".gpkg";
        const Outcome outcome = run(request_for(input, output), directory_, kDhdnGk3, kEtrs89Utm32);
        // err is only shown and not required to be empty, as the DXF layer is made without a CRS
        // that could be compared with the source system's.
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        expect_transformed(in, read_dataset(output), transformation, {}, false);
    }
}

// The geometry's x is the longitude of a geographic system and X of a
// geocentric one, whatever the library's order of the axes.
TEST_F(VectorFiles, GeographicAndGeocentricAxes) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    // A single geometry with source and target, chosen so that the geocentric system stands once
    // on each side against both a geographic and a projected partner or one of them.
    struct Case {
        int source;
        const char *source_crs;
        const char *wkt;
        int target;
        const char *target_crs;
    };
    // The line has no Z although its target is geocentric: X and Y are expected as computed at
    // height 0, and the output vertices stay two-dimensional. The geographic inputs have the
    // longitude first, 9.4567 before 51.3124, against the axis order of EPSG:4258.
    const Case cases[] = {
        {kEtrs89Geographic, "EPSG:4258", "POINT Z (9.4567 51.3124 180.5)", kDhdnGk3,
         "EPSG:31467"},
        {kEtrs89Geographic, "EPSG:4258", "LINESTRING (9.4 51.3, 9.5 51.35)", kEtrs89Geocentric,
         "EPSG:4936"},
        {kEtrs89Geocentric, "EPSG:4936", "POINT Z (3973878.8843 629326.0757 4932622.8549)",
         kEtrs89Geographic, "EPSG:4258"},
        {kEtrs89Geocentric, "EPSG:4936", "POINT Z (3973878.8843 629326.0757 4932622.8549)",
         kDhdnGk3, "EPSG:31467"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.target) + " " + c.wkt);
        const std::string input = temp_.file("in" + std::to_string(n) + ".gpkg");
        // n is raised here, after the input's name has used it, so both files of a case have the
        // same number: in0.gpkg and out0.gpkg.
        const std::string output = temp_.file("out" + std::to_string(n++) + ".gpkg");
        const std::vector<ReadLayer> in =
            made("GPKG", input, {{"punkte", "", c.source_crs, {{c.wkt, "P", 1, 0.0}}}});
        const Outcome outcome = run(request_for(input, output), directory_, c.source, c.target);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<ReadLayer> out = read_dataset(output);
        expect_transformed(in, out, lagetrans::Transformation(directory_, c.source, c.target));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(is_crs(out[0].crs_wkt, c.target_crs));
    }
}

// The layer's CRS against the source system's from crs.txt: the same
// system written another way passes, another system is refused (nothing
// written) unless ignore_crs.
TEST_F(VectorFiles, LayerCrsAgainstTheSourceSystem) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    // accepted tells whether the layer's CRS counts as that of Lagestatus 103. The point is the
    // same in every case, so only the CRS decides.
    struct Case {
        const char *crs;
        bool accepted;
    };
    const Case cases[] = {
        {"EPSG:31467", true},
        // GK zone 3 on Bessel with the datum shift to WGS 84 attached.
        {"+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel "
         "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +no_defs",
         true},
        {"EPSG:25832", false},  // ETRS89 / UTM 32 without the zone number
        {"EPSG:31468", false},  // GK zone 4
        {"EPSG:4647", false},   // the target's
        {"EPSG:4326", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.crs);
        const std::string input = temp_.file("crs" + std::to_string(n) + ".gpkg");
        const std::string output = temp_.file("crs_out" + std::to_string(n++) + ".gpkg");
        made("GPKG", input,
             {{"punkte", "Point25D", c.crs, {{"POINT Z (3534567 5685432 150)", "P", 1, 0.0}}}});
        // The run without ignore_crs. For the accepted cases it must go through silently, and they
        // end there.
        const Outcome refused = run(request_for(input, output), directory_, kDhdnGk3, kEtrs89Utm32);
        if (c.accepted) {
            EXPECT_EQ(refused.status, 0) << refused.err;
            EXPECT_EQ(refused.err, "");
            continue;
        }
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("layer \"punkte\" is in "), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("but Lagestatus 103 is EPSG:31467"), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("is the source system right?"), std::string::npos);
        // The refusal has to come before the output is created. The second run needs this too: it
        // writes to the same path without overwrite and would otherwise be refused because the
        // file exists.
        EXPECT_FALSE(std::filesystem::exists(output));

        VectorRequest request = request_for(input, output);
        // The coordinates are then taken as Lagestatus 103 whatever the layer claims. The mismatch
        // is still reported, but the status is 0 and the output has the target's CRS.
        request.ignore_crs = true;
        const Outcome ignored = run(request, directory_, kDhdnGk3, kEtrs89Utm32);
        EXPECT_EQ(ignored.status, 0) << ignored.err;
        EXPECT_NE(ignored.err.find("transformed as Lagestatus 103 (--ignore-crs)"),
                  std::string::npos)
            << ignored.err;
        // at(0) throws on an empty dataset, so an unreadable output fails the test instead of
        // being indexed.
        EXPECT_TRUE(is_crs(read_dataset(output).at(0).crs_wkt, "EPSG:4647"));
    }
}

// A Shapefile keeps its CRS in an ESRI .prj; read back it must still count
// as the source's EPSG:31467.
TEST_F(VectorFiles, ShapefilePrjIsTheSourceSystem) {
    if (!has_driver("ESRI Shapefile")) GTEST_SKIP() << "no Shapefile driver";
    const std::string input = temp_.file("punkte.shp");
    made("ESRI Shapefile", input,
         {{"punkte", "Point25D", "EPSG:31467", {{"POINT Z (3534567 5685432 150)", "P", 1, 0.0}}}});
    // Makes sure that the CRS really went through a .prj; without one the test would not show what
    // it is meant to.
    ASSERT_TRUE(std::filesystem::exists(temp_.file("punkte.prj")));
    const Outcome outcome =
        run(request_for(input, temp_.file("utm.gpkg")), directory_, kDhdnGk3, kEtrs89Utm32);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Empty means more than success: neither a difference between the two systems was reported nor
    // a CRS that could not be checked.
    EXPECT_EQ(outcome.err, "");
}

// Systems without an entry in crs.txt (zones chosen per point): the output
// gets no CRS and the tool says so; the input's CRS cannot be checked.
TEST_F(VectorFiles, SystemsWithoutCrs) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    const std::string input = temp_.file("gk3.gpkg");
    const std::vector<ReadLayer> in =
        made("GPKG", input,
             {{"punkte", "Point25D", "EPSG:31467", {{"POINT Z (3534567 5685432 150)", "P", 1, 0.0}}}});

    // The missing CRS is on the target's side here, on the source's side in the last run. The same
    // input serves for both.
    const Outcome to_zones =
        run(request_for(input, temp_.file("zones.gpkg")), directory_, kDhdnGk3, kEtrs89Utm);
    EXPECT_EQ(to_zones.status, 0) << to_zones.err;
    // Compared as a whole, so this note must be the only output: the source's CRS is known and
    // agrees.
    EXPECT_EQ(to_zones.err,
              "lagetrans transform: Lagestatus 489 has no reference system in crs.txt: the "
              "output is written without one\n");
    const std::vector<ReadLayer> out = read_dataset(temp_.file("zones.gpkg"));
    // Without a CRS only the label is missing; the coordinates are still those of the prepared
    // transformation.
    expect_transformed(in, out, lagetrans::Transformation(directory_, kDhdnGk3, kEtrs89Utm));
    // GeoPackage: no CRS is the "undefined Cartesian" one.
    EXPECT_EQ(out.at(0).crs_wkt.rfind("LOCAL_CS[\"Undefined Cartesian SRS\"", 0), 0u)
        << out.at(0).crs_wkt;
    if (has_driver("ESRI Shapefile")) {
        const Outcome shapefile =
            run(request_for(input, temp_.file("zones.shp")), directory_, kDhdnGk3, kEtrs89Utm);
        EXPECT_EQ(shapefile.status, 0) << shapefile.err;
        // A Shapefile has no "undefined" system to name, so the .prj is left out altogether and
        // the CRS reads back as an empty text.
        EXPECT_EQ(read_dataset(temp_.file("zones.shp")).at(0).crs_wkt, "");
        EXPECT_FALSE(std::filesystem::exists(temp_.file("zones.prj")));
    }

    // Lagestatus 100 gives nothing to compare with, so the layer's EPSG:31467 is accepted
    // unchecked with status 0, and the note names it so that the user can judge.
    const Outcome from_zones =
        run(request_for(input, temp_.file("from_zones.gpkg")), directory_, kDhdnGk, kEtrs89Utm32);
    EXPECT_EQ(from_zones.status, 0) << from_zones.err;
    EXPECT_NE(from_zones.err.find("lagetrans transform: Lagestatus 100 has no reference system "
                                  "in crs.txt: the input's reference system, EPSG:31467 (DHDN / "
                                  "3-degree Gauss-Kruger zone 3), is not checked\n"),
              std::string::npos)
        << from_zones.err;
}

// Features with a vertex that fails (1 to 999) are not written and are
// reported with their FID, code and German text; height model failures
// (from 1000 on) and points that do not fit the source system are written
// and reported; --strict makes the latter failures; --keep-failed writes
// the failed features unchanged to a layer of their own (or, where the
// format holds one layer, a file of their own).
TEST_F(VectorFiles, FailingFeatures) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    // One feature for each outcome, with FIDs 1 to 4: good, failing at its second vertex, outside
    // the height model, and with an easting whose leading 4 belongs to another zone. The failing
    // line also has a good first vertex: one bad vertex is enough to keep the whole feature out.
    const std::vector<FixtureLayer> layers = {
        {"punkte", "", "EPSG:31467",
         {{"POINT Z (3534567 5685432 150)", "gut", 1, 0.0},
          {"LINESTRING Z (3534567 5685432 150, 1e30 5685432 150)", "fern", 2, 0.0},
          {"POINT Z (3534567 6700000 150)", "nördlich", 3, 0.0},
          {"POINT Z (4512345 5685432 150)", "Zone 4", 4, 0.0}}}};
    const std::string input = temp_.file("fehler.gpkg");
    const std::vector<ReadLayer> in = made("GPKG", input, layers);
    ASSERT_EQ(in.size(), 1u);
    // Normal heights are needed for the third feature: its failure comes from the height model,
    // which the tests in ellipsoidal mode do not look at.
    const lagetrans::Transformation transformation(directory_, kDhdnGk3, kEtrs89Utm32,
                                                   HeightMode::normal);
    std::int32_t code = 0;
    // Called for the code alone. Both codes are asserted first, so that a change in the
    // transformation shows up here and not as a puzzling difference in the messages below.
    // Positions count from 0 here and from 1 in the reports: features[1].vertices[1] is "feature
    // 2, vertex 2".
    expected_vertex(transformation, in[0].features[1].vertices[1], &code);
    ASSERT_EQ(code, 303);
    expected_vertex(transformation, in[0].features[2].vertices[0], &code);
    ASSERT_EQ(code, 1108);

    struct Case {
        bool strict;
        bool keep_failed;
        const char *output;
    };
    for (const Case c : {Case{false, false, "plain.gpkg"}, Case{true, false, "strict.gpkg"},
                         Case{true, true, "kept.gpkg"}}) {
        SCOPED_TRACE(c.output);
        VectorRequest request = request_for(input, temp_.file(c.output));
        request.strict = c.strict;
        request.keep_failed = c.keep_failed;
        const Outcome outcome = run(request, directory_, kDhdnGk3, kEtrs89Utm32, HeightMode::normal);
        // 1 in all three cases, since feature 2 fails with or without strict. What a misfit alone
        // does to the status is tested in MisfitsAloneLeaveTheExitStatusUnlessStrict.
        EXPECT_EQ(outcome.status, 1);
        // The end of the message for a feature that failed. Feature 4 gets it too under strict,
        // followed by the option's name as the reason.
        const std::string not_written =
            c.keep_failed ? "; written unchanged to layer \"punkte_failed\"" : "; not written";
        EXPECT_NE(outcome.err.find("lagetrans transform: layer \"punkte\", feature 2, vertex 2: "
                                   "code 303: " +
                                   lagetrans::message(303, transformation.height_model_path()) +
                                   not_written + "\n"),
                  std::string::npos)
            << outcome.err;
        // The same in every case: strict does not turn a code from 1000 on into a failure.
        EXPECT_NE(outcome.err.find("layer \"punkte\", feature 3, vertex 1: code 1108: "
                                   "Für diese Länge bzw. Breite liegt kein Geoidmodell vor; "
                                   "feature written\n"),
                  std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find(std::string("layer \"punkte\", feature 4, vertex 1: does not "
                                               "fit Lagestatus 103: ") +
                                   lagetrans::describe(lagetrans::SourceFit::wrong_zone) +
                                   (c.strict ? not_written + " (--strict)" : "; transformed") +
                                   "\n"),
                  std::string::npos)
            << outcome.err;
        // Without strict, features 1, 3 and 4 are written and 2 fails; with strict, 4 fails as
        // well and leaves 1 and 3. Features kept in the failed layer still count as failed, not as
        // written.
        EXPECT_NE(outcome.err.find(c.strict ? "4 features: 2 written, 2 failed"
                                            : "4 features: 3 written, 1 failed"),
                  std::string::npos)
            << outcome.err;

        std::vector<ReadLayer> out = read_dataset(request.output);
        // The FIDs that expect_transformed must skip in the input; feature 3 is not among them,
        // because it is written in spite of its code.
        std::set<std::int64_t> missing = {2};
        if (c.strict) missing.insert(4);
        ASSERT_EQ(out.size(), c.keep_failed ? 2u : 1u);
        if (c.keep_failed) {
            // Has to be a copy: pop_back destroys the layer in the vector. It is removed because
            // expect_transformed wants as many output layers as input layers.
            const ReadLayer failed = out[1];
            out.pop_back();
            EXPECT_EQ(failed.name, "punkte_failed");
            // The source's CRS and not the target's, as the coordinates in this layer were not
            // transformed.
            EXPECT_TRUE(is_crs(failed.crs_wkt, "EPSG:31467"));
            ASSERT_EQ(failed.features.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                // The failed features in their input order: position 0 is FID 2 at index 1,
                // position 1 is FID 4 at index 3. Even the good first vertex of FID 2 must be
                // untransformed.
                const ReadFeature &original = in[0].features[i == 0 ? 1 : 3];
                EXPECT_EQ(failed.features[i].fields, original.fields);
                ASSERT_EQ(failed.features[i].vertices.size(), original.vertices.size());
                for (size_t v = 0; v < original.vertices.size(); ++v) {
                    EXPECT_EQ(failed.features[i].vertices[v].x, original.vertices[v].x);
                    EXPECT_EQ(failed.features[i].vertices[v].y, original.vertices[v].y);
                    EXPECT_EQ(failed.features[i].vertices[v].z, original.vertices[v].z);
                }
            }
        }
        expect_transformed(in, out, transformation, missing);
    }
}

// More features than one batch holds: vertices and reports stay with their
// features across batches (and transactions of the output).
TEST_F(VectorFiles, ManyFeaturesAcrossBatches) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    FixtureLayer layer{"punkte", "", "EPSG:31467", {}};
    constexpr int kFeatures = 20000;
    constexpr int kFailing = 12000;  // in the second batch
    // Every feature has its own coordinates and name, so a result that ends up with a neighbour is
    // noticed. Points and lines alternate to make the number of vertices per feature uneven: a
    // vertex's position in a batch cannot be worked out from the feature's number.
    for (int i = 0; i < kFeatures; ++i) {
        char wkt[160];
        // 12000 is even, so the failing feature is a point and its report has to name vertex 1.
        const double easting = i == kFailing ? 1e30 : 3500000.0 + 7.25 * i;
        if (i % 2 == 0) {
            // %.17g gives back the same double when read and keeps 1e30 short, where %.3f would
            // write out all its 31 digits before the decimal point.
            std::snprintf(wkt, sizeof wkt, "POINT Z (%.17g %.3f %.3f)", easting,
                          5600000.0 + 3.5 * i, 0.01 * i);
        } else {
            std::snprintf(wkt, sizeof wkt, "LINESTRING Z (%.17g %.3f 1, %.3f %.3f 2)", easting,
                          5600000.0 + 3.5 * i, 3500010.0 + 7.25 * i, 5600010.0 + 3.5 * i);
        }
        layer.features.push_back({wkt, "P" + std::to_string(i), i, 0.0});
    }
    const std::string input = temp_.file("viele.gpkg");
    const std::vector<ReadLayer> in = made("GPKG", input, {layer});
    // Fatal, because the FIDs and the counts below hold only if every feature was really stored.
    ASSERT_EQ(in.at(0).features.size(), static_cast<size_t>(kFeatures));
    const std::string output = temp_.file("viele_utm.gpkg");
    const Outcome outcome = run(request_for(input, output), directory_, kDhdnGk3, kEtrs89Utm32);
    EXPECT_EQ(outcome.status, 1);
    // The failure and the summary: a point that fails by its code is not
    // reported as a misfit as well (outcome.h).
    EXPECT_EQ(count_of(outcome.err, "\n"), 2) << outcome.err;
    // GeoPackage FIDs count from 1.
    EXPECT_NE(outcome.err.find("layer \"punkte\", feature " + std::to_string(kFailing + 1) +
                               ", vertex 1: code 303: "),
              std::string::npos)
        << outcome.err;
    // The summary adds up over all batches, not just over the last one.
    EXPECT_NE(outcome.err.find("20000 features: 19999 written, 1 failed"), std::string::npos);
    // The failing feature leaves a gap in the middle: the 7999 features after it must still follow
    // in order, with the FIDs they had in the input.
    expect_transformed(in, read_dataset(output),
                       lagetrans::Transformation(directory_, kDhdnGk3, kEtrs89Utm32),
                       {kFailing + 1});
}

// The same outcome rule as for text files: a vertex that does not fit the
// source system is reported and transformed, and leaves the exit status 0;
// with --strict its feature fails and the status is 1.
TEST_F(VectorFiles, MisfitsAloneLeaveTheExitStatusUnlessStrict) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    const std::string input = temp_.file("zone4.gpkg");
    const std::vector<ReadLayer> in =
        made("GPKG", input,
             {{"punkte", "", "EPSG:31467",
               {{"POINT Z (3534567 5685432 150)", "gut", 1, 0.0},
                {"POINT Z (4512345 5685432 150)", "Zone 4", 2, 0.0}}}});
    // Both runs use the same two points, without any that fails by a code, so the status depends
    // on the misfit alone.
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "--strict" : "not strict");
        VectorRequest request = request_for(input, temp_.file(strict ? "s.gpkg" : "p.gpkg"));
        request.strict = strict;
        const Outcome outcome = run(request, directory_, kDhdnGk3, kEtrs89Utm32);
        EXPECT_EQ(outcome.status, strict ? 1 : 0) << outcome.err;
        // The misfit is counted in both runs. Under strict the same feature appears twice in the
        // summary, as failed and as one with points that do not fit, so the numbers do not add up
        // to 2 there.
        EXPECT_NE(outcome.err.find(strict ? "2 features: 1 written, 1 failed, 1 with points that "
                                            "do not fit Lagestatus 103\n"
                                          : "2 features: 2 written, 0 failed, 1 with points that "
                                            "do not fit Lagestatus 103\n"),
                  std::string::npos)
            << outcome.err;
        // Both branches spell out the set's type because a conditional expression cannot choose
        // between bare brace lists.
        expect_transformed(in, read_dataset(request.output),
                           lagetrans::Transformation(directory_, kDhdnGk3, kEtrs89Utm32),
                           strict ? std::set<std::int64_t>{2} : std::set<std::int64_t>{});
    }
}

// With the shipped systems' grid (BeTA2007) every vertex is the prepared
// transformation's with the grid; a feature outside the grid fails as any
// failing feature, or with the fallback is written and counted.
TEST_F(VectorFiles, DatumGridsAsInTheTextPath) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    // Not directory_, whose systems have no grids: with it no point could lie outside one.
    const lagetrans::Directory shipped(std::string(LAGETRANS_DATA_DIR) + "/systems");
    const std::string input = temp_.file("grid.gpkg");
    const std::vector<ReadLayer> in =
        made("GPKG", input,
             {{"punkte", "", "EPSG:31467",
               {{"POINT Z (3534567 5685432 150)", "Kassel", 1, 0.0},
                {"POINT Z (3560000 6160000 0)", "north of the grid", 2, 0.0}}}});
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "--grid-fallback" : "no fallback");
        // The fallback belongs to the prepared transformation and not to the request, so the run
        // and the expected values get it from the same object.
        lagetrans::TransformationOptions options;
        options.grid_fallback = fallback;
        const lagetrans::Transformation transformation(shipped, kDhdnGk3, kEtrs89Utm32, options);
        // If no grid were loaded, both points would be transformed by the parameters and the test
        // would prove nothing about grids.
        ASSERT_EQ(transformation.datum_step().grids.size(), 1u);
        const VectorRequest request =
            request_for(input, temp_.file(fallback ? "f.gpkg" : "n.gpkg"));
        // Done by hand because run() prepares its transformation from a height mode and has no way
        // to pass these options.
        std::FILE *err = std::tmpfile();
        const int status = transform_vector_file(request, shipped, transformation, err);
        // Needed before reading: the position is at the end after the writing, and a C stream must
        // be repositioned between output and input.
        std::rewind(err);
        char buffer[4096];
        // fread's count becomes the string's length, so the buffer needs no terminating zero. Text
        // beyond 4096 bytes would be cut off, which is ample for the few lines of two features.
        const std::string text(buffer, std::fread(buffer, 1, sizeof buffer, err));
        std::fclose(err);
        // A point computed by the seven parameters counts as written and leaves the status at 0;
        // only the summary tells that it happened.
        EXPECT_EQ(status, fallback ? 0 : 1) << text;
        EXPECT_NE(text.find(fallback ? "2 features: 2 written, 0 failed, 1 by the seven "
                                       "parameters outside every grid"
                                     : "2 features: 1 written, 1 failed"),
                  std::string::npos)
            << text;
        if (!fallback) {
            EXPECT_NE(text.find("code 801"), std::string::npos) << text;
        }
        // With the fallback the second feature is compared too, and exactly: it must have the
        // values the prepared transformation gives outside the grid.
        expect_transformed(in, read_dataset(request.output), transformation,
                           fallback ? std::set<std::int64_t>{} : std::set<std::int64_t>{2});
    }
}

// A geocentric system whose projection type has text after the keyword is
// geocentric in vector files too: X, Y, Z keep their order.
TEST_F(VectorFiles, AGeocentricTypeWithTextAfterTheKeywordKeepsItsAxes) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    fixtures::TempDir systems;
    // The definition is changed in a copy, so the shared example systems stay as they are for the
    // other tests.
    fixtures::copy_directory(example_systems(), systems.path());
    std::string xyz = fixtures::read_file(systems.file("etrs89_xyz.tra"));
    // 14 is the length of the keyword with its two quotation marks. If the text is not found,
    // replace throws because of the position npos, and the test fails instead of running with the
    // unchanged definition.
    xyz.replace(xyz.find("\"Geozentrisch\""), 14, "\"Geozentrisch (ETRS89)\"");
    systems.write("etrs89_xyz.tra", xyz);
    // Built only after the changed file has been written, and used in place of directory_ for the
    // run and the comparison.
    const lagetrans::Directory directory(systems.path());
    // Confirms that the longer type text has really been read.
    ASSERT_NE(directory.find(kEtrs89Geocentric)->type, "Geozentrisch");

    const std::string input = temp_.file("gk3.gpkg");
    const std::vector<ReadLayer> in =
        made("GPKG", input, {{"punkte", "", "EPSG:31467",
                              {{"POINT Z (3534567 5685432 150)", "P", 1, 0.0}}}});
    const std::string output = temp_.file("xyz.gpkg");
    const Outcome outcome = run(request_for(input, output), directory, kDhdnGk3, kEtrs89Geocentric);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<ReadLayer> out = read_dataset(output);
    expect_transformed(in, out, lagetrans::Transformation(directory, kDhdnGk3, kEtrs89Geocentric));
    // X of a point in Germany is some 3.9e6 m, Y some 0.6e6 m.
    ASSERT_EQ(out.at(0).features.at(0).vertices.size(), 1u);
    // Checked by size as well, because expected_vertex asks the same parsed kind as its guide:
    // were the system taken for a projected one, expected and written values could be swapped
    // alike and still agree. X and Y swapped would give an x of about 0.6e6 and fail here.
    EXPECT_GT(out[0].features[0].vertices[0].x, 3.5e6);
    EXPECT_LT(out[0].features[0].vertices[0].y, 1.5e6);
}

// A format of one layer per file keeps the failed features in a file
// beside the output.
TEST_F(VectorFiles, FailedFeaturesOfAOneLayerFormatGoToAFileBeside) {
    if (!has_driver("GeoJSON")) GTEST_SKIP() << "no GeoJSON driver";
    const std::string input = temp_.file("punkte.geojson");
    made("GeoJSON", input,
         {{"punkte", "Point", "EPSG:31467",
           {{"POINT (3534567 5685432)", "gut", 1, 0.0}, {"POINT (1e30 5685432)", "fern", 2, 0.0}}}});
    VectorRequest request = request_for(input, temp_.file("utm.geojson"));
    // The failed features get a second file, named after the output with _failed before the
    // extension, while the layer in it is named after the input's layer: utm_failed.geojson holds
    // punkte_failed.
    request.keep_failed = true;
    const Outcome outcome = run(request, directory_, kDhdnGk3, kEtrs89Utm32);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("; written unchanged to layer \"punkte_failed\" of \"" +
                               temp_.file("utm_failed.geojson") + "\"\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(read_dataset(request.output).at(0).features.size(), 1u);
    const std::vector<ReadLayer> failed = read_dataset(temp_.file("utm_failed.geojson"));
    ASSERT_EQ(failed.size(), 1u);
    ASSERT_EQ(failed[0].features.size(), 1u);
    // Exactly the input's value: the coordinate that could not be transformed is kept as it was.
    EXPECT_EQ(failed[0].features[0].vertices.at(0).x, 1e30);
}

// What cannot be used is refused before anything is written.
TEST_F(VectorFiles, RefusedFilesAndNames) {
    if (!has_driver("GPKG")) GTEST_SKIP() << "no GPKG driver";
    const std::string input = temp_.file("gk3.gpkg");
    made("GPKG", input,
         {{"punkte", "Point25D", "EPSG:31467", {{"POINT Z (3534567 5685432 150)", "P", 1, 0.0}}}});
    // Its content is no GeoPackage, so the refusal must rest on the file being there and not on
    // what is in it.
    temp_.write("vorhanden.gpkg", "nicht überschreiben");
    temp_.write("kaputt.gpkg", "keine GeoPackage-Datei");
    // message is a part of the expected report; an empty format leaves the choice to the output's
    // extension.
    struct Case {
        std::string input;
        std::string output;
        std::string format;
        std::string message;
    };
    // Each case has one fault only, so its message cannot be hidden by another. They cover the
    // output's path, its extension, the driver's name, a driver that exists but writes rasters,
    // and an input that is missing or unreadable.
    const Case cases[] = {
        {input, temp_.file("vorhanden.gpkg"), "",
         "the output \"" + temp_.file("vorhanden.gpkg") + "\" exists"},
        {input, temp_.file("ohne_endung"), "", "has no extension that names a format"},
        {input, temp_.file("out.unbekannt"), "", "no GDAL driver writes vector files with the "
                                                 "extension \".unbekannt\""},
        {input, temp_.file("out.gpkg"), "KeinTreiber", "GDAL has no driver \"KeinTreiber\""},
        {input, temp_.file("out.gpkg"), "GTiff",
         "the GDAL driver \"GTiff\" cannot write vector files"},
        {temp_.file("fehlt.gpkg"), temp_.file("out.gpkg"), "", "cannot open the input"},
        {temp_.file("kaputt.gpkg"), temp_.file("out.gpkg"), "", "cannot open the input"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        VectorRequest request = request_for(c.input, c.output);
        request.format = c.format;
        const Outcome outcome = run(request, directory_, kDhdnGk3, kEtrs89Utm32);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // Checked after every case, since several share out.gpkg: a file left by one would make
        // the next fail with the message about an existing output.
        EXPECT_FALSE(std::filesystem::exists(temp_.file("out.gpkg")));
    }
    // Byte for byte, after all runs: the refused output was neither truncated nor replaced.
    EXPECT_EQ(file_bytes(temp_.file("vorhanden.gpkg")), "nicht überschreiben");
}

// Needs no fixture, as only the text of the path is judged: none of these files exists, and the
// test also runs in a build without GDAL. The list includes capital letters, a directory in front
// and the double extension .shp.zip.
TEST(VectorPaths, ByExtension) {
    for (const char *path : {"a.gpkg", "dir/B.SHP", "x.geojson", "x.json", "x.fgb", "x.dxf",
                             "x.gml", "nas/alkis.xml", "x.kml", "x.shp.zip"}) {
        EXPECT_TRUE(is_vector_path(path)) << path;
    }
    // The near misses: "-" and a bare "gpkg" have no extension, in x.gpkg.txt only the last one
    // counts, and the dot in dir.shp/x belongs to the directory.
    for (const char *path : {"points.txt", "points.csv", "-", "gpkg", "x.gpkg.txt", "dir.shp/x"}) {
        EXPECT_FALSE(is_vector_path(path)) << path;
    }
}

}  // namespace
