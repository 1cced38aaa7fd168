#include "core/plane_reduction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/test_records.h"

namespace {

using records::Record;

Record plane_record() { return records::neutral(records::kBesselA, records::kBesselB); }

TEST(PlaneReduction, NeutralRecordLeavesCoordinatesUnchanged) {
    const Record r = plane_record();
    const double points[][2] = {{5820123.456, 3512345.678}, {-1234.5, 987.25}, {0.0, 0.0}};
    for (const auto &p : points) {
        double x = p[0], y = p[1];
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
        restore_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
    }
}

// One step at a time, so that a step in the wrong order or with the wrong
// slot shows.
TEST(PlaneReduction, EachInputStepOnItsOwn) {
    {
        Record r = plane_record();
        r[LAGETRANS_PLANE_SCALE] = 1.5;
        r[LAGETRANS_ORIGIN_X] = 100.0;
        r[LAGETRANS_ORIGIN_Y] = 200.0;
        double x = 300.0, y = 1200.0;
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_DOUBLE_EQ(x, 400.0);   // (300 - 100) * 1.5 + 100
        EXPECT_DOUBLE_EQ(y, 1700.0);  // (1200 - 200) * 1.5 + 200
    }
    {
        Record r = plane_record();
        r[LAGETRANS_ADD_CONST_X] = 10000.0;
        r[LAGETRANS_ADD_CONST_Y] = 40000.0;
        double x = 12000.0, y = 41000.0;
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, 2000.0);
        EXPECT_EQ(y, 1000.0);
    }
    {
        Record r = plane_record();
        r[LAGETRANS_ROTATION] = 0.5;
        r[LAGETRANS_SHIFT1_X] = 10.0;
        r[LAGETRANS_SHIFT1_Y] = 20.0;
        r[LAGETRANS_SHIFT2_X] = 1.0;
        r[LAGETRANS_SHIFT2_Y] = 2.0;
        double x = 110.0, y = 70.0;  // dX = 100, dY = 50, k = 0.8
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_DOUBLE_EQ(x, (100.0 + 0.5 * 50.0) * 0.8 + 1.0);
        EXPECT_DOUBLE_EQ(y, (50.0 - 0.5 * 100.0) * 0.8 + 2.0);
    }
    {
        // A second shift alone switches the step on.
        Record r = plane_record();
        r[LAGETRANS_SHIFT2_X] = 5.0;
        double x = 1.0, y = 1.0;
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, 6.0);
        EXPECT_EQ(y, 1.0);
    }
}

TEST(PlaneReduction, DecadalComplementAtHalfItsValue) {
    Record r = plane_record();
    r[LAGETRANS_DECADAL_COMPLEMENT] = 100000.0;
    struct Case {
        double in, reduced;
    };
    // Strictly above c / 2 means negative; c / 2 itself stays positive.
    const Case cases[] = {{49999.0, 49999.0}, {50000.0, 50000.0}, {50000.5, -49999.5},
                          {99999.0, -1.0},    {0.0, 0.0}};
    for (const Case &c : cases) {
        double x = c.in, y = c.in;
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, c.reduced) << c.in;
        EXPECT_EQ(y, c.reduced) << c.in;
    }
    // Output side: a negative value of magnitude below c / 2 is written as
    // its complement; magnitude exactly c / 2 stays negative.
    const Case restored[] = {{-1.0, 99999.0}, {-49999.5, 50000.5}, {-50000.0, -50000.0},
                             {-60000.0, -60000.0}, {1.0, 1.0}};
    for (const Case &c : restored) {
        double x = c.in, y = c.in;
        restore_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, c.reduced) << c.in;
        EXPECT_EQ(y, c.reduced) << c.in;
    }
    // Each coordinate on its own.
    double x = 70000.0, y = 30000.0;
    reduce_plane_coordinates(r.data(), &x, &y);
    EXPECT_EQ(x, -30000.0);
    EXPECT_EQ(y, 30000.0);
}

TEST(PlaneReduction, ComplementRoundTripKeepsEveryCoordinateBelowIt) {
    Record r = plane_record();
    const double c = 100000.0;
    r[LAGETRANS_DECADAL_COMPLEMENT] = c;
    for (double v = 0.0; v < c; v += 1234.5) {
        if (v == c / 2) continue;
        double x = v, y = c - 1.0 - v;
        reduce_plane_coordinates(r.data(), &x, &y);
        restore_plane_coordinates(r.data(), &x, &y);
        EXPECT_EQ(x, v);
        EXPECT_EQ(y, c - 1.0 - v);
    }
}

// Every plane parameter non-neutral: restoration undoes reduction, and the
// reduction is not the identity.
TEST(PlaneReduction, RoundTripWithEveryParameterSet) {
    Record r = plane_record();
    r[LAGETRANS_PLANE_SCALE] = 1.0000123;
    r[LAGETRANS_ORIGIN_X] = 5800000.0;
    r[LAGETRANS_ORIGIN_Y] = 40000.0;
    r[LAGETRANS_ADD_CONST_X] = 10000.0;
    r[LAGETRANS_ADD_CONST_Y] = 40000.0;
    r[LAGETRANS_DECADAL_COMPLEMENT] = 100000.0;
    r[LAGETRANS_ROTATION] = 2.5e-5;
    r[LAGETRANS_SHIFT1_X] = 123.4;
    r[LAGETRANS_SHIFT1_Y] = -56.7;
    r[LAGETRANS_SHIFT2_X] = -8.9;
    r[LAGETRANS_SHIFT2_Y] = 10.11;
    // Published coordinates of a system with a complement: 0 <= v - constant < c.
    const double points[][2] = {{15000.0, 45000.0}, {95000.0, 91000.0}, {11000.0, 40000.5}};
    for (const auto &p : points) {
        double x = p[0], y = p[1];
        reduce_plane_coordinates(r.data(), &x, &y);
        EXPECT_GT(std::fabs(x - p[0]) + std::fabs(y - p[1]), 1.0);
        restore_plane_coordinates(r.data(), &x, &y);
        EXPECT_NEAR(x, p[0], 1e-8);
        EXPECT_NEAR(y, p[1], 1e-8);
    }
}

TEST(PlaneReduction, RotationRoundTripForLargeParameters) {
    // The input side divides by the matrix (1, -r; r, 1) that the output
    // side multiplies by, for any r.
    Record r = plane_record();
    r[LAGETRANS_ROTATION] = -3.0;
    r[LAGETRANS_SHIFT1_X] = 1000.0;
    r[LAGETRANS_SHIFT2_Y] = -2000.0;
    double x = 4567.0, y = -890.0;
    reduce_plane_coordinates(r.data(), &x, &y);
    restore_plane_coordinates(r.data(), &x, &y);
    EXPECT_NEAR(x, 4567.0, 1e-9);
    EXPECT_NEAR(y, -890.0, 1e-9);
}

}  // namespace
