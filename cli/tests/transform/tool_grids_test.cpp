// The tool with datum grids: the shipped systems shift by BeTA2007,
// --no-grid gives trans_dll's results, --grid replaces grids.txt, points
// outside fail with 801 or, with --grid-fallback, are marked with their
// code and counted; grids that cannot be read stop the run before any
// output; the datum step as datum and show print it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "support/fixtures.h"

namespace {

// Runs the built tool on three points and compares the ways a datum step can be made: by the grid
// that the shipped systems list, by the same grid given with --grid, and by the seven parameters.
// Two tests transform the points with run_lines and compare the outputs with each other, so most
// coordinates need not be typed in. The other two check the messages about unreadable grids and
// the text that datum and show print. The points are chosen so that only C lies outside the grid.
std::string shipped() { return "-d '" + shipped_systems() + "'"; }
// The bare path without quotes: callers add them for the command line, and the output of datum is
// compared with the path as it is.
std::string beta2007() { return shipped_systems() + "/BETA2007.gsb"; }

// Two points inside BeTA2007 and one at 55.5 N, north of it but inside the
// height model.
const char *const kPoints =
    "A 5650000.25 3500000.5 100\nB 5400000 3600000 200\nC 6160000 3560000 0\n";

// A run with its output split into lines, so that line i can be compared between runs.
struct Lines {
    int status;
    std::vector<std::string> out;
    std::string err;
};

Lines run_lines(const std::string &arguments, const std::string &points_file) {
    const ToolRun run = run_tool("transform -q " + arguments + " '" + points_file + "'");
    // The values are assigned by position and have to follow the order of the members of Lines.
    return {run.status, lines_of(run.out), run.err};
}

// All four runs read the same file. The grid has to give the same lines whether it is listed or
// given, and --no-grid the same as the example systems.
TEST(ToolGrids, TheShippedSystemsShiftByBeta2007AndNoGridGivesTheSevenParameters) {
    fixtures::TempDir dir;
    dir.write("points.txt", kPoints);
    const std::string points = dir.file("points.txt");
    const Lines grids_txt = run_lines(shipped() + " -s 103 -t 432", points);
    const Lines given = run_lines(shipped() + " -s 103 -t 432 --grid '" + beta2007() + "'", points);
    const Lines no_grid = run_lines(shipped() + " -s 103 -t 432 --no-grid", points);
    const Lines without = run_lines("-d '" + example_systems() + "' -s 103 -t 432", points);
    EXPECT_EQ(grids_txt.status, 1);  // C is outside the grid
    EXPECT_EQ(given.out, grids_txt.out);
    // C succeeds here: it is inside the height model, and the seven parameters have no border as a
    // grid has.
    EXPECT_EQ(no_grid.status, 0) << no_grid.err;
    EXPECT_EQ(no_grid.out, without.out);
    // Guards the indexing below. The 30 characters compared next end with the first digit of the
    // height, so they fix both coordinates of A to four decimals but not its heights.
    ASSERT_EQ(grids_txt.out.size(), 3u);
    // What PROJ (cs2cs EPSG:31467 EPSG:25832 with BeTA2007) gives, to 0.1 mm.
    EXPECT_EQ(grids_txt.out[0].substr(0, 30), "A 5648180.1704 32499926.3373 1");
    // Shows that the grid really has an effect; the equalities above would also hold if every run
    // ignored it.
    EXPECT_NE(grids_txt.out[0], no_grid.out[0]);
    EXPECT_EQ(grids_txt.out[2], "C error 801");
    EXPECT_NE(grids_txt.err.find("line 3 (C): code 801: Punkt außerhalb aller Gitter"),
              std::string::npos)
        << grids_txt.err;
    EXPECT_NE(grids_txt.err.find("3 points: 1 failed"), std::string::npos) << grids_txt.err;
}

TEST(ToolGrids, TheFallbackIsMarkedAndCounted) {
    fixtures::TempDir dir;
    dir.write("points.txt", kPoints);
    // C is the only point of this table, so most of its points do not fit the source and it needs
    // --force. In points.txt A and B outnumber it and the run goes through without.
    dir.write("points.csv", "Punkt;Hochwert;Rechtswert;Hoehe\nC;6160000;3560000;0\n");
    const Lines fallback = run_lines(shipped() + " -s 103 -t 432 --grid-fallback",
                                     dir.file("points.txt"));
    const Lines no_grid = run_lines(shipped() + " -s 103 -t 432 --no-grid", dir.file("points.txt"));
    EXPECT_EQ(fallback.status, 0) << fallback.err;
    ASSERT_EQ(fallback.out.size(), 3u);
    // A fallback point has exactly the values of --no-grid and its code behind them. 2000 is 2000
    // + c, as datum prints it, with c = 0.
    EXPECT_EQ(fallback.out[2], no_grid.out[2] + " 2000");
    EXPECT_NE(fallback.err.find("3 points: 0 failed, 1 by the seven parameters outside every grid"),
              std::string::npos)
        << fallback.err;
    // C lies north of zone 3's area of use: --force takes it all the same.
    const Lines table = run_lines(shipped() + " -s 103 -t 432 --grid-fallback --force",
                                  dir.file("points.csv"));
    EXPECT_EQ(table.status, 0) << table.err;
    ASSERT_EQ(table.out.size(), 2u);
    // In a table the same code stands in the last column, where a point inside the grid has 0.
    EXPECT_EQ(table.out[1].substr(table.out[1].size() - 5), ";2000");
}

TEST(ToolGrids, AGridThatCannotBeReadStopsTheRunNamingTheFile) {
    fixtures::TempDir dir;
    dir.write("points.txt", kPoints);
    dir.write("cut.gsb", read_file(beta2007()).substr(0, 3000));
    const ToolRun missing = run_tool("transform " + shipped() + " -s 103 -t 432 --grid '" +
                                     dir.file("none.gsb") + "' '" + dir.file("points.txt") + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find(dir.file("none.gsb") + ": the grid file cannot be opened"),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.err.find("(--no-grid transforms with the seven parameters)"),
              std::string::npos)
        << missing.err;

    // A copy of the shipped systems, because grids.txt is replaced and a damaged grid added, which
    // must not touch the shipped directory.
    fixtures::TempDir systems;
    copy_directory(shipped_systems(), systems.path());
    // The grid is named without a directory; the message expected below shows that it is looked
    // for beside grids.txt.
    systems.write("grids.txt", "cut.gsb 103 -> 432\n");
    // The first 3000 bytes still hold readable headers, so the reader gets as far as the nodes
    // before the file ends.
    systems.write("cut.gsb", read_file(beta2007()).substr(0, 3000));
    const ToolRun cut = run_tool("transform -d '" + systems.path() + "' -s 103 -t 432 '" +
                                 dir.file("points.txt") + "'");
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.out, "");
    EXPECT_NE(cut.err.find(systems.file("cut.gsb") + ": the file ends within the nodes"),
              std::string::npos)
        << cut.err;
    // Pairs without that grid, and the seven parameters, still work.
    EXPECT_EQ(run_tool("transform -q -d '" + systems.path() + "' -s 103 -t 104 '" +
                       dir.file("points.txt") + "'")
                  .status,
              0);
    EXPECT_EQ(run_tool("transform -q -d '" + systems.path() + "' -s 103 -t 432 --no-grid '" +
                       dir.file("points.txt") + "'")
                  .status,
              0);
    // The entry lacks its "->". datum reads the list too, so the fault shows without transforming
    // a point, with the file and the line named.
    systems.write("grids.txt", "cut.gsb 103 432\n");
    const ToolRun faulty = run_tool("datum -d '" + systems.path() + "' 103 432");
    EXPECT_EQ(faulty.status, 2);
    EXPECT_NE(faulty.err.find(systems.file("grids.txt") + ": line 1: \"->\""), std::string::npos)
        << faulty.err;
}

TEST(ToolGrids, DatumAndShowPrintTheDatumStep) {
    // The pair is asked for against the direction of the grid, DHDN90 to ETRS89, so the step has
    // to be reported as inverse.
    const ToolRun datum = run_tool("datum " + shipped() + " 432 103");
    ASSERT_EQ(datum.status, 0) << datum.err;
    const std::vector<std::string> lines = lines_of(datum.out);
    ASSERT_EQ(lines.size(), 4u) << datum.out;
    EXPECT_EQ(lines[0], "source: Lagestatus 432, ETRS89 / UTM zone 32N (zE-N) (GRS80)");
    EXPECT_EQ(lines[2], "datum step: grid " + beta2007() +
                            " (DHDN90 -> ETRS89), inverse, 1 sub-grid, 47.0000 N to 55.3000 N, "
                            "5.5000 E to 15.6667 E");
    EXPECT_EQ(lines[3], "outside every grid: code 801");
    EXPECT_EQ(run_tool("show " + shipped() + " 432 103").out, datum.out);

    // at(2) throws if the output is shorter, which fails the test without a check of the size
    // first.
    const ToolRun seven = run_tool("datum " + shipped() + " --no-grid 103 432");
    EXPECT_EQ(lines_of(seven.out).at(2),
              "datum step: seven parameters (datum lines of the definition files)");
    // No grid is used between 103 and 104, so the seven parameters serve without --no-grid.
    const ToolRun unlisted = run_tool("datum " + shipped() + " 103 104");
    EXPECT_EQ(lines_of(unlisted.out).at(2),
              "datum step: seven parameters (datum lines of the definition files)");
    const ToolRun fallback = run_tool("datum " + shipped() + " --grid-fallback 100 489");
    EXPECT_EQ(lines_of(fallback.out).at(3),
              "outside every grid: seven parameters, marked (code 2000 + c)");
    const ToolRun missing = run_tool("datum " + shipped() + " 103 4711");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("code 93"), std::string::npos) << missing.err;
}

}  // namespace
