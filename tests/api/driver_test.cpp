// trans_dll: the catalogue lookups, the definition files of both roles, the
// height flags from the mode letter and the geocentric test, and what the
// caller gets back on every path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/angle_units.h"
#include "core/geocentric.h"
#include "core/height_model_fixture.h"
#include "core/test_records.h"
#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

using fixtures::narrow;
using fixtures::wide;

std::string num(double v) { return height_fixture::number(v); }

// A plain definition file on the Bessel ellipsoid; the longitude line holds
// the meridian (or zone code) and the zone number.
std::string definition(int lagestatus, const std::string &name, const std::string &type,
                       const std::string &longitude_line = "0", double add_y = 0.0) {
    std::string t = std::to_string(lagestatus) + "\n\"" + name + "\"\n\"Bessel\"\n\"" + type +
                    "\"\n0\n" + longitude_line + "\n" + num(add_y) + "\n0\n0\n1\n";
    t += "0\n0\n0\n0\n0\n0\n0\n1\n";
    t += num(records::kBesselA) + "\n" + num(records::kBesselB) + "\n";
    for (int line = 21; line <= 40; ++line) t += (line == 27 || line == 37) ? "1 1\n" : "0 0\n";
    return t;
}

// Lagestatus numbers of the test directory.
constexpr int kGeographic = 10;   // Bessel, "Geographisch"
constexpr int kGeocentric = 11;   // Bessel, "Geozentrisch"
constexpr int kGkZone5 = 15;      // explicit meridian 15, zone number 5
constexpr int kGkZone3 = 13;      // explicit meridian 9, zone number 3
constexpr int kTwice = 20;        // listed twice
constexpr int kMissingFile = 30;  // its file does not exist
constexpr int kWrongStatus = 31;  // its file declares another Lagestatus

class Driver : public ::testing::Test {
protected:
    fixtures::TempDir dir;

    void SetUp() override {
        dir.write("DEFAULT",
                  "# test systems\n8 0\n"
                  "10 4314\n\"geo\"\n11 4936\n\"xyz\"\n15 31469\n\"gk5\"\n"
                  "13\n\"gk3\"\n20 1\n\"first\"\n20 2\n\"second\"\n"
                  "30 77\n\"missing\"\n31 78\n\"wrong\"\n# end\n");
        dir.write("geo.tra", definition(kGeographic, "DHDN geographisch \xF6", "Geographisch"));
        dir.write("xyz.tra", definition(kGeocentric, "DHDN geozentrisch", "Geozentrisch"));
        dir.write("gk5.tra", definition(kGkZone5, "GK 5", "Gauss-Krueger", "15 5", 500000.0));
        dir.write("gk3.tra", definition(kGkZone3, "GK 3", "Gauss-Krueger", "9 3", 500000.0));
        dir.write("first.tra", definition(kTwice, "First", "Geographisch"));
        dir.write("second.tra", definition(kTwice, "Second", "Geographisch"));
        dir.write("wrong.tra", definition(99, "Wrong", "Geographisch"));
        dir.write("hoehe.ini", height_fixture::Model().text());
    }
};

// Everything trans_dll hands back.
struct Call {
    int32_t result = -1;
    double out[4] = {9, 9, 9, 9};
    int32_t codes[2] = {-5, -5};
    std::string source_name, source_ellipsoid, source_type;
    std::string target_name, target_ellipsoid, target_type;
};

Call trans(const double *point, int32_t source, int32_t target, const std::string &directory,
           const void *mode) {
    Call c;
    std::vector<lagetrans_char> names[6];
    const int sizes[6] = {LAGETRANS_SYSTEM_NAME_SIZE,     LAGETRANS_ELLIPSOID_NAME_SIZE,
                          LAGETRANS_PROJECTION_TYPE_SIZE, LAGETRANS_SYSTEM_NAME_SIZE,
                          LAGETRANS_ELLIPSOID_NAME_SIZE,  LAGETRANS_PROJECTION_TYPE_SIZE};
    for (int i = 0; i < 6; ++i) names[i].assign(sizes[i], 'x');
    for (auto &n : names) n.back() = 0;
    c.result = trans_dll(point[0], point[1], point[2], source, target, wide(directory).data(),
                         mode, c.out, names[0].data(), c.codes, names[1].data(), names[2].data(),
                         names[3].data(), names[4].data(), names[5].data());
    c.source_name = narrow(names[0].data());
    c.source_ellipsoid = narrow(names[1].data());
    c.source_type = narrow(names[2].data());
    c.target_name = narrow(names[3].data());
    c.target_ellipsoid = narrow(names[4].data());
    c.target_type = narrow(names[5].data());
    return c;
}

Call trans(const double *point, int32_t source, int32_t target, const std::string &directory,
           const char *mode = "E") {
    return trans(point, source, target, directory, static_cast<const void *>(mode));
}

const double kPoint[3] = {52.0, 13.0, 100.0};

TEST_F(Driver, UnknownSourceGives93BeforeAnyDefinitionFile) {
    const Call c = trans(kPoint, 5, kMissingFile, dir.path());
    EXPECT_EQ(c.result, 93);
    EXPECT_EQ(c.codes[0], -1);
    EXPECT_EQ(c.codes[1], -1);
    for (double v : c.out) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(c.source_name, "");
    EXPECT_EQ(c.target_name, "");
    // A source whose file is missing is reported as such, before the target.
    const Call missing = trans(kPoint, kMissingFile, 5, dir.path());
    EXPECT_EQ(missing.result, 7);
    EXPECT_EQ(missing.codes[0], 77);
    EXPECT_EQ(missing.codes[1], -1);
}

TEST_F(Driver, UnknownTargetGives93AfterTheSourceWasRead) {
    const Call c = trans(kPoint, kGeographic, 5, dir.path());
    EXPECT_EQ(c.result, 93);
    EXPECT_EQ(c.codes[0], 4314);
    EXPECT_EQ(c.codes[1], -1);
    for (double v : c.out) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(c.source_name, "DHDN geographisch \xF6");
    EXPECT_EQ(c.source_ellipsoid, "Bessel");
    EXPECT_EQ(c.source_type, "Geographisch");
    EXPECT_EQ(c.target_name, "");
    EXPECT_EQ(c.target_type, "");
}

TEST_F(Driver, FailuresOfTheFilesPassThroughWithTheOutputCleared) {
    fixtures::TempDir empty;
    const Call no_catalogue = trans(kPoint, kGeographic, kGeographic, empty.path());
    EXPECT_EQ(no_catalogue.result, 1);
    for (double v : no_catalogue.out) EXPECT_EQ(v, 0.0);

    const Call missing = trans(kPoint, kGeographic, kMissingFile, dir.path());
    EXPECT_EQ(missing.result, 7);
    EXPECT_EQ(missing.codes[1], 77);
    const Call wrong = trans(kPoint, kGeographic, kWrongStatus, dir.path());
    EXPECT_EQ(wrong.result, 9);
    EXPECT_EQ(wrong.codes[0], 4314);
    EXPECT_EQ(wrong.codes[1], 78);
    for (double v : wrong.out) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(wrong.target_name, "");  // the name line was not reached
}

TEST_F(Driver, SameLagestatusOnBothSides) {
    const Call c = trans(kPoint, kGeographic, kGeographic, dir.path());
    ASSERT_EQ(c.result, 0);
    EXPECT_NEAR(c.out[0], 52.0, 1e-13);
    EXPECT_NEAR(c.out[1], 13.0, 1e-13);
    EXPECT_EQ(c.out[2], 100.0);
    EXPECT_EQ(c.out[3], 100.0 - 42.0);
    EXPECT_EQ(c.codes[0], 4314);
    EXPECT_EQ(c.codes[1], 4314);
    EXPECT_EQ(c.source_name, c.target_name);
    EXPECT_EQ(c.source_name, "DHDN geographisch \xF6");
    EXPECT_EQ(c.target_ellipsoid, "Bessel");
    EXPECT_EQ(c.target_type, "Geographisch");
}

TEST_F(Driver, LagestatusListedTwiceUsesTheFirstEntry) {
    const Call c = trans(kPoint, kTwice, kTwice, dir.path());
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(c.source_name, "First");
    EXPECT_EQ(c.target_name, "First");
    EXPECT_EQ(c.codes[0], 1);
    EXPECT_EQ(c.codes[1], 1);
}

TEST_F(Driver, TargetFilesZoneNumberReachesTheCore) {
    // The source's file gives zone 5, the target's zone 3.
    const double point[3] = {5800000.0, 5500000.0, 0.0};
    const Call c = trans(point, kGkZone5, kGkZone3, dir.path());
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(static_cast<int>(c.out[1] / 1000000), 3);
    EXPECT_EQ(c.codes[1], -1);  // an entry without an entry code
}

// The mode letter and the geocentric test set the height flags; their
// effect shows in the heights (undulation 42 m).
TEST_F(Driver, HeightFlagsFromTheModeAndTheGeocentricTest) {
    const lagetrans_char wide_n[2] = {'N', 0};
    const char *normal_modes[] = {"N", "n"};
    const char *ellipsoidal_modes[] = {"E", "e", "", "x"};

    // Geographic to geographic: -1 / -1 for N, 0 / -1 otherwise.
    for (const char *mode : normal_modes) {
        const Call c = trans(kPoint, kGeographic, kGeographic, dir.path(), mode);
        ASSERT_EQ(c.result, 0) << mode;
        EXPECT_EQ(c.out[2], 142.0) << mode;
        EXPECT_EQ(c.out[3], 100.0) << mode;
    }
    const Call wide_mode = trans(kPoint, kGeographic, kGeographic, dir.path(), wide_n);
    EXPECT_EQ(wide_mode.out[2], 142.0);
    for (const char *mode : ellipsoidal_modes) {
        const Call c = trans(kPoint, kGeographic, kGeographic, dir.path(), mode);
        ASSERT_EQ(c.result, 0) << mode;
        EXPECT_EQ(c.out[2], 100.0) << mode;
        EXPECT_EQ(c.out[3], 58.0) << mode;
    }

    // A geocentric source carries Z, not a height: N and E alike (0 / -1).
    double xyz[3];
    geographic_to_geocentric(records::kBesselA, records::kBesselB, 52.0 * kRadiansPerDegree,
                             13.0 * kRadiansPerDegree, 100.0, xyz);
    const Call from_n = trans(xyz, kGeocentric, kGeographic, dir.path(), "N");
    const Call from_e = trans(xyz, kGeocentric, kGeographic, dir.path(), "E");
    ASSERT_EQ(from_n.result, 0);
    EXPECT_NEAR(from_n.out[2], 100.0, 1e-4);
    EXPECT_EQ(from_n.out[3], from_n.out[2] - 42.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(from_n.out[i], from_e.out[i]);

    // A geocentric target asks for no normal height (-1 / 0 for N): the
    // normal height still becomes ellipsoidal, out[3] keeps it.
    const Call to_n = trans(kPoint, kGeographic, kGeocentric, dir.path(), "N");
    ASSERT_EQ(to_n.result, 0);
    double expected[3];
    geographic_to_geocentric(records::kBesselA, records::kBesselB, 52.0 * kRadiansPerDegree,
                             13.0 * kRadiansPerDegree, 142.0, expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(to_n.out[i], expected[i], 1e-8);
    EXPECT_EQ(to_n.out[3], 100.0);
    const Call to_e = trans(kPoint, kGeographic, kGeocentric, dir.path(), "E");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(to_e.out[i], xyz[i], 1e-8);
    EXPECT_EQ(to_e.out[3], 100.0);

    // Both geocentric: 0 / 0 in either mode, the point unchanged.
    for (const char *mode : {"N", "E"}) {
        const Call c = trans(xyz, kGeocentric, kGeocentric, dir.path(), mode);
        ASSERT_EQ(c.result, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.out[i], xyz[i]);
        EXPECT_EQ(c.out[3], xyz[2]);
    }
}

TEST_F(Driver, HeightModelCodeLeavesThePointAsComputed) {
    // The same systems without "hoehe.ini": the undulation cannot be read.
    fixtures::TempDir other;
    other.write("DEFAULT", "1 0\n10 4314\n\"geo\"\n");
    other.write("geo.tra", definition(kGeographic, "DHDN", "Geographisch"));
    const Call c = trans(kPoint, kGeographic, kGeographic, other.path());
    EXPECT_EQ(c.result, 1110);
    EXPECT_NEAR(c.out[0], 52.0, 1e-13);
    EXPECT_NEAR(c.out[1], 13.0, 1e-13);
    EXPECT_EQ(c.out[2], 100.0);
    EXPECT_EQ(c.out[3], 100.0);  // h - N with N = 0
}

}  // namespace
