// Systems named as users name them: a Lagestatus or an EPSG code tied to
// one by the catalogue's entry codes or crs.txt; names that give none or
// several are refused with what to give instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_points.h"
#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"

namespace {

TEST(PreparedSystemNames, NumbersAndEpsgCodesOfTheExampleSystems) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    const struct {
        const char *name;
        std::int32_t lagestatus;
    } cases[] = {
        {"103", 103},         {"+489", 489},         {"12345", 12345},  // not listed: 93 later
        {"EPSG:31467", 103},  {"epsg:31467", 103},   {" EPSG:25832 ", 532},
        {"EPSG:25833", 533},  {"EPSG:4647", 432},    {"EPSG:4258", 910},
        {"EPSG:3068", 950},
    };
    for (const auto &c : cases) EXPECT_EQ(loaded.lagestatus_of(c.name), c.lagestatus) << c.name;

    for (const char *name : {"EPSG:31466x", "EPSG:", "EPSG:-3", "GK3", "", "EPSG:99999999999",
                             "ESRI:31467"}) {
        EXPECT_THROW(loaded.lagestatus_of(name), lagetrans::NameError) << name;
    }
    try {
        loaded.lagestatus_of("EPSG:2056");
        FAIL();
    } catch (const lagetrans::NameError &e) {
        EXPECT_TRUE(e.candidates().empty());
        EXPECT_NE(std::string(e.what()).find("EPSG:2056"), std::string::npos) << e.what();
    }

    EXPECT_EQ(loaded.entry_code_hint(31467), "31467 is the EPSG code of Lagestatus 103");
    EXPECT_EQ(loaded.entry_code_hint(25832), "25832 is the EPSG code of Lagestatus 532");
    EXPECT_EQ(loaded.entry_code_hint(103), "");  // a Lagestatus itself
    EXPECT_EQ(loaded.entry_code_hint(2056), "");
}

// One code for two systems (an entry code here, a crs.txt entry there) is
// refused with both; crs.txt alone ties a code to a system too.
TEST(PreparedSystemNames, AnAmbiguousCodeIsRefusedWithItsCandidates) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    std::string crs = fixtures::read_file(dir.file("crs.txt"));
    crs += "100 EPSG:31467\n489 epsg:32632\n";
    dir.write("crs.txt", crs);
    const lagetrans::Directory loaded(dir.path());
    try {
        loaded.lagestatus_of("EPSG:31467");
        FAIL();
    } catch (const lagetrans::NameError &e) {
        EXPECT_EQ(e.candidates(), (std::vector<std::int32_t>{100, 103}));
        EXPECT_NE(std::string(e.what()).find("Lagestatus 100 and 103"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(loaded.lagestatus_of("EPSG:32632"), 489);
    EXPECT_EQ(loaded.entry_code_hint(31467),
              "31467 is the EPSG code of Lagestatus 100 and 103");
}

}  // namespace
