// transr_dll at the exported interface: the caller's wide texts, their
// cutting, and the directory of the height model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/height_model_fixture.h"
#include "core/test_records.h"
#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

using fixtures::wide;
using records::Record;

// Shortens the call for the tests: narrow strings go in, the argument between the two records and
// the flags is fixed at 0, and the function's int32_t result is passed back.
int32_t transr(const double *in, const std::string &source_type, const std::string &target_type,
               double *out, const std::string &source_ellipsoid, const Record &source,
               const std::string &target_ellipsoid, const Record &target, int32_t source_flag,
               int32_t target_flag, const std::string &directory) {
    // What wide() returns as a temporary lives until the end of this one statement, so the
    // pointers from data() hold for the whole call. Storing them in variables first would leave
    // them dangling.
    return transr_dll(in, wide(source_type).data(), wide(target_type).data(), out,
                      wide(source_ellipsoid).data(), source.data(), wide(target_ellipsoid).data(),
                      target.data(), 0, source_flag, target_flag, wide(directory).data());
}

TEST(TransrDll, TypesAndEllipsoidNamesAreCutBeforeTheyAreCompared) {
    // Eleven characters each, equal in their first ten: cut to 10, they are
    // the same ellipsoid and the datum sets are not applied.
    Record s = records::neutral(records::kGrs80A, records::kGrs80B);
    // Copied before the shifts are set, so each record gets its own 1000.0 below.
    Record t = s;
    s[LAGETRANS_DATUM_TX] = 1000.0;
    t[LAGETRANS_DATUM_TX] = 1000.0;
    const double in[3] = {3987654.321, 654321.987, 4876543.210};
    double out[4];
    ASSERT_EQ(transr(in, "Geozentrisch XYZ", "Geozentrisch", out, "Hayford1909A", s, "Hayford1909B",
                     t, 0, 0, "."),
              0);
    // Compared exactly, since a set that was applied would move the point by 1000.
    EXPECT_EQ(out[0], in[0]);
    // Different within the first ten: the point passes both sets.
    ASSERT_EQ(transr(in, "Geozentrisch", "Geozentrisch", out, "Hayford-A", s, "Hayford-B", t, 0, 0,
                     "."),
              0);
    // Both shifts are added: 3987654.321 + 1000 + 1000 = 3989654.321. The tolerance leaves room
    // for rounding, as doubles of this size lie about 5e-10 apart.
    EXPECT_NEAR(out[0], in[0] + 2000.0, 1e-8);
}

TEST(TransrDll, LongProjectionTypeIsRecognisedByItsPrefix) {
    Record gk = records::neutral(records::kBesselA, records::kBesselB);
    gk[LAGETRANS_ORIGIN_LON] = 600.3;
    gk[LAGETRANS_ADD_CONST_Y] = 500000.0;
    const double in[3] = {50.0, 9.0, 0.0};
    double plain[4], long_type[4];
    ASSERT_EQ(transr(in, "Geographisch", "Gauss-Krueger", plain, "Bessel", gk, "Bessel", gk, 0, 0,
                     "."),
              0);
    ASSERT_EQ(transr(in, "Geographisch (DHDN)", "Gauss-Krueger Bayern", long_type, "Bessel", gk,
                     "Bessel", gk, 0, 0, "."),
              0);
    // The suffixes must not alter a single bit, in the unchecked fourth value either.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(long_type[i], plain[i]);
    EXPECT_NEAR(plain[1], 3500000.0, 1e-6);  // on the central meridian of zone 3
}

TEST(TransrDll, HeightModelDirectoryMayBeLongerThan99Characters) {
    fixtures::TempDir dir;
    // Each pass appends 30 characters, so a shorter temporary path ends between 200 and 229.
    std::string deep = dir.path();
    while (deep.size() < 200) deep += "/directory_of_the_height_model";
    std::filesystem::create_directories(deep);
    fixtures::write_file(deep + "/hoehe.ini", height_fixture::Model().text());
    const Record bessel = records::neutral(records::kBesselA, records::kBesselB);
    const double in[3] = {52.0, 13.0, 100.0};
    double out[4];
    ASSERT_EQ(transr(in, "Geographisch", "Geographisch", out, "Bessel", bessel, "Bessel", bessel,
                     -1, -1, deep),
              0);
    // 42 above the input height of 100, which shows that hoehe.ini was found and applied; out[3]
    // keeps the input height.
    EXPECT_EQ(out[2], 142.0);
    EXPECT_EQ(out[3], 100.0);
}

TEST(TransrDll, InputAndOutputMayBeOneArray) {
    const Record s = records::etrs89_source();
    const Record t = records::neutral(records::kBesselA, records::kBesselB);
    double in[3] = {3987654.321, 654321.987, 4876543.210};
    double separate[4];
    ASSERT_EQ(transr(in, "Geozentrisch", "Geozentrisch", separate, "GRS80", s, "Bessel", t, 0, 0,
                     "."),
              0);
    // Four elements, because the output is one longer than the input.
    double same[4] = {in[0], in[1], in[2], 0.0};
    ASSERT_EQ(transr(same, "Geozentrisch", "Geozentrisch", same, "GRS80", s, "Bessel", t, 0, 0,
                     "."),
              0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(same[i], separate[i]) << i;
    // The third input has to be kept before same[2] is overwritten.
    EXPECT_EQ(same[3], in[2]);
}

}  // namespace
