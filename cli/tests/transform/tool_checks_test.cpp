// Points that do not fit their source system, and the heights that a
// failed height model leaves without a value, through the built tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/fixtures.h"

namespace {

std::string dir_option() { return "-d '" + example_systems() + "'"; }

TEST(ToolChecks, PointsThatDoNotFitTheirSourceAreReportedOrWithStrictRefused) {
    fixtures::TempDir dir;
    // 103 is zone 3: an easting of zone 4, a northing beyond the pole
    // (most points fit, so that the run is not refused); a point of 910
    // beyond 90 degrees.
    dir.write("gk.txt", "P1 5650000 3500000 100\nP2 5650000 4512345 100\nP3 11000000 3500000 0\n"
                        "P4 5600000 3510000 90\nP5 5610000 3520000 80\n");
    dir.write("geo.txt", "G1 91.5 9 0\n");
    // The geocentric target asks no height model of points beyond the grid.
    const ToolRun run = run_tool("transform -q " + dir_option() + " -s 103 -t 911 '" +
                                 dir.file("gk.txt") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, "\n"), 5);
    EXPECT_EQ(count_of(run.out, "error"), 0);
    EXPECT_NE(run.err.find("line 2 (P2): does not fit the source system ("), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("line 3 (P3): does not fit the source system ("), std::string::npos);
    EXPECT_EQ(run.err.find("line 1"), std::string::npos);
    EXPECT_NE(run.err.find("transformed all the same"), std::string::npos);
    EXPECT_NE(run.err.find("5 points: 0 failed, 2 not fitting the source system"), std::string::npos)
        << run.err;

    const ToolRun strict = run_tool("transform -q --strict " + dir_option() + " -s 103 -t 911 '" +
                                    dir.file("gk.txt") + "'");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.out.find("\nP2 error misfit\nP3 error misfit\n"), std::string::npos)
        << strict.out;
    EXPECT_NE(strict.err.find("not transformed (--strict)"), std::string::npos);
    EXPECT_NE(strict.err.find("5 points: 2 failed, 2 not fitting the source system"),
              std::string::npos)
        << strict.err;

    // A file of misfits alone is refused (source_check); --force takes it
    // point by point.
    const ToolRun geographic = run_tool("transform -q --strict --force " + dir_option() +
                                        " -s 910 -t 432 '" + dir.file("geo.txt") + "'");
    EXPECT_EQ(geographic.status, 1);
    EXPECT_NE(geographic.err.find("line 1 (G1): does not fit the source system ("),
              std::string::npos)
        << geographic.err;
}

TEST(ToolChecks, AFailedHeightModelLeavesItsHeightsMarked) {
    // Without hoehe.ini: with ellipsoidal input the normal height H is not
    // computed, with normal input the ellipsoidal height h (and with it a
    // geocentric Z) is not; the positions are written, the code follows.
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    std::remove(dir.file("hoehe.ini").c_str());
    dir.write("in.txt", "P1 5650000 3500000 100\n");
    dir.write("in.csv", "Punkt;Hochwert;Rechtswert;Hoehe\nP1;5650000;3500000;100\n");
    struct Case {
        const char *arguments;
        const char *file;
        char separator;
        std::vector<std::string> fields;  // of the last line; "N" a number
    };
    const Case cases[] = {
        {"-s 103 -t 432 --height e", "in.txt", ' ', {"P1", "N", "N", "N", "n/a", "1110"}},
        {"-s 103 -t 432 --height n", "in.txt", ' ', {"P1", "N", "N", "n/a", "100.0000", "1110"}},
        {"-s 103 -t 911 --height n", "in.txt", ' ', {"P1", "N", "N", "n/a", "100.0000", "1110"}},
        {"-s 103 -t 432 --height e", "in.csv", ';', {"P1", "N", "N", "100", "N", "n/a", "1110"}},
        {"-s 103 -t 911 --height n", "in.csv", ';', {"P1", "N", "N", "100", "n/a", "1110"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + " " + c.file);
        const ToolRun run = run_tool("transform -q -d '" + dir.path() + "' " + c.arguments + " '" +
                                     dir.file(c.file) + "'");
        EXPECT_EQ(run.status, 1);
        std::string last = run.out.substr(0, run.out.size() - 1);
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        std::vector<std::string> fields;
        std::istringstream words(last);
        for (std::string field; std::getline(words, field, c.separator);) fields.push_back(field);
        ASSERT_EQ(fields.size(), c.fields.size()) << run.out;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (c.fields[i] == "N") {
                EXPECT_NE(fields[i].find('.'), std::string::npos) << fields[i];
                EXPECT_EQ(fields[i].find_first_not_of("-0123456789."), std::string::npos) << fields[i];
            } else {
                EXPECT_EQ(fields[i], c.fields[i]);
            }
        }
        EXPECT_NE(run.err.find("code 1110"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("; point written"), std::string::npos) << run.err;
    }
    // The table's header names its columns.
    const ToolRun table = run_tool("transform -q -d '" + dir.path() + "' -s 103 -t 911 '" +
                                   dir.file("in.csv") + "'");
    EXPECT_EQ(table.out.rfind("Punkt;Hochwert;Rechtswert;Hoehe;Z;Code\n", 0), 0u) << table.out;
}

}  // namespace
