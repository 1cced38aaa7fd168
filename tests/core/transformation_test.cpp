// The pipeline with ellipsoidal heights: which steps run for which pair of
// systems, what reaches the output, and the result codes. The height steps
// with a height model are in transformation_heights_test.cpp.
#include "core/transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/angle_units.h"
#include "core/geocentric.h"
#include "core/test_records.h"
#include "support/fixtures.h"

namespace {

using records::Record;

struct System {
    const char *type;
    const char *ellipsoid;
    Record record;
};

System bessel(const char *type) {
    return {type, "Bessel", records::neutral(records::kBesselA, records::kBesselB)};
}

System grs80(const char *type, const Record &record) { return {type, "GRS80", record}; }

class Pipeline : public ::testing::Test {
protected:
    // No "hoehe.ini" in it: a height step that reads the model shows as
    // code 1110.
    fixtures::TempDir dir;

    int32_t run(const System &s, const System &t, const double *in, double *out,
                int32_t zone_number = 0, int32_t source_flag = 0, int32_t target_flag = 0) {
        return transform_point(in, s.type, t.type, out, s.ellipsoid, s.record.data(), t.ellipsoid,
                               t.record.data(), zone_number, source_flag, target_flag,
                               dir.path().c_str());
    }
};

TEST_F(Pipeline, SameBesselGeographicKeepsTheSourceValues) {
    // The target's semi-axes are NaN: any round trip through geocentric
    // coordinates on the target ellipsoid would show.
    System t = bessel("Geographisch");
    t.record[LAGETRANS_SEMI_MAJOR] = std::numeric_limits<double>::quiet_NaN();
    t.record[LAGETRANS_SEMI_MINOR] = std::numeric_limits<double>::quiet_NaN();
    records::poison_datum(&t.record);
    const double in[3] = {52.51234567891, 13.40987654321, 123.456};
    double out[4] = {-1, -1, -1, -1};
    ASSERT_EQ(run(bessel("Geographisch"), t, in, out), 0);
    EXPECT_NEAR(out[0], in[0], 1e-13);
    EXPECT_NEAR(out[1], in[1], 1e-13);
    EXPECT_EQ(out[2], in[2]);
    EXPECT_EQ(out[3], in[2]);
}

TEST_F(Pipeline, SameNonBesselEllipsoidKeepsItsDatum) {
    // The datum sets would move the point by thousands of kilometres; on one
    // ellipsoid they are not applied, only the round trip through geocentric
    // coordinates remains.
    Record s = records::etrs89_source();
    Record t = records::etrs89_target();
    records::poison_datum(&s);
    records::poison_datum(&t);
    s[LAGETRANS_DATUM_SCALE] = 1.0;
    const double in[3] = {50.1, 8.7, 250.0};
    double out[4];
    ASSERT_EQ(run(grs80("Geographisch", s), grs80("Geographisch", t), in, out), 0);
    EXPECT_NEAR(out[0], in[0], 1e-10);
    EXPECT_NEAR(out[1], in[1], 1e-10);
    EXPECT_NEAR(out[2], in[2], 1e-4);
    EXPECT_EQ(out[3], in[2]);
}

TEST_F(Pipeline, GeocentricToGeocentricOnOneEllipsoidIsUnchanged) {
    const double in[3] = {3987654.321, 654321.987, 4876543.210};
    for (const char *ellipsoid : {"GRS80", "Bessel"}) {
        Record r = records::neutral(records::kGrs80A, records::kGrs80B);
        records::poison_datum(&r);
        const System s{"Geozentrisch", ellipsoid, r};
        double out[4];
        ASSERT_EQ(run(s, s, in, out), 0) << ellipsoid;
        EXPECT_EQ(out[0], in[0]);
        EXPECT_EQ(out[1], in[1]);
        EXPECT_EQ(out[2], in[2]);
        EXPECT_EQ(out[3], in[2]);
    }
}

// Which datum sets a point passes, seen on geocentric coordinates with
// translation-only sets: into the hub adds (100, 200, 300), out of it
// (-10, -20, -35).
TEST_F(Pipeline, DatumSetsChosenByTheEllipsoids) {
    struct Case {
        const char *source;
        const char *target;
        double moved[3];
    };
    const Case cases[] = {
        {"GRS80", "GRS80", {0, 0, 0}},           // same, geocentric target: skipped
        {"Bessel", "Bessel", {0, 0, 0}},         // the hub on both sides
        {"Bessel", "Bessel1841", {0, 0, 0}},     // Bessel under another name
        {"Bessel", "GRS80", {-10, -20, -35}},    // out of the hub only
        {"GRS80", "Bessel", {100, 200, 300}},    // into the hub only
        {"GRS80", "Hayford", {90, 180, 265}},    // through the hub
    };
    const double in[3] = {3987654.321, 654321.987, 4876543.210};
    for (const Case &c : cases) {
        Record s = records::neutral(records::kGrs80A, records::kGrs80B);
        Record t = s;
        s[LAGETRANS_DATUM_TX] = 100;
        s[LAGETRANS_DATUM_TY] = 200;
        s[LAGETRANS_DATUM_TZ] = 300;
        t[LAGETRANS_DATUM_TX] = -10;
        t[LAGETRANS_DATUM_TY] = -20;
        t[LAGETRANS_DATUM_TZ] = -35;
        if (std::string(c.source).rfind("Bessel", 0) == 0) records::poison_datum(&s);
        if (std::string(c.target).rfind("Bessel", 0) == 0) records::poison_datum(&t);
        double out[4];
        ASSERT_EQ(run({"Geozentrisch", c.source, s}, {"Geozentrisch", c.target, t}, in, out), 0)
            << c.source << " -> " << c.target;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], in[i] + c.moved[i], 1e-8) << c.source << " -> " << c.target;
        }
    }
}

TEST_F(Pipeline, UnknownProjectionTypeGives112AndNoPoint) {
    const char *pairs[][2] = {{"Lambert", "Geographisch"},
                              {"Geographisch", "UTM"},
                              {"Geodaetisch", "Geographisch"},  // "Geo" alone is not enough
                              {"Geographisch", "geographisch"},  // case counts
                              {"", "Soldner"}};
    const double in[3] = {52.0, 13.0, 77.0};
    for (const auto &p : pairs) {
        const System s{p[0], "Bessel", records::neutral(records::kBesselA, records::kBesselB)};
        const System t{p[1], "GRS80", records::etrs89_target()};
        double out[4] = {9, 9, 9, 9};
        EXPECT_EQ(run(s, t, in, out), 112) << p[0] << " -> " << p[1];
        EXPECT_EQ(out[0], 0.0);
        EXPECT_EQ(out[1], 0.0);
        EXPECT_EQ(out[2], 0.0);
        EXPECT_EQ(out[3], 77.0);
    }
}

TEST_F(Pipeline, GeographicSourceHasNoPlaneReductions) {
    System s = bessel("Geographisch");
    s.record[LAGETRANS_ADD_CONST_X] = 10.0;
    s.record[LAGETRANS_ADD_CONST_Y] = 20.0;
    s.record[LAGETRANS_DECADAL_COMPLEMENT] = 30.0;
    s.record[LAGETRANS_PLANE_SCALE] = 2.0;
    s.record[LAGETRANS_ROTATION] = 0.1;
    const double in[3] = {52.0, 13.0, 0.0};
    double out[4];
    ASSERT_EQ(run(s, bessel("Geographisch"), in, out), 0);
    EXPECT_NEAR(out[0], 52.0, 1e-13);
    EXPECT_NEAR(out[1], 13.0, 1e-13);
}

TEST_F(Pipeline, InputAndOutputMayBeOneArray) {
    const System s = grs80("Geographisch", records::etrs89_source());
    const System t = bessel("Geographisch");
    const double in[3] = {51.0, 10.0, 100.0};
    double separate[4];
    run(s, t, in, separate);
    double same[4] = {51.0, 10.0, 100.0, -1.0};
    run(s, t, same, same);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(same[i], separate[i]) << i;
}

TEST_F(Pipeline, FailingProjectionPassesItsCodeAndLeavesNoPoint) {
    // Semi-axes so unequal (e^2 = 1 - 1e-6) that no series of the
    // projections converges within its hundred terms.
    const Record bad = records::neutral(records::kGrs80A, records::kGrs80A * 1e-3);
    const System bad_soldner{"Soldner", "Bessel", bad};
    const System bad_gk{"Gauss-Krueger", "Bessel", bad};
    const System bad_geographic{"Geographisch", "Bessel", bad};
    const double plane[3] = {1000.0, 2000.0, 33.0};
    const double geographic[3] = {52.0, 13.0, 33.0};
    struct Case {
        System source, target;
        const double *in;
        int32_t code;
    };
    const Case cases[] = {
        {bad_soldner, bessel("Geographisch"), plane, 201},
        {bad_gk, bessel("Geographisch"), plane, 301},
        {bad_geographic, bad_soldner, geographic, 401},
        {bad_geographic, bad_gk, geographic, 501},
    };
    for (const Case &c : cases) {
        double out[4] = {9, 9, 9, 9};
        EXPECT_EQ(run(c.source, c.target, c.in, out), c.code);
        EXPECT_EQ(out[0], 0.0);
        EXPECT_EQ(out[1], 0.0);
        EXPECT_EQ(out[2], 0.0);
        EXPECT_EQ(out[3], 33.0);
    }
}

TEST_F(Pipeline, ZoneNumberOfTheTargetPrefixesAnExplicitMeridian) {
    System t = bessel("Gauss-Krueger");
    t.record[LAGETRANS_ORIGIN_LON] = 9.0;
    t.record[LAGETRANS_ADD_CONST_Y] = 500000.0;
    const double in[3] = {50.0, 9.5, 0.0};
    double with_zone[4], without[4];
    ASSERT_EQ(run(bessel("Geographisch"), t, in, with_zone, 3), 0);
    ASSERT_EQ(run(bessel("Geographisch"), t, in, without, 0), 0);
    EXPECT_EQ(with_zone[0], without[0]);
    EXPECT_EQ(with_zone[1] - without[1], 3000000.0);
    EXPECT_GT(without[1], 500000.0);  // east of 9 degrees
    EXPECT_LT(without[1], 600000.0);

    // A zone-coded target chooses its zone and ignores the number.
    t.record[LAGETRANS_ORIGIN_LON] = 600.3;
    double coded[4], coded_other[4];
    ASSERT_EQ(run(bessel("Geographisch"), t, in, coded, 3), 0);
    ASSERT_EQ(run(bessel("Geographisch"), t, in, coded_other, 17), 0);
    EXPECT_EQ(coded[1], coded_other[1]);
    EXPECT_EQ(coded[1], with_zone[1]);
}

TEST_F(Pipeline, ZoneChoiceAtTheZoneBorder) {
    System t = bessel("Gauss-Krueger");
    t.record[LAGETRANS_ORIGIN_LON] = 600.3;
    t.record[LAGETRANS_ADD_CONST_Y] = 500000.0;
    const double west[3] = {50.0, 10.4, 0.0};
    const double east[3] = {50.0, 10.6, 0.0};
    double out[4];
    ASSERT_EQ(run(bessel("Geographisch"), t, west, out), 0);
    EXPECT_EQ(static_cast<int>(out[1] / 1000000), 3);
    EXPECT_GT(out[1], 3500000.0);  // east of 9 degrees
    ASSERT_EQ(run(bessel("Geographisch"), t, east, out), 0);
    EXPECT_EQ(static_cast<int>(out[1] / 1000000), 4);
    EXPECT_LT(out[1], 4500000.0);  // west of 12 degrees
}

// Plane systems there and back on one Bessel ellipsoid, with every plane
// parameter non-neutral: the projections and the reductions undo each other.
TEST_F(Pipeline, PlaneRoundTripsWithEveryParameterSet) {
    auto tweak = [](Record *r) {
        (*r)[LAGETRANS_PLANE_SCALE] = 1.0000123;
        (*r)[LAGETRANS_ORIGIN_X] = 15000.0;
        (*r)[LAGETRANS_ORIGIN_Y] = 25000.0;
        (*r)[LAGETRANS_DECADAL_COMPLEMENT] = 100000.0;
        (*r)[LAGETRANS_ROTATION] = 3.0e-5;
        (*r)[LAGETRANS_SHIFT1_X] = 12.5;
        (*r)[LAGETRANS_SHIFT1_Y] = -7.5;
        (*r)[LAGETRANS_SHIFT2_X] = 3.25;
        (*r)[LAGETRANS_SHIFT2_Y] = -1.75;
    };
    System soldner = bessel("Soldner");
    soldner.record[LAGETRANS_ORIGIN_LAT] = 52.4186482777778 * kRadiansPerDegree;
    soldner.record[LAGETRANS_ORIGIN_LON] = 13.6272036666667;
    soldner.record[LAGETRANS_ADD_CONST_X] = 10000.0;
    soldner.record[LAGETRANS_ADD_CONST_Y] = 40000.0;
    tweak(&soldner.record);
    System gk = bessel("Gauss-Krueger");
    gk.record[LAGETRANS_ORIGIN_LON] = 600.3;
    gk.record[LAGETRANS_ADD_CONST_Y] = 500000.0;
    gk.record[LAGETRANS_MERIDIAN_SCALE] = 0.9999;
    tweak(&gk.record);
    gk.record[LAGETRANS_DECADAL_COMPLEMENT] = 0.0;  // eastings carry the zone

    // Published Soldner coordinates, one of them in complement form.
    const double points[][3] = {{21000.0, 52000.0, 50.0}, {95000.0, 47000.0, 80.0}};
    for (const auto &p : points) {
        double there[4], back[4];
        ASSERT_EQ(run(soldner, gk, p, there), 0);
        ASSERT_EQ(run(gk, soldner, there, back), 0);
        EXPECT_NEAR(back[0], p[0], 1e-4);
        EXPECT_NEAR(back[1], p[1], 1e-4);
        EXPECT_EQ(back[2], p[2]);
    }
}

TEST_F(Pipeline, PolarAxisGivesThePole) {
    const System s = grs80("Geozentrisch", records::neutral(records::kGrs80A, records::kGrs80B));
    const System t = grs80("Geographisch", records::neutral(records::kGrs80A, records::kGrs80B));
    const double in[3] = {0.0, 0.0, -(records::kGrs80B + 100.0)};
    double out[4];
    ASSERT_EQ(run(s, t, in, out), 0);
    EXPECT_NEAR(out[0], -90.0, 1e-12);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_NEAR(out[2], 100.0, 1e-6);
}

TEST_F(Pipeline, DatumScaleZeroKeepsTheArithmetic) {
    // Meaningless, but computed as written: a first stage of scale 0 maps
    // every point to its translation, and no code of its own is invented.
    Record s = records::etrs89_source();
    s[LAGETRANS_DATUM_SCALE] = 0.0;
    const double in[3] = {52.0, 13.0, 10.0};
    double out[4];
    EXPECT_EQ(run(grs80("Geographisch", s), {"Geozentrisch", "Hayford", records::etrs89_target()},
                  in, out),
              0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(out[i]));
    EXPECT_LT(std::fabs(out[0]) + std::fabs(out[1]) + std::fabs(out[2]), 1e-6);

    // A second stage of scale 0 divides by zero; the geographic
    // coordinates then cannot converge.
    s = records::etrs89_source();
    s[LAGETRANS_INTER_SCALE] = 0.0;
    EXPECT_EQ(run(grs80("Geographisch", s), {"Geographisch", "Hayford", records::etrs89_target()},
                  in, out),
              90);
    EXPECT_EQ(out[0], 0.0);
}

TEST_F(Pipeline, BesselTargetFromAnotherDatumReadsTheHeightModel) {
    // Ellipsoidal heights into a Bessel target: the third height step asks
    // for the undulation even without a normal height requested; without a
    // height model the point is complete and the result 1000 + 110.
    const double in[3] = {52.0, 13.0, 100.0};
    double out[4];
    EXPECT_EQ(run(grs80("Geographisch", records::etrs89_source()), bessel("Geographisch"), in,
                  out),
              1110);
    EXPECT_NEAR(out[0], 52.0, 0.01);
    EXPECT_NEAR(out[1], 13.0, 0.01);
    EXPECT_NE(out[2], 0.0);
}

}  // namespace
