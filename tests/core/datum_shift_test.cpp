/*
 * Checks a three-coordinate datum shift with an optional second stage, and the filling of its
 * parameters from a record. The transformation tests start from neutral() and change only the
 * fields under test. Results are compared with hand formulas, with the input point or with a
 * second call.
 */
#include "core/datum_shift.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

DatumParameters neutral() {
    // The braces zero every shift, rotation and reduction point, so both scales must be set to 1,
    // the factor that changes nothing.
    DatumParameters s{};
    s.scale = 1.0;
    s.inter_scale = 1.0;
    return s;
}

const double kPoint[3] = {3987654.321, 654321.987, 4876543.210};

TEST(SimilarityTransform, NeutralSetKeepsThePoint) {
    double out[3];
    similarity_transform(neutral(), kPoint, out);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], kPoint[i]);
}

TEST(SimilarityTransform, TranslationAndReductionPoint) {
    DatumParameters s = neutral();
    s.tx = 582.0;
    s.ty = 105.0;
    s.tz = 414.0;
    s.ref_x = 10.0;
    s.ref_y = -20.0;
    s.ref_z = 30.0;
    double out[3];
    similarity_transform(s, kPoint, out);
    EXPECT_DOUBLE_EQ(out[0], kPoint[0] - 10.0 + 582.0);
    EXPECT_DOUBLE_EQ(out[1], kPoint[1] + 20.0 + 105.0);
    EXPECT_DOUBLE_EQ(out[2], kPoint[2] - 30.0 + 414.0);
}

TEST(SimilarityTransform, PositiveRotationTurnsTheAxes) {
    DatumParameters s = neutral();
    s.rz = 1e-3;
    const double p[3] = {6000000.0, 0.0, 0.0};
    double out[3];
    similarity_transform(s, p, out);
    // Y comes out near -6000 m, as the axes turn and not the point. X shrinks by about 3 m, which
    // a small-angle formula without the cosine would miss.
    EXPECT_DOUBLE_EQ(out[0], 6000000.0 * std::cos(1e-3));
    EXPECT_DOUBLE_EQ(out[1], -6000000.0 * std::sin(1e-3));
    EXPECT_EQ(out[2], 0.0);
}

TEST(SimilarityTransform, SecondStageRepeatingTheFirstIsTheIdentity) {
    DatumParameters s = neutral();
    s.tx = 598.1;  s.ty = 73.7;  s.tz = 418.2;
    s.rx = 0.202e-5; s.ry = 0.045e-5; s.rz = -2.455e-5;
    s.scale = 1.0000067;
    s.ref_x = 4e6; s.ref_y = 7e5; s.ref_z = 4.9e6;
    // Given the same set, the second stage undoes the first. The bound of 1e-8 leaves room for
    // rounding: doubles near 4 million lie about 5e-10 apart.
    s.inter_tx = s.tx; s.inter_ty = s.ty; s.inter_tz = s.tz;
    s.inter_rx = s.rx; s.inter_ry = s.ry; s.inter_rz = s.rz;
    s.inter_scale = s.scale;
    s.inter_ref_x = s.ref_x; s.inter_ref_y = s.ref_y; s.inter_ref_z = s.ref_z;
    double out[3];
    similarity_transform(s, kPoint, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], kPoint[i], 1e-8);
}

TEST(SimilarityTransform, SecondStageSwitchedOffIgnoresItsScale) {
    DatumParameters s = neutral();
    s.tx = 1.0;
    s.inter_scale = 0.0;  // would divide by zero if it were used
    // With the inter_ shifts and rotations at zero, a reduction point alone does not switch the
    // stage on.
    s.inter_ref_x = 99.0;
    double out[3];
    similarity_transform(s, kPoint, out);
    EXPECT_DOUBLE_EQ(out[0], kPoint[0] + 1.0);
    EXPECT_DOUBLE_EQ(out[1], kPoint[1]);
}

TEST(SimilarityTransform, InPlace) {
    DatumParameters s = neutral();
    // Rotation about X mixes Y and Z, so storing the new Y before Z is computed would spoil an
    // in-place call.
    s.rx = 1e-5;
    s.tz = 3.0;
    double expected[3];
    similarity_transform(s, kPoint, expected);
    double p[3] = {kPoint[0], kPoint[1], kPoint[2]};
    similarity_transform(s, p, p);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i], expected[i]);
}

TEST(SimilarityTransform, RecordSlots) {
    double record[36];
    // Each value is 100 plus its slot, so tx = 115 means slot 15 and ty = 114 slot 14: Y is stored
    // before X.
    for (int i = 0; i < 36; ++i) record[i] = 100.0 + i;
    const DatumParameters s = datum_parameters_of_record(record);
    EXPECT_EQ(s.tx, 115.0);
    EXPECT_EQ(s.ty, 114.0);
    EXPECT_EQ(s.tz, 116.0);
    EXPECT_EQ(s.rx, 117.0);
    EXPECT_EQ(s.rz, 119.0);
    EXPECT_EQ(s.scale, 120.0);
    EXPECT_EQ(s.ref_x, 122.0);
    EXPECT_EQ(s.ref_y, 121.0);
    EXPECT_EQ(s.ref_z, 123.0);
    EXPECT_EQ(s.inter_tx, 127.0);
    EXPECT_EQ(s.inter_ty, 126.0);
    EXPECT_EQ(s.inter_tz, 128.0);
    EXPECT_EQ(s.inter_rx, 129.0);
    EXPECT_EQ(s.inter_rz, 131.0);
    EXPECT_EQ(s.inter_scale, 132.0);
    EXPECT_EQ(s.inter_ref_x, 134.0);
    EXPECT_EQ(s.inter_ref_y, 133.0);
    EXPECT_EQ(s.inter_ref_z, 135.0);
}

}  // namespace
