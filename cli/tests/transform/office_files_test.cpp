// Hostile office files through the built tool: what spreadsheets and
// office software write (Latin-1, semicolons and decimal commas, CR LF,
// thousands separators, short and long records, empty cells, stray quotes,
// the wrong system), each with the output a user can import without a
// trap: every readable point transformed, no cell of the output holding a
// coordinate of the source where one of the target belongs, nothing
// dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/fixtures.h"

namespace {

// Feeds the built command-line tool small files written to a temporary directory and checks its
// exit status, its standard output and its messages. Most expected coordinates are not typed in:
// office_points takes them from plain_fields for the same position, and the tables of cases hold
// placeholders such as {x1} that filled replaces before the comparison. Two table-driven tests
// compare whole outputs; the others check what such a comparison leaves open, such as column
// names, rejected records, overwriting, detect and vector files. In the transform cases status 0
// stands for success, 1 for points that failed or could not be read, 2 for a refusal.
std::string dir_option() { return "-d '" + example_systems() + "'"; }

// {x1} ... of P1 (DHDN GK zone 3, normal height 100) in UTM 32 (zE-N);
// {x2} ... of the same position at the ellipsoidal height 0: the position
// a point without a height gets.
std::map<std::string, std::string> office_points() {
    // x is the northing and y the easting, so a table with the columns RW;HW expects {y1};{x1}, in
    // that order. The suffix 1 is the point's place in the text given to plain_fields.
    std::map<std::string, std::string> fields =
        plain_fields("P1 5650000.25 3500000.5 100\n", "-s 103 -t 432 --height n");
    // The height 0 has to be read as ellipsoidal (--height e). With --height n, as for P1 above,
    // it would be a normal height and so another position in space.
    const std::map<std::string, std::string> at_zero =
        plain_fields("P1 5650000.25 3500000.5 0\n", "-s 103 -t 432 --height e");
    // Only x and y get the suffix 2: the output leaves the height cells of such a point empty, so
    // no case may use {h2} or {H2}. at() throws if plain_fields gave no such key, instead of
    // adding an empty text.
    for (const char *name : {"x", "y"}) fields[std::string(name) + "2"] = at_zero.at(std::string(name) + "1");
    return fields;
}

// One run of the tool on one input. An empty expected means that the output is not compared as a
// whole; status, messages and the search for a source easting still apply to the case.
struct OfficeCase {
    const char *name;
    std::string input;
    std::string options;   // beyond the directory and the file
    std::string expected;  // standard output, {x1} ... filled with decimal commas
    int status;
    // Each text has to occur somewhere in the error output. Their order is not checked, and
    // further messages do not fail the case.
    std::vector<std::string> messages;  // on standard error
};

// Coordinates are replaced in their own columns, the height cell of the input stays as it was
// written, and h_ell, H_normal and Code are appended. In the first case record 2 ends after its
// height, so it is filled up with an empty Bemerkung cell before the appended ones; record 3 has
// no height and gets {y2};{x2}, two empty heights and the code 0.
TEST(OfficeFiles, EveryTrapGivesAnOutputWithoutOne) {
    const std::map<std::string, std::string> plain = office_points();
    const std::string gk = "-s 103 -t 432 --height n";
    // Literals are split after a hex escape when the next character is itself a hex digit: "\xDF"
    // "e" is two characters, while "\xDFe" would be read as one escape. "H\xF6he" needs no split
    // because h is no hex digit. Keep the splits when adding cases.
    const OfficeCase cases[] = {
        {"the office file: Latin-1, semicolons, decimal commas, CR LF, a short record, an empty "
         "height",
         "Nr;RW;HW;H\xF6he;Bemerkung\r\n1;3500000,50;5650000,25;100,0;Stein\r\n"
         "2;3500000,50;5650000,25;100,0\r\n3;3500000,50;5650000,25;;Stra\xDF" "e\r\n",
         gk,
         "Nr;RW;HW;H\xF6he;Bemerkung;h_ell;H_normal;Code\r\n1;{y1};{x1};100,0;Stein;{h1};{H1};0\r\n"
         "2;{y1};{x1};100,0;;{h1};{H1};0\r\n3;{y2};{x2};;Stra\xDF" "e;;;0\r\n",
         0,
         {"1 point without a height: positions at height 0, no heights written"}},
        {"thousands separators: points, blanks, no-break and thin spaces, Latin-1's no-break "
         "space, apostrophes with a decimal point",
         "Punkt;Rechtswert;Hochwert;Hoehe\n"
         "1;3.500.000,50;5.650.000,25;100\n"
         "2;3 500 000,50;5 650 000,25;100\n"
         "3;3\xC2\xA0" "500\xC2\xA0" "000,50;5\xC2\xA0" "650\xC2\xA0" "000,25;100\n"
         "4;3\xE2\x80\x89" "500\xE2\x80\x89" "000,50;5\xE2\x80\x89" "650\xE2\x80\x89" "000,25;100\n"
         "5;3\xA0" "500\xA0" "000,50;5\xA0" "650\xA0" "000,25;100\n",
         gk,
         "Punkt;Rechtswert;Hochwert;Hoehe;h_ell;H_normal;Code\n1;{y1};{x1};100;{h1};{H1};0\n"
         "2;{y1};{x1};100;{h1};{H1};0\n3;{y1};{x1};100;{h1};{H1};0\n4;{y1};{x1};100;{h1};{H1};0\n"
         "5;{y1};{x1};100;{h1};{H1};0\n",
         0,
         {}},
        {"the decimal mark from the records together: a first record of whole numbers",
         "Punkt;Rechtswert;Hochwert;Hoehe\n1;3500000;5650000;100\n2;3500000,50;5650000,25;100\n",
         gk + " -p 1",
         "", 0, {}},
        {"records that disagree on the decimal mark: refused, naming the lines",
         "Punkt;Rechtswert;Hochwert;Hoehe\n1;3500000,50;5650000,25;100\n"
         "2;3500000.50;5650000.25;100\n",
         gk, "", 2,
         {"line 2 reads only with a decimal comma (\"5650000,25\"), line 3 only with a decimal "
          "point (\"5650000.25\"): give the mark with --decimal , or --decimal ."}},
        {"a record with more fields than the header: the appended cells under their names",
         "Nr;RW;HW;H;Bemerkung\n1;3500000,50;5650000,25;100;Stein;mehr;noch mehr\n", gk,
         "Nr;RW;HW;H;Bemerkung;h_ell;H_normal;Code\n1;{y1};{x1};100;Stein;{h1};{H1};0;mehr;noch "
         "mehr\n",
         0, {}},
        {"a failed point and unreadable records: n/a and the code or marker, the rest kept",
         "Nr;RW;HW;H;Bemerkung\n1;1e30;1e30;100;fern\n2;3500000,50;x;100;kaputt\n"
         "3;\"3500000,50;5650000,25;100;Anf\xFChrung\n4;3500000,50;5650000,25;100;gut\n",
         gk,
         "Nr;RW;HW;H;Bemerkung;h_ell;H_normal;Code\n1;n/a;n/a;100;fern;n/a;n/a;303\n"
         "2;n/a;n/a;100;kaputt;n/a;n/a;unreadable\n"
         "3;n/a;n/a;100;Anf\xFChrung;n/a;n/a;unreadable\n4;{y1};{x1};100;gut;{h1};{H1};0\n",
         1,
         {"line 2 (1): code 303", "line 3 (2): no number in the x field \"x\"",
          "line 4 (3): a quoted field is not closed", "2 points: 1 failed, 2 lines not read"}},
        {"coordinate columns named for the source's axes get the target's names",
         "Punkt;Breite;Laenge;lat;lon\nP1;50,5;9,25;1;2\n",
         "-s 910 -t 532 --columns x=Breite,y=Laenge", "", 0, {}},
        {"EPSG codes as system names", "P1 5650000.25 3500000.5 100\n",
         "-s EPSG:31467 -t EPSG:4647 --height normal", "P1 {x1} {y1} {h1} {H1}\n", 0, {}},
        {"an EPSG code given as a Lagestatus: named with a hint", "P1 5650000.25 3500000.5 100\n",
         "-s 31467 -t 432", "", 2,
         {"Lagestatus 31467 is not in the catalogue",
          "31467 is the EPSG code of Lagestatus 103: give EPSG:31467"}},
        {"the wrong source system: refused, with the systems that fit",
         "Punkt;Rechtswert;Hochwert;Hoehe\n1;3500000,50;5650000,25;100\n"
         "2;3512345,10;5651234,55;120\n",
         "-s 104 -t 432", "", 2,
         {"most points do not fit the source system Lagestatus 104 (DHDN / 3-degree Gauss-Kruger "
          "zone 4, EPSG:31468): 0 of 2 points looked at pass its checks and lie in its area of use",
          "They fit Lagestatus 103 (DHDN / 3-degree Gauss-Kruger zone 3, EPSG:31467), 100 %: -s 103",
          "Nothing was written; --force transforms them all the same."}},
        {"easting and northing exchanged: the option that exchanges them",
         "P1 3500000.5 5650000.25 100\nP2 3512345.1 5651234.55 120\n", "-s 103 -t 432", "", 2,
         {"With x and y exchanged 100 % of them fit it: --order yx."}},
        {"columns exchanged in a table: the --columns that exchanges them",
         "Nr;RW;HW\n1;5650000,25;3500000,50\n", "-s 103 -t 432", "", 2,
         {"--columns x=RW,y=HW"}},
        {"--force writes what does not fit, point by point (far outside the height model)",
         "P1 3500000.5 5650000.25 100\n", "-s 103 -t 432 --force", "", 1,
         {"does not fit the source system", "transformed all the same"}},
        {"the default height mode is named in the summary", "P1 5650000.25 3500000.5 100\n",
         "-s 103 -t 432", "", 0,
         {"heights read as ellipsoidal heights; for normal heights use --height n"}},
    };
    for (const OfficeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, so no file of an earlier case can influence it.
        fixtures::TempDir dir;
        // The name is in.csv for the blank-separated point files too. Those cases expect
        // blank-separated output without a header, so the format has to come from the content, not
        // from the extension.
        dir.write("in.csv", c.input);
        // The single quotes keep a path with blanks together as one argument. The messages listed
        // in the cases are expected although -q is given.
        const ToolRun run =
            run_tool("transform -q " + dir_option() + " " + c.options + " '" + dir.file("in.csv") + "'");
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.expected.empty()) {
            // The separator of the expected text picks the decimal mark: "1;{y1};{x1}" holds a
            // semicolon and is filled with commas, "P1 {x1} {y1}" holds none and is filled with
            // points. A new case with another pairing, such as blanks with decimal commas, needs a
            // mark of its own, as PointFileCase has.
            const char mark = c.expected.find(';') != std::string::npos ? ',' : '.';
            EXPECT_EQ(run.out, filled(c.expected, plain, mark)) << run.err;
        }
        // Refusals leave expected empty, which skips the comparison above, so this is the check
        // that a refused run printed no part of a result.
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
        }
        for (const std::string &message : c.messages) {
            EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
        }
        // Nowhere a Gauss-Krueger easting of the input among the output's.
        EXPECT_EQ(run.out.find("3500000"), std::string::npos) << run.out;
    }
}

// Unlike OfficeCase, this one carries its decimal mark, because the separator does not imply it
// here: the cases pair tabs and blanks with decimal commas, and blanks also with decimal points.
struct PointFileCase {
    const char *name;
    std::string input;
    std::string options;   // beyond the directory, -s 103 -t 432 --height n and the file
    std::string expected;  // standard output, {x1} ... filled with mark
    char mark;
    int status;
    // An empty text passes with whatever the tool prints, since find of an empty string gives
    // position 0.
    std::string message;  // on standard error
};

// Files of points without a header row read their decimal mark from their
// lines together and their groups of thousands where the separator leaves
// them unambiguous.
TEST(OfficeFiles, FilesOfPointsTakeTheirMarkFromAllLines) {
    // A copy that can be changed, because the fields of a second position, with the suffix 0, are
    // added to those of P1.
    std::map<std::string, std::string> fields = office_points();
    const std::string gk = "-s 103 -t 432 --height n";
    // The position in whole numbers, for lines that read the same with either decimal mark. It
    // differs from P1 by 0.25 and 0.5, so a line whose decimals were lost would give the values of
    // {x0} and {y0} and fail the comparison.
    const std::map<std::string, std::string> whole = plain_fields("P0 5650000 3500000 100\n", gk);
    // The point is called P0 but is the first of its text, so its values are stored under the
    // suffix 1. They are renamed to 0 here to stand beside those of P1.
    for (const char *name : {"x", "y", "h", "H"}) fields[std::string(name) + "0"] = whole.at(std::string(name) + "1");
    // 150 lines that say nothing about the decimal mark, followed in the case below by one that
    // does. The mark has to be found however late it comes, and the lines before it still have to
    // be written with decimal commas.
    std::string many;
    std::string many_out;
    for (int i = 0; i < 150; ++i) {
        many += "P0;5650000;3500000;100\n";
        many_out += "P0;{x0};{y0};{h0};{H0}\n";
    }
    // What counts as a group depends on the separator. Between semicolons "5 650 000,25" is one
    // number, but in a blank-separated file "P2 5 650 000.25 3 500 000.5" falls into seven fields
    // and is unreadable. With --decimal , the line P2 written with points becomes unreadable and
    // the status is 1, where the same file without the option is refused with 2.
    const PointFileCase cases[] = {
        {"semicolons: whole numbers first, then decimal commas grouped by points, blanks, no-break "
         "and thin spaces, Latin-1's no-break space and apostrophes",
         "P0;5650000;3500000;100\nP1;5.650.000,25;3.500.000,5;100\nP2;5 650 000,25;3 500 000,5;100\n"
         "P3;5\xC2\xA0" "650\xC2\xA0" "000,25;3\xE2\x80\x89" "500\xE2\x80\x89" "000,5;100\n"
         "P4;5\xA0" "650\xA0" "000,25;3'500'000,5;100\n",
         "",
         "P0;{x0};{y0};{h0};{H0}\nP1;{x1};{y1};{h1};{H1}\nP2;{x1};{y1};{h1};{H1}\n"
         "P3;{x1};{y1};{h1};{H1}\nP4;{x1};{y1};{h1};{H1}\n",
         ',', 0, ""},
        {"150 lines of whole numbers before the first decimal comma", many + "P1;5650000,25;3500000,5;100\n",
         "", many_out + "P1;{x1};{y1};{h1};{H1}\n", ',', 0, ""},
        {"tabs: decimal commas after whole numbers, groups by points and no-break spaces",
         "P0\t5650000\t3500000\t100\nP1\t5.650.000,25\t3\xC2\xA0" "500\xC2\xA0" "000,5\t100\n", "",
         "P0\t{x0}\t{y0}\t{h0}\t{H0}\nP1\t{x1}\t{y1}\t{h1}\t{H1}\n", ',', 0, ""},
        {"blanks: decimal commas from the lines together",
         "P0 5650000 3500000 100\nP1 5650000,25 3.500.000,5 100\n", "",
         "P0 {x0} {y0} {h0} {H0}\nP1 {x1} {y1} {h1} {H1}\n", ',', 0, ""},
        {"blanks: a blank between groups separates fields, the line is not read",
         "P1 5650000.25 3500000.5 100\nP2 5 650 000.25 3 500 000.5\n", "",
         "P1 {x1} {y1} {h1} {H1}\nP2 error unreadable\n", '.', 1, "line 2: not a point line"},
        {"commas: a decimal point, groups by blanks and narrow no-break spaces",
         "P1, 5 650 000.25, 3\xE2\x80\xAF" "500\xE2\x80\xAF" "000.5, 100\n", "",
         "P1,{x1},{y1},{h1},{H1}\n", '.', 0, ""},
        {"lines that disagree on the decimal mark: refused, naming the lines",
         "P1;5650000,25;3500000,5;100\nP2;5650000.25;3500000.5;100\n", "", "", '.', 2,
         "the records disagree on the decimal mark: line 1 reads only with a decimal comma "
         "(\"5650000,25\"), line 2 only with a decimal point (\"5650000.25\"): give the mark with "
         "--decimal , or --decimal ."},
        {"... and --decimal settles it", "P1;5650000,25;3500000,5;100\nP2;5650000.25;3500000.5;100\n",
         "--decimal ,", "P1;{x1};{y1};{h1};{H1}\nP2;error;unreadable\n", ',', 1, ""},
        {"a first field that is x with the file's decimal comma, not an id",
         "5650000,25;3500000;100\n5650000,25;3500000,5;100\n", "",
         "", ',', 0, ""},
    };
    // The run is put together as in the test before, with the systems and the height mode fixed in
    // gk, so options holds only what a case adds, such as --decimal.
    for (const PointFileCase &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        dir.write("in.txt", c.input);
        const ToolRun run = run_tool("transform -q " + dir_option() + " " + gk + " " + c.options +
                                     " '" + dir.file("in.txt") + "'");
        EXPECT_EQ(run.status, c.status) << run.err;
        // The case of lines without an id leaves expected empty; its status 0 is what shows that
        // the first field was taken as a coordinate with a decimal comma.
        if (!c.expected.empty()) {
            EXPECT_EQ(run.out, filled(c.expected, fields, c.mark)) << run.err;
        }
        // An empty expected skips the comparison above, so the missing output of a refusal is
        // checked by itself.
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
    }
}

// The checks that no plain comparison makes: a first record of whole
// numbers does not decide the mark alone; a stray quote takes no record
// with it; the header's names follow the target's axes.
TEST(OfficeFiles, MarksQuotesAndNamesLookAtTheWholeFile) {
    // The four files have different names and each run reads only its own, so one directory serves
    // them all.
    fixtures::TempDir dir;
    dir.write("marks.csv",
              "Punkt;Rechtswert;Hochwert;Hoehe\n1;3500000;5650000;100\n2;3500000,50;5650000,25;100\n");
    const ToolRun marks = run_tool("transform -q " + dir_option() + " -s 103 -t 432 --height n '" +
                                   dir.file("marks.csv") + "'");
    EXPECT_EQ(marks.status, 0) << marks.err;
    // Code is the last column, so a transformed record ends in ";0". Two of them mean that the
    // record of whole numbers was read as well as the one with decimal commas.
    EXPECT_EQ(count_of(marks.out, ";0\n"), 2) << marks.out;

    // The quote opened in record 1 is never closed. Read strictly, the field would run on over the
    // line ends to the end of the file and take records 2 and 3 with it.
    dir.write("quote.csv", "Nr;RW;HW;H\n1;\"3500000,50;5650000,25;100\n2;3500000,50;5650000,25;100\n"
                           "3;3500000,50;5650000,25;100\n");
    const ToolRun quote = run_tool("transform -q " + dir_option() + " -s 103 -t 432 '" +
                                   dir.file("quote.csv") + "'");
    EXPECT_EQ(quote.status, 1);
    // Records 2 and 3 are transformed although they follow the open quote.
    EXPECT_EQ(count_of(quote.out, ";0\n"), 2) << quote.out;
    // The height 100 is still in its own cell, so the damaged record was split at its semicolons
    // and only its coordinates were given up.
    EXPECT_NE(quote.out.find("\n1;n/a;n/a;100;n/a;n/a;unreadable\n"), std::string::npos) << quote.out;

    // The table has columns named lat and lon that are not the coordinates; --columns says which
    // are. Their cells 1 and 2 must not be taken for the position.
    dir.write("angles.csv", "Punkt;Breite;Laenge;lat;lon\nP1;50,5;9,25;1;2\n");
    const ToolRun angles = run_tool("transform -q " + dir_option() +
                                    " -s 910 -t 532 --columns x=Breite,y=Laenge '" +
                                    dir.file("angles.csv") + "'");
    EXPECT_EQ(angles.status, 0) << angles.err;
    // rfind with the position 0 can match only at the very start, so this tests how the output
    // begins. Breite becomes Hochwert and Laenge becomes Rechtswert in place, while lat and lon
    // keep their names.
    EXPECT_EQ(angles.out.rfind("Punkt;Hochwert;Rechtswert;lat;lon;h_ell;H_normal;Code\n", 0), 0u)
        << angles.out;
    // The other direction, from plane to geographic coordinates, with commas and an English
    // header. The easting comes first, so longitude has to come before latitude, and the new names
    // are English like the old ones.
    dir.write("plane.csv", "id,east,north\nA,500000,5600000\n");
    const ToolRun plane = run_tool("transform -q " + dir_option() + " -s 532 -t 910 '" +
                                   dir.file("plane.csv") + "'");
    EXPECT_EQ(plane.status, 0) << plane.err;
    EXPECT_EQ(plane.out.rfind("id,longitude,latitude,h_ell,H_normal,Code\n", 0), 0u) << plane.out;
}

// --rejects writes the records not transformed unchanged (header, line
// ends and encoding as they were); an output or a file of rejects that
// exists is refused without --overwrite, for every kind of output.
TEST(OfficeFiles, RejectsAndOverwrite) {
    fixtures::TempDir dir;
    // Record 1 is readable but its transformation fails, record 2 has no number in a coordinate
    // field, record 3 is good. So both kinds of rejected record occur, and one that must stay out
    // of the file of rejects.
    const std::string input = "Nr;RW;HW;H\r\n1;1e30;1e30;100\r\n2;3500000,50;x;100\r\n"
                              "3;3500000,50;5650000,25;100\r\n";
    dir.write("in.csv", input);
    // Input and output in the order in which the tool takes them, with a leading blank so that the
    // text can follow any options.
    const std::string files = " '" + dir.file("in.csv") + "' '" + dir.file("out.csv") + "'";
    const ToolRun run = run_tool("transform " + dir_option() + " -s 103 -t 432 --rejects '" +
                                 dir.file("rejects.csv") + "'" + files);
    EXPECT_EQ(run.status, 1) << run.err;
    // Both kinds of reject stand there in the order of the input, with the header, which makes the
    // file a table that can be corrected and transformed again.
    EXPECT_EQ(read_file(dir.file("rejects.csv")),
              "Nr;RW;HW;H\r\n1;1e30;1e30;100\r\n2;3500000,50;x;100\r\n");
    // Kept for the comparison with the run under --overwrite further down.
    const std::string first = read_file(dir.file("out.csv"));
    // Four line ends are the header and three records: rejected records stay in the output too.
    EXPECT_EQ(count_of(first, "\r\n"), 4) << first;

    // The second round shows that --force, which lets points through that do not fit, gives no
    // leave to replace a file. Both entries have to be std::string, or the type of the braced list
    // cannot be deduced.
    for (const std::string &options :
         {std::string(""), " --rejects '" + dir.file("rejects.csv") + "' --force"}) {
        SCOPED_TRACE(options);
        // out.csv is there already from the first run; the known text shows whether a refused run
        // has touched it.
        dir.write("out.csv", "keep me");
        const ToolRun refused =
            run_tool("transform " + dir_option() + " -s 103 -t 432" + options + files);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("exists; remove it, choose another name or give --overwrite"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(read_file(dir.file("out.csv")), "keep me");
    }
    const ToolRun replaced = run_tool("transform " + dir_option() + " -s 103 -t 432 --overwrite --rejects '" +
                                      dir.file("rejects.csv") + "'" + files);
    EXPECT_EQ(replaced.status, 1) << replaced.err;
    // The input has not changed, so replacing the file must give the same bytes as writing it for
    // the first time.
    EXPECT_EQ(read_file(dir.file("out.csv")), first);
    const ToolRun same = run_tool("transform " + dir_option() + " -s 103 -t 432 --rejects '" +
                                  dir.file("in.csv") + "'" + files);
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(read_file(dir.file("in.csv")), input);
}

// detect names the systems a file's points fit, best first.
TEST(OfficeFiles, DetectNamesTheSystemsThePointsFit) {
    fixtures::TempDir dir;
    dir.write("gk.csv", "Punkt;Rechtswert;Hochwert\n1;3500000,50;5650000,25\n2;3512345,10;5651234,55\n");
    const ToolRun gk = run_tool("detect " + dir_option() + " '" + dir.file("gk.csv") + "'");
    EXPECT_EQ(gk.status, 0) << gk.err;
    const std::vector<std::string> lines = lines_of(gk.out);
    // ASSERT ends the test here if lines are missing; with EXPECT it would go on and index past
    // the end of the vector.
    ASSERT_GE(lines.size(), 4u) << gk.out;
    EXPECT_EQ(lines[0], "2 points");
    // The line after the count is the heading, so lines[2] is the best fit. The number is
    // right-aligned below "Lagestatus": seven blanks and "103" make its ten characters.
    EXPECT_EQ(lines[2].rfind("       103  100 %  as given  DHDN / 3-degree Gauss-Kruger zone 3, EPSG:31467", 0), 0u) << gk.out;
    EXPECT_NE(lines[3].find("100"), std::string::npos) << gk.out;

    // Here the easting comes first, in a file without a header to tell the axes apart, so detect
    // has to try both orders to find 103.
    dir.write("yx.txt", "P1 3500000.5 5650000.25\n");
    const ToolRun yx = run_tool("detect " + dir_option() + " '" + dir.file("yx.txt") + "'");
    EXPECT_EQ(yx.status, 0) << yx.err;
    EXPECT_NE(yx.out.find("103  100 %  x and y exchanged (--order)"), std::string::npos) << yx.out;

    // A point that fits no system gives status 1, so a script can tell this outcome from a
    // successful detection without reading the text.
    dir.write("none.txt", "P1 1 2\n");
    const ToolRun none = run_tool("detect " + dir_option() + " '" + dir.file("none.txt") + "'");
    EXPECT_EQ(none.status, 1) << none.out;
}

// GIS vector files: detect checks the vertices of their features (x the
// easting), and transform refuses a source most of them do not fit.
TEST(OfficeFiles, VectorFilesAreDetectedAndRefusedAsTables) {
    fixtures::TempDir dir;
    // The second feature has a null geometry, which GeoJSON allows. It adds no vertices, so the
    // report below still has to say "2 points".
    const auto geojson = [](const std::string &coordinates) {
        return "{\"type\":\"FeatureCollection\",\"features\":["
               "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\","
               "\"coordinates\":" + coordinates + "}},"
               "{\"type\":\"Feature\",\"properties\":{},\"geometry\":null}]}";
    };
    dir.write("gk.geojson", geojson("[[3500000.5,5650000.25,100],[3512345.1,5651234.55,120]]"));
    dir.write("yx.geojson", geojson("[[5650000.25,3500000.5],[5651234.55,3512345.1]]"));
    const ToolRun probe = run_tool("detect " + dir_option() + " '" + dir.file("gk.geojson") + "'");
    // Vector support is optional in the tool, and either message means that it is not there. Other
    // errors of the probe do not skip the test, so the cases below report them.
    if (probe.err.find("reads no vector files") != std::string::npos ||
        probe.err.find("cannot load the vector-file support") != std::string::npos) {
        // GTEST_SKIP returns from the test function, so none of the cases run.
        GTEST_SKIP() << probe.err;
    }
    struct VectorCase {
        const char *name;
        std::string arguments;  // {dir} and the files' names filled in
        int status;
        std::string message;    // on standard output for detect, else standard error
        bool written;
    };
    const VectorCase cases[] = {
        {"detect: the vertices as given", "detect {dir} gk.geojson", 0,
         "2 points\nLagestatus    Fit  Axes      System\n       103  100 %  as given  DHDN / "
         "3-degree Gauss-Kruger zone 3, EPSG:31467\n", false},
        {"detect: the axes exchanged", "detect {dir} yx.geojson", 0,
         "       103  100 %  x and y exchanged  DHDN", false},
        {"transform: the wrong source refused, nothing written",
         "transform {dir} -s 104 -t 432 gk.geojson out.gpkg", 2,
         "most points do not fit the source system Lagestatus 104 (DHDN / 3-degree Gauss-Kruger "
         "zone 4, EPSG:31468): 0 of 2 points looked at pass its checks and lie in its area of "
         "use. They fit Lagestatus 103 (DHDN / 3-degree Gauss-Kruger zone 3, EPSG:31467), 100 %: "
         "-s 103",
         false},
        {"transform: exchanged axes named", "transform {dir} -s 103 -t 432 yx.geojson out.gpkg", 2,
         "With x and y exchanged 100 % of them fit it (the file holds them exchanged", false},
        {"transform: --force writes all the same",
         "transform {dir} -s 104 -t 432 --force --ignore-crs gk.geojson out.gpkg", 0,
         "1 with points that do not fit Lagestatus 104", true},
    };
    for (const VectorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the directory, so an out.gpkg of an earlier one would spoil the check of
        // written. Removing a file that does not exist is no error.
        std::filesystem::remove(dir.file("out.gpkg"));
        std::string arguments = c.arguments;
        // Turns the bare names into quoted paths, so "detect {dir} gk.geojson" ends in
        // '<directory>/gk.geojson'. Only the first occurrence is replaced, so a case may name each
        // file once.
        for (const char *name : {"gk.geojson", "yx.geojson", "out.gpkg"}) {
            const size_t at = arguments.find(name);
            if (at != std::string::npos) {
                arguments.replace(at, std::string(name).size(), "'" + dir.file(name) + "'");
            }
        }
        // Every case has to contain {dir}: without it find gives npos and replace throws. The 5 is
        // the length of "{dir}".
        arguments.replace(arguments.find("{dir}"), 5, dir_option());
        const ToolRun run = run_tool(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // detect reports on standard output, while the refusals and notes of transform come on
        // standard error, its result going to out.gpkg.
        const std::string &text = c.arguments.rfind("detect", 0) == 0 ? run.out : run.err;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.message << "\n" << text;
        EXPECT_EQ(std::filesystem::exists(dir.file("out.gpkg")), c.written);
    }
}

}  // namespace
