// Tables of points written as point layers of GIS vector files: a feature
// per record with the table's columns as attributes, the point of the
// target (easting first, the same kind of height as the input's as Z, a
// point without a height two-dimensional where the format allows), no
// point for a record that failed, and the target's CRS. And an existing
// output dataset, refused without --overwrite and replaced with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"
#include "transform/text_transform.h"
#include "transform/vector_dispatch.h"
#include "vector_fixture.h"

namespace {

std::string systems() { return std::string(LAGETRANS_DATA_DIR) + "/systems"; }

struct TextRun {
    int status = -1;
    std::string err;
};

TextRun run_text(const TextRequest &request, int source, int target, lagetrans::HeightMode heights) {
    const lagetrans::Directory directory(systems());
    const lagetrans::Transformation transformation(directory, source, target, heights);
    std::FILE *err = std::tmpfile();
    TextRun run;
    run.status = transform_text_file(request, directory, transformation, err);
    run.err = read_and_close(err);
    return run;
}

TEST(TableLayers, ATableBecomesAPointLayerWithItsColumnsAndTheTargetsCrs) {
    const lagetrans::Directory directory(systems());
    const lagetrans::Transformation gk3_to_utm(directory, 103, 532, lagetrans::HeightMode::normal);
    double expected[4];
    ASSERT_EQ(gk3_to_utm.transform(5650000.25, 3500000.5, 100.0, expected), 0);
    double flat[4];
    ASSERT_EQ(gk3_to_utm.transform(5650000.25, 3500000.5, std::nan(""), flat,
                                   lagetrans::NanHeight::missing),
              0);

    for (const char *driver : {"GPKG", "GeoJSON", "FlatGeobuf", "ESRI Shapefile"}) {
        if (!has_driver(driver)) continue;
        SCOPED_TRACE(driver);
        const std::string extension = std::string(driver) == "GPKG"         ? ".gpkg"
                                      : std::string(driver) == "GeoJSON"    ? ".geojson"
                                      : std::string(driver) == "FlatGeobuf" ? ".fgb"
                                                                            : ".shp";
        fixtures::TempDir dir;
        dir.write("in.csv",
                  "Punkt;Rechtswert;Hochwert;H\xF6he;Bem\r\nP1;3500000,50;5650000,25;100,0;Stra\xDF" "e\r\n"
                  "P2;1e30;1e30;100;fern\r\nP3;3500000,50;5650000,25;;flach\r\n");
        TextRequest request;
        request.input = dir.file("in.csv");
        request.output = dir.file("punkte" + extension);
        request.progress = false;
        request.threads = 1;
        request.layer = true;
        const TextRun run = run_text(request, 103, 532, lagetrans::HeightMode::normal);
        EXPECT_EQ(run.status, 1) << run.err;  // P2 fails
        const std::vector<ReadLayer> layers = read_dataset(request.output);
        ASSERT_EQ(layers.size(), 1u);
        const ReadLayer &layer = layers[0];
        const bool keeps_empty = std::string(driver) != "FlatGeobuf";
        if (!keeps_empty) {
            // Not silently: the record is named as refused by the output.
            EXPECT_NE(run.err.find("FlatGeobuf keeps no feature without a point"), std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find("1 refused by the output"), std::string::npos) << run.err;
            EXPECT_EQ(layer.features.size(), 2u);
            continue;
        }
        EXPECT_EQ(layer.name, "punkte");
        EXPECT_TRUE(is_crs(layer.crs_wkt, "EPSG:25832")) << layer.crs_wkt;
        ASSERT_GE(layer.field_names.size(), 8u);
        EXPECT_EQ(layer.field_names[3], "H\xC3\xB6he");  // Latin-1 names become UTF-8
        ASSERT_EQ(layer.features.size(), 3u);
        const ReadFeature &p1 = layer.features[0];
        EXPECT_EQ(p1.fields[0], "P1");
        EXPECT_EQ(p1.fields[4], "Stra\xC3\x9F" "e");
        ASSERT_EQ(p1.vertices.size(), 1u);
        EXPECT_NEAR(p1.vertices[0].x, expected[1], 1e-6);
        EXPECT_NEAR(p1.vertices[0].y, expected[0], 1e-6);
        ASSERT_TRUE(p1.vertices[0].has_z);
        EXPECT_NEAR(p1.vertices[0].z, 100.0, 1e-9);  // normal heights in: H as Z
        const ReadFeature &p2 = layer.features[1];
        EXPECT_EQ(p2.fields.back(), "303");
        EXPECT_TRUE(p2.vertices.empty());
        const ReadFeature &p3 = layer.features[2];
        ASSERT_EQ(p3.vertices.size(), 1u);
        EXPECT_NEAR(p3.vertices[0].x, flat[1], 1e-6);
        EXPECT_NEAR(p3.vertices[0].y, flat[0], 1e-6);
        if (std::string(driver) == "GPKG" || std::string(driver) == "GeoJSON") {
            EXPECT_FALSE(p3.vertices[0].has_z);
        }

        // The layer exists now: refused, then replaced with --overwrite.
        const TextRun again = run_text(request, 103, 532, lagetrans::HeightMode::normal);
        EXPECT_EQ(again.status, 2);
        EXPECT_NE(again.err.find("give --overwrite"), std::string::npos) << again.err;
        request.overwrite = true;
        const TextRun replaced = run_text(request, 103, 532, lagetrans::HeightMode::normal);
        EXPECT_EQ(replaced.status, 1) << replaced.err;
        EXPECT_EQ(read_dataset(request.output)[0].features.size(), 3u);
    }
}

// A record longer than the header keeps its extra fields in a text output;
// a layer has only the header's fields, and the run says what it left out.
TEST(TableLayers, FieldsBeyondTheHeaderAreNamedAsLeftOutOfTheLayer) {
    if (!has_driver("GPKG")) GTEST_SKIP();
    fixtures::TempDir dir;
    dir.write("in.csv",
              "Punkt;Rechtswert;Hochwert\nP1;3500000,50;5650000,25;extra;mehr\n"
              "P2;3500000,50;5650000,25\n");
    TextRequest request;
    request.input = dir.file("in.csv");
    request.output = dir.file("punkte.gpkg");
    request.progress = false;
    request.threads = 1;
    request.layer = true;
    const TextRun run = run_text(request, 103, 532, lagetrans::HeightMode::ellipsoidal);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1 record with more fields than the header: the fields beyond the "
                           "header are not in the layer"),
              std::string::npos)
        << run.err;
    const std::vector<ReadLayer> layers = read_dataset(request.output);
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers[0].features.size(), 2u);
    EXPECT_EQ(layers[0].features[0].fields[0], "P1");
    EXPECT_EQ(layers[0].features[0].vertices.size(), 1u);
}

// Vector to vector: an existing output is refused unless --overwrite.
TEST(TableLayers, AnExistingVectorOutputIsReplacedOnlyWithOverwrite) {
    if (!has_driver("GPKG")) GTEST_SKIP();
    fixtures::TempDir dir;
    const std::string input = dir.file("in.gpkg");
    ASSERT_TRUE(write_dataset("GPKG", input,
                              {{"punkte", "Point", "EPSG:31467", {{"POINT (3500000.5 5650000.25)", "a", 1, 0}}}}));
    const std::string output = dir.file("out.gpkg");
    fixtures::write_file(output, "not a dataset");
    const lagetrans::Directory directory(systems());
    const lagetrans::Transformation transformation(directory, 103, 432);
    VectorRequest request;
    request.input = input;
    request.output = output;
    request.progress = false;
    std::FILE *err = std::tmpfile();
    EXPECT_EQ(transform_vector_file(request, directory, transformation, err), 2);
    EXPECT_EQ(fixtures::read_file(output), "not a dataset");
    request.overwrite = true;
    EXPECT_EQ(transform_vector_file(request, directory, transformation, err), 0);
    std::fclose(err);
    EXPECT_EQ(read_dataset(output)[0].features.size(), 1u);
}

}  // namespace
