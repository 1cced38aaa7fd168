// Delimited tables through the built tool: header rows, separators,
// decimal marks, quoting, encodings and column orders, each against the
// plain point-file path for the same points (the same printed digits), and
// every other byte of the file kept.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/fixtures.h"

namespace {

// The single quotes keep a directory with blanks in its name together as one argument.
std::string dir_option() { return "-d '" + example_systems() + "'"; }

// P1 and P2 of DHDN / GK zone 3 (103) with normal heights, to UTM 32 (432).
const char kPlainPoints[] = "P1 5650000.25 3500000.5 100\nP2 5400000 3600000 250.75\n";
// Shared by the plain run and every table case, so that both compute the same transformation and a
// difference can come from the table handling alone.
const char kPlainArguments[] = "-s 103 -t 432 --height n";

// One table and the output expected for it. The expected text has placeholders for computed
// numbers, named by quantity and point: {y2} is the easting of P2, {h1} and {H1} the ellipsoidal
// and normal height of P1. All else in it is compared as it stands.
struct TableCase {
    const char *name;
    std::string input;
    std::string options;   // beyond -s 103 -t 432 --height n
    std::string expected;  // with {x1} ... from the plain path
    // The decimal mark that filled gives the numbers it puts in. Cells copied from the input, such
    // as 100,0, are written out in the expected text and keep their own form.
    char mark;
};

TEST(ToolTables, EveryKindOfTableGivesThePlainPathsNumbers) {
    // The plain run is made once, before the cases. Its printed numbers serve all of them, since
    // every table holds the same two points.
    const std::map<std::string, std::string> plain = plain_fields(kPlainPoints, kPlainArguments);
    // Three output forms occur. With a header row the coordinates are replaced in their columns,
    // the source height stays, and h_ell, H_normal and Code are appended. With --columns and no
    // header the same cells are appended without names. With neither, a line becomes the id and
    // four numbers, with no code. Where commas separate the fields and also serve as decimal
    // marks, computed numbers are quoted.
    const TableCase cases[] = {
        {"German spreadsheet: semicolons, decimal commas, easting first",
         "Punkt;Rechtswert;Hochwert;Hoehe\nP1;3500000,50;5650000,25;100,0\n"
         "P2;3600000;5400000;250,75\n",
         "",
         "Punkt;Rechtswert;Hochwert;Hoehe;h_ell;H_normal;Code\nP1;{y1};{x1};100,0;{h1};{H1};0\n"
         "P2;{y2};{x2};250,75;{h2};{H2};0\n",
         ','},
        {"tabs, decimal commas, CR LF, attributes after the coordinates",
         "Name\tHW\tRW\tH\tBemerkung\r\nP1\t5650000,25\t3500000,5\t100\tGrenzstein, rot\r\n"
         "P2\t5400000\t3600000\t250,75\t\r\n",
         "",
         "Name\tHW\tRW\tH\tBemerkung\th_ell\tH_normal\tCode\r\n"
         "P1\t{x1}\t{y1}\t100\tGrenzstein, rot\t{h1}\t{H1}\t0\r\n"
         "P2\t{x2}\t{y2}\t250,75\t\t{h2}\t{H2}\t0\r\n",
         ','},
        {"commas and RFC 4180 quotes: quoted numbers, doubled quotes, a line feed in a field",
         "id,easting,northing,height,remark\n\"P1\",\"3500000.5\",5650000.25,100,\"Mast \"\"A\"\", "
         "Nord\"\nP2,3600000,5400000,250.75,\"two\nlines\"\n",
         "",
         "id,easting,northing,height,remark,h_ell,H_normal,Code\n\"P1\",{y1},{x1},100,\"Mast "
         "\"\"A\"\", Nord\",{h1},{H1},0\nP2,{y2},{x2},250.75,\"two\nlines\",{h2},{H2},0\n",
         '.'},
        {"blanks, English names in capitals",
         "ID   NORTH   EAST   Z\nP1  5650000.25  3500000.5  100\nP2 5400000 3600000 250.75\n", "",
         "ID   NORTH   EAST   Z h_ell H_normal Code\nP1  {x1}  {y1}  100 {h1} {H1} 0\n"
         "P2 {x2} {y2} 250.75 {h2} {H2} 0\n",
         '.'},
        {"Latin-1: an umlaut in a name and in an attribute stay Latin-1",
         "Punkt;H\xF6he;Rechtswert;Hochwert;Eigent\xFCmer\nP1;100;3500000,5;5650000,25;M\xFCller\n"
         "P2;250,75;3600000;5400000;\n",
         "",
         "Punkt;H\xF6he;Rechtswert;Hochwert;Eigent\xFCmer;h_ell;H_normal;Code\n"
         "P1;100;{y1};{x1};M\xFCller;{h1};{H1};0\nP2;250,75;{y2};{x2};;{h2};{H2};0\n",
         ','},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBFPunktnummer;Ost;Nord;H\xC3\x96HE;Stra\xC3\x9F" "e\nP1;3500000,5;5650000,25;100;"
         "Gro\xC3\x9F" "e Gasse\nP2;3600000;5400000;250,75;\n",
         "",
         "\xEF\xBB\xBFPunktnummer;Ost;Nord;H\xC3\x96HE;Stra\xC3\x9F" "e;h_ell;H_normal;Code\n"
         "P1;{y1};{x1};100;Gro\xC3\x9F" "e Gasse;{h1};{H1};0\nP2;{y2};{x2};250,75;;{h2};{H2};0\n",
         ','},
        {"--columns by name where the names are others",
         "Nr;R;Hw;Z\nP1;3500000,5;5650000,25;100\nP2;3600000;5400000;250,75\n",
         "--columns y=R,x=Hw",
         "Nr;R;Hw;Z;h_ell;H_normal;Code\nP1;{y1};{x1};100;{h1};{H1};0\nP2;{y2};{x2};250,75;{h2};{H2};0\n",
         ','},
        {"--columns by number without a header row, attributes between",
         "P1;Grenzstein;3500000,5;x;5650000,25;100\nP2;;3600000;;5400000;250,75\n",
         "--columns id=1,y=3,x=5,h=6",
         "P1;Grenzstein;{y1};x;{x1};100;{h1};{H1};0\nP2;;{y2};;{x2};250,75;{h2};{H2};0\n", ','},
        {"no header, decimal commas: today's columns, the input's mark",
         "P1;5650000,25;3500000,50;100,0\nP2;5400000;3600000;250,75\n", "",
         "P1;{x1};{y1};{h1};{H1}\nP2;{x2};{y2};{h2};{H2}\n", ','},
        {"no header, --order yx: the easting first, in and out",
         "P1 3500000.5 5650000.25 100\nP2 3600000 5400000 250.75\n", "--order yx",
         "P1 {y1} {x1} {h1} {H1}\nP2 {y2} {x2} {h2} {H2}\n", '.'},
        {"no header, tabs and decimal commas",
         "P1\t5650000,25\t3500000,5\t100\nP2\t5400000\t3600000\t250,75\n", "",
         "P1\t{x1}\t{y1}\t{h1}\t{H1}\nP2\t{x2}\t{y2}\t{h2}\t{H2}\n", ','},
        {"--decimal , with commas as separator: numbers quoted",
         "id,x,y,h\nP1,\"5650000,25\",\"3500000,5\",100\nP2,5400000,3600000,\"250,75\"\n",
         "--decimal ,",
         "id,x,y,h,h_ell,H_normal,Code\nP1,\"{x1}\",\"{y1}\",100,\"{h1}\",\"{H1}\",0\n"
         "P2,\"{x2}\",\"{y2}\",\"250,75\",\"{h2}\",\"{H2}\",0\n",
         ','},
    };
    for (const TableCase &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        dir.write("in.csv", c.input);
        const ToolRun run = run_tool("transform -q " + dir_option() + " " + kPlainArguments + " " +
                                     c.options + " '" + dir.file("in.csv") + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        // A well-formed table must not cause a message, not even about columns that are no
        // coordinates.
        EXPECT_EQ(run.err, "");
        // Compares the whole output byte for byte, so separators, line ends, quotes, the byte
        // order mark and Latin-1 characters are checked along with the numbers.
        EXPECT_EQ(run.out, filled(c.expected, plain, c.mark));
    }
}

TEST(ToolTables, GeographicSourcesFindLatitudeAndLongitudeAndPrecisionIsChosen) {
    // Uses the same precision as the table run below; with the default decimals the digits could
    // not agree.
    const std::map<std::string, std::string> plain =
        plain_fields("P1 50.5 9.25 120\n", "-s 910 -t 432 -p 3");
    fixtures::TempDir dir;
    dir.write("in.csv", "Name;Breite;Laenge;h;E\nP1;50,5;9,25;120;x\n");
    const ToolRun run = run_tool("transform " + dir_option() + " -s 910 -t 432 -p 3 '" +
                                 dir.file("in.csv") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // E is an easting's name too: with a geographic source Laenge is taken.
    // Over plane coordinates the columns get the target's axis names.
    EXPECT_EQ(run.out,
              filled("Name;Hochwert;Rechtswert;h;E;h_ell;H_normal;Code\nP1;{x1};{y1};120;x;{h1};{H1};0\n",
                     plain, ','));
    // The decimal point and three digits make 4. Without this check a -p that both paths ignored
    // would go unnoticed, as the comparison above would still hold.
    EXPECT_EQ(plain.at("x1").size() - plain.at("x1").find('.'), 4u);

    // Degrees of a geographic target with -p M,D.
    dir.write("utm.txt", "P1 5600000 32500000 100\n");
    const ToolRun run2 = run_tool("transform -q " + dir_option() + " -s 432 -t 910 -p 2,5 '" +
                                  dir.file("utm.txt") + "'");
    std::istringstream words(run2.out);
    std::string id, x, y, h, H;
    words >> id >> x >> y >> h >> H;
    // In -p 2,5 the 2 is for metres and the 5 for degrees. Latitude and longitude therefore have
    // the point and five digits, 6 characters, and the heights the point and two digits, 3
    // characters.
    EXPECT_EQ(x.size() - x.find('.'), 6u) << run2.out;
    EXPECT_EQ(y.size() - y.find('.'), 6u) << run2.out;
    EXPECT_EQ(h, "100.00");
    EXPECT_EQ(H.size() - H.find('.'), 3u) << run2.out;
}

// A record that cannot be read keeps every cell but its coordinates, which
// become n/a, and says so in Code; a short one is padded to the header's
// width; an empty height is a missing one, not an unreadable record.
TEST(ToolTables, UnreadableRecordsKeepTheirCellsButNoCoordinate) {
    fixtures::TempDir dir;
    dir.write("in.csv",
              "Punkt;Rechtswert;Hochwert;Hoehe\n"
              "P1;3500000,5;5650000,25;100\n"
              "# a comment\n"
              "P2;3500000,5;kaputt;100\n"
              "P3;3500000,5\n"
              "P4;3500000,5;5650000,25;\n"
              "\"P5;3500000,5;5650000,25;100\n");
    const ToolRun run = run_tool("transform " + dir_option() + " -s 103 -t 432 '" +
                                 dir.file("in.csv") + "'");
    EXPECT_EQ(run.status, 1);
    const std::string out = run.out;
    EXPECT_EQ(out.find("Punkt;Rechtswert;Hochwert;Hoehe;h_ell;H_normal;Code\nP1;32"), 0u) << out;
    // P2 loses its easting too, although that one could be read, so no half pair is left. In P3
    // the easting becomes n/a while the cells added as padding stay empty. P4 is transformed at
    // height 0: it has a position and Code 0, and its height cells are empty.
    for (const char *written : {"\n# a comment\n", "\nP2;n/a;n/a;100;n/a;n/a;unreadable\n",
                                "\nP3;n/a;;;n/a;n/a;unreadable\n", "\nP4;32499926,9406;5648179,9166;;;;0\n",
                                "\n\"P5;n/a;n/a;100;n/a;n/a;unreadable\n"}) {
        EXPECT_NE(out.find(written), std::string::npos) << written << "\n" << out;
    }
    // No source easting may be left anywhere: under a column that now holds target coordinates it
    // would pass for a transformed value.
    EXPECT_EQ(out.find("3500000"), std::string::npos) << out;
    // P1 and P4 make the 2 points, while P2, P3 and P5 are the 3 lines not read. P4 is counted as
    // a point and reported once more for its missing height.
    for (const char *message : {"line 4 (P2): no number in the x field \"kaputt\", its coordinates not written",
                                "line 5 (P3): 2 fields, the coordinates need 3, its coordinates not written",
                                "line 7 (\"P5): a quoted field is not closed, its coordinates not written",
                                "2 points: 0 failed, 3 lines not read",
                                "1 point without a height: positions at height 0, no heights written"}) {
        EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
    }
}

TEST(ToolTables, ColumnsThatCannotBeFoundWriteNothing) {
    fixtures::TempDir dir;
    // The same path serves all cases, so none of them may create it.
    const std::string output = dir.file("out.csv");
    struct Case {
        std::string input;
        std::string options;
        std::string message;
    };
    // In the second case --columns names the id alone. The coordinates are then still looked for
    // by their header names, and as RW and Rechtswert both stand for the easting, the tool refuses
    // to choose.
    const Case cases[] = {
        {"Punkt;RW;HW\n", "--columns x=Nord", "--columns: the header row has no column \"Nord\""},
        {"Punkt;RW;Rechtswert;HW\n", "--columns id=1",
         "the columns \"RW\" and \"Rechtswert\" could both be the same coordinate"},
        {"Punkt;Wert\n", "--columns id=Punkt", "no column for the coordinates"},
        {"a;b;c\n", "--columns x=1,y=1", "column 1 is given for two coordinates"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        dir.write("in.csv", c.input);
        const ToolRun run = run_tool("transform " + dir_option() + " -s 103 -t 432 " + c.options +
                                     " '" + dir.file("in.csv") + "' '" + output + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::ifstream(output).good());
    }
    // A first line of unknown names is no table: reported and skipped, as a
    // line that is no point line.
    dir.write("in.csv", "Foo;Bar\nP1;5650000;3500000\n");
    // Without --columns a first line of unknown names does not stop the run, in contrast to the
    // cases above: the status is 1 and the point below it is still transformed.
    const ToolRun run = run_tool("transform -q " + dir_option() + " -s 103 -t 432 '" +
                                 dir.file("in.csv") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 1: not a point line \"Foo;Bar\", skipped"), std::string::npos);
    // One line for P1 and none for "Foo;Bar". The skipped line leaves no placeholder, unlike the
    // unreadable P3 in ToolTransform, which keeps its place.
    EXPECT_EQ(count_of(run.out, "\n"), 1);
}

TEST(ToolTables, WrongOptionValuesAreNamed) {
    struct Case {
        const char *options;
        const char *message;
    };
    // The -p rows cover a number out of range and a second part that is no number. Column numbers
    // count from 1, which makes x=0 an error.
    const Case cases[] = {
        {"--columns x", "--columns takes KEY=COLUMN items"},
        {"--columns q=1", "--columns: unknown key \"q\""},
        {"--columns x=1,x=2", "--columns: \"x\" given twice"},
        {"--columns x=0", "is not a column number from 1"},
        {"--columns x=", "--columns: no column for \"x\""},
        {"--order xz", "--order takes xy or yx"},
        {"--decimal x", "--decimal takes . or ,"},
        {"-p 16", "--precision takes M or M,D"},
        {"-p 3,x", "--precision takes M or M,D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        // Neither a directory nor an input is named, as the option value alone has to decide the
        // outcome.
        const ToolRun run = run_tool(std::string("transform -s 103 -t 432 ") + c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
