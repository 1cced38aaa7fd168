// Normal heights in the pipeline, with a height model whose undulation is
// 42 m everywhere inside its grid (5 to 16 degrees east, 46 to 56 north).
#include "core/transformation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_units.h"
#include "core/geocentric.h"
#include "core/height_model_fixture.h"
#include "core/test_records.h"
#include "support/fixtures.h"

namespace {

using records::Record;

constexpr double kN = 42.0;

struct System {
    const char *type;
    const char *ellipsoid;
    Record record;
};

System bessel(const char *type) {
    return {type, "Bessel", records::neutral(records::kBesselA, records::kBesselB)};
}

// ETRS89 in the source role (into the Bessel datum) or the target role.
System etrs89_from(const char *type) { return {type, "GRS80", records::etrs89_source()}; }
System etrs89_to(const char *type) { return {type, "GRS80", records::etrs89_target()}; }

class Heights : public ::testing::Test {
protected:
    fixtures::TempDir dir;

    void SetUp() override { dir.write("hoehe.ini", height_fixture::Model().text()); }

    int32_t run(const System &s, const System &t, const double *in, double *out,
                int32_t source_flag, int32_t target_flag) {
        return transform_point(in, s.type, t.type, out, s.ellipsoid, s.record.data(), t.ellipsoid,
                               t.record.data(), 0, source_flag, target_flag, dir.path().c_str());
    }

    // Ellipsoidal height on the Bessel ellipsoid of an ETRS89 geographic
    // point, through the datum shift alone.
    double bessel_height(double lat, double lon, double h) {
        const double in[3] = {lat, lon, h};
        double out[4];
        EXPECT_EQ(run(etrs89_from("Geographisch"), bessel("Geographisch"), in, out, 0, 0), 0);
        return out[2];
    }
};

TEST_F(Heights, EllipsoidalHeightOfABesselSourceGivesTheNormalHeightThere) {
    System soldner = bessel("Soldner");
    soldner.record[LAGETRANS_ORIGIN_LAT] = 52.4186482777778 * kRadiansPerDegree;
    soldner.record[LAGETRANS_ORIGIN_LON] = 13.6272036666667;
    System gk = bessel("Gauss-Krueger");
    gk.record[LAGETRANS_ORIGIN_LON] = 600.3;
    const double in[3] = {11000.0, 12000.0, 100.0};
    double out[4];
    ASSERT_EQ(run(soldner, gk, in, out, 0, -1), 0);
    EXPECT_EQ(out[2], 100.0);
    EXPECT_EQ(out[3], 100.0 - kN);
}

TEST_F(Heights, NormalHeightOfABesselSourceBecomesEllipsoidalAtOnce) {
    const double in[3] = {52.0, 13.0, 100.0};
    for (int32_t target_flag : {-1, 0}) {
        double out[4];
        ASSERT_EQ(run(bessel("Geographisch"), bessel("Geographisch"), in, out, -1, target_flag), 0);
        EXPECT_EQ(out[2], 100.0 + kN);
        EXPECT_EQ(out[3], 100.0);
    }
}

TEST_F(Heights, NormalHeightOfAnotherDatumFoundByIteration) {
    const double H = 100.0;
    const double in[3] = {50.5, 9.5, H};
    double out[4];
    ASSERT_EQ(run(etrs89_from("Geographisch"), etrs89_to("Geographisch"), in, out, -1, -1), 0);
    EXPECT_EQ(out[3], H);
    EXPECT_NEAR(out[0], in[0], 1e-10);
    // The ellipsoidal height found reproduces H through the Bessel datum.
    EXPECT_NEAR(bessel_height(out[0], out[1], out[2]) - kN, H, 0.001);
    // It is not H + N: the ellipsoids differ in height by tens of metres.
    EXPECT_GT(std::fabs(out[2] - (H + kN)), 1.0);
}

// With normal heights into a geocentric target the iteration runs although
// the normal height is not asked for: the point equals the one found for a
// geographic target.
TEST_F(Heights, NormalHeightIntoAGeocentricTargetIsIteratedToo) {
    const double in[3] = {51.2, 7.9, 350.0};
    double geographic[4], geocentric[4];
    ASSERT_EQ(run(etrs89_from("Geographisch"), etrs89_to("Geographisch"), in, geographic, -1, -1),
              0);
    ASSERT_EQ(run(etrs89_from("Geographisch"), etrs89_to("Geozentrisch"), in, geocentric, -1, 0),
              0);
    double expected[3];
    geographic_to_geocentric(records::kGrs80A, records::kGrs80B,
                             geographic[0] * kRadiansPerDegree, geographic[1] * kRadiansPerDegree,
                             geographic[2], expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(geocentric[i], expected[i], 1e-6) << i;
    EXPECT_EQ(geocentric[3], 350.0);

    // Taken as ellipsoidal, the normal height would be off by tens of metres.
    double as_ellipsoidal[3];
    geographic_to_geocentric(records::kGrs80A, records::kGrs80B, in[0] * kRadiansPerDegree,
                             in[1] * kRadiansPerDegree, in[2], as_ellipsoidal);
    const double dz = geocentric[2] - as_ellipsoidal[2];
    EXPECT_GT(std::fabs(dz), 10.0);

    // The same into a geocentric target of another datum (Bessel): the
    // iterated h reaches the datum shift.
    double bessel_xyz[4], bessel_geographic[4];
    ASSERT_EQ(run(etrs89_from("Geographisch"), bessel("Geozentrisch"), in, bessel_xyz, -1, 0), 0);
    ASSERT_EQ(run(etrs89_from("Geographisch"), bessel("Geographisch"), in, bessel_geographic, -1,
                  -1),
              0);
    EXPECT_NEAR(bessel_geographic[2], 350.0 + kN, 0.001);
    geographic_to_geocentric(records::kBesselA, records::kBesselB,
                             bessel_geographic[0] * kRadiansPerDegree,
                             bessel_geographic[1] * kRadiansPerDegree, bessel_geographic[2],
                             expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(bessel_xyz[i], expected[i], 1e-6) << i;
}

TEST_F(Heights, EllipsoidalHeightOfAnotherDatumGivesTheNormalHeightThroughTheHub) {
    const double in[3] = {49.0, 11.0, 500.0};
    double out[4];
    ASSERT_EQ(run(etrs89_from("Geographisch"), etrs89_to("Gauss-Krueger"), in, out, 0, -1), 0);
    EXPECT_NEAR(out[3], bessel_height(49.0, 11.0, 500.0) - kN, 1e-6);
    // No normal height asked for: the input height stays.
    ASSERT_EQ(run(etrs89_from("Geographisch"), etrs89_to("Geozentrisch"), in, out, 0, 0), 0);
    EXPECT_EQ(out[3], 500.0);
}

TEST_F(Heights, BesselTargetFromAnotherDatumGivesTheNormalHeightAtTheTarget) {
    const double in[3] = {49.0, 11.0, 500.0};
    for (int32_t target_flag : {0, -1}) {
        double out[4];
        ASSERT_EQ(run(etrs89_from("Geographisch"), bessel("Geographisch"), in, out, 0, target_flag),
                  0);
        EXPECT_EQ(out[3], out[2] - kN);
    }
}

TEST_F(Heights, GeocentricBesselSource) {
    // A point 250 m above the Bessel ellipsoid.
    double xyz[3];
    geographic_to_geocentric(records::kBesselA, records::kBesselB, 52.0 * kRadiansPerDegree,
                             12.0 * kRadiansPerDegree, 250.0, xyz);
    double out[4];
    // Into another datum: the normal height comes from the Bessel datum.
    ASSERT_EQ(run(bessel("Geozentrisch"), etrs89_to("Geographisch"), xyz, out, 0, -1), 0);
    EXPECT_NEAR(out[3], 250.0 - kN, 1e-4);
    EXPECT_GT(std::fabs(out[2] - 250.0), 1.0);
    // Into the same Bessel datum: the datum steps are skipped and the
    // normal height is that of the target point.
    ASSERT_EQ(run(bessel("Geozentrisch"), bessel("Geographisch"), xyz, out, 0, -1), 0);
    EXPECT_NEAR(out[2], 250.0, 1e-4);
    EXPECT_EQ(out[3], out[2] - kN);
}

TEST_F(Heights, UnreadableHeadOfTheHeightModelLeavesTheHeightOnly) {
    struct Case {
        const char *name;
        height_fixture::Model model;
        bool file;
        int32_t code;
    };
    height_fixture::Model zero_axis;
    zero_axis.bessel_a = "0 m";
    height_fixture::Model no_second_line;
    no_second_line.bessel_b = "";
    const Case cases[] = {{"first axis 0", zero_axis, true, 1027},
                          {"no second line", no_second_line, true, 1100},
                          {"no file", {}, false, 1110}};
    const double in[3] = {50.0, 10.0, 200.0};
    for (const Case &c : cases) {
        fixtures::TempDir other;
        if (c.file) other.write("hoehe.ini", c.model.text());
        for (int32_t source_flag : {0, -1}) {
            double out[4];
            const System s = etrs89_from("Geographisch");
            const System t = etrs89_to("Geographisch");
            EXPECT_EQ(transform_point(in, s.type, t.type, out, s.ellipsoid, s.record.data(),
                                      t.ellipsoid, t.record.data(), 0, source_flag, -1,
                                      other.path().c_str()),
                      c.code)
                << c.name;
            // The point is complete; its height is the input height, taken
            // as ellipsoidal.
            EXPECT_NEAR(out[0], 50.0, 1e-10) << c.name;
            EXPECT_NEAR(out[1], 10.0, 1e-10) << c.name;
            EXPECT_NEAR(out[2], 200.0, 1e-4) << c.name;
            EXPECT_EQ(out[3], 200.0) << c.name;
        }
    }
}

TEST_F(Heights, PointOutsideTheGridEndsTheIterationWithTheLastHeight) {
    const double in[3] = {50.0, 30.0, 100.0};  // east of the grid
    double out[4];
    EXPECT_EQ(run(etrs89_from("Geographisch"), etrs89_to("Geographisch"), in, out, -1, -1), 1108);
    EXPECT_NEAR(out[0], 50.0, 1e-10);
    EXPECT_NEAR(out[2], 100.0, 1e-4);  // first pass: h = H
    EXPECT_EQ(out[3], 100.0);
}

TEST_F(Heights, IterationThatCannotConvergeGives92) {
    // Into the hub the datum doubles every distance from a point C on the
    // ellipsoid: each pass then overshoots by as much as the last one fell
    // short, and the passes swing between two heights.
    double c[3];
    geographic_to_geocentric(records::kGrs80A, records::kGrs80B, 52.0 * kRadiansPerDegree,
                             10.0 * kRadiansPerDegree, 0.0, c);
    Record s = records::neutral(records::kGrs80A, records::kGrs80B);
    s[LAGETRANS_DATUM_SCALE] = 2.0;
    s[LAGETRANS_DATUM_TX] = s[LAGETRANS_DATUM_REF_X] = c[0];
    s[LAGETRANS_DATUM_TY] = s[LAGETRANS_DATUM_REF_Y] = c[1];
    s[LAGETRANS_DATUM_TZ] = s[LAGETRANS_DATUM_REF_Z] = c[2];
    const double in[3] = {52.0, 10.0, 100.0};
    double out[4];
    EXPECT_EQ(run({"Geographisch", "GRS80", s}, etrs89_to("Geographisch"), in, out, -1, -1), 92);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
    EXPECT_EQ(out[3], 100.0);
}

}  // namespace
