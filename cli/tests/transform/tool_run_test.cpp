// The built tool run as a program: its output lines against trans_dll,
// the copied lines, failures and exit status, the threads, and the other
// commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "run_tool.h"
#include "support/fixtures.h"
#include "support/trans_dll_call.h"

namespace {

// LAGETRANS_DATA_DIR must reach the compiler as a string macro. Callers add single quotes
// themselves when the path goes on a command line and pass it bare to lines_of(read_file()) or as
// run_tool's second argument.
std::string examples_file() { return std::string(LAGETRANS_DATA_DIR) + "/examples/points.txt"; }

// The single quotes keep a directory with blanks in its name together as one argument. Tests that
// work on a changed copy of the systems build their own -d instead of using this.
std::string dir_option() { return "-d '" + example_systems() + "'"; }

// The output line that trans_dll's results give for a point, formatted
// here with printf.
std::string expected_line(const std::string &id, double x, double y, double h,
                          std::int32_t source, std::int32_t target, char mode,
                          const char *coordinate_format) {
    // The expected numbers are computed at run time from the same definition files the tool reads,
    // so changed example data needs no new constants here.
    const fixtures::TransDllResult call =
        fixtures::call_trans_dll(example_systems(), x, y, h, source, target, mode);
    const std::int32_t code = call.code;
    const double *out = call.out;
    char text[400];
    // Codes 1 to 999 mean that the point has no result, so the line carries the code alone: code
    // 303 for P2 gives "P2 error 303". Code 0 and codes from 1000 on fall through to the four
    // numbers. The code is not appended for those from 1000 on, so use this helper where the
    // result is 0 or a plain failure.
    if (code >= 1 && code < 1000) {
        std::snprintf(text, sizeof text, "%s error %d", id.c_str(), code);
    } else {
        // The caller's format is used for both coordinates while the heights stay at four
        // decimals: "%.9f" gives "%s %.9f %.9f %.4f %.4f". It has to hold exactly one conversion
        // for a double, as the call below passes four doubles after the id.
        const std::string format = std::string("%s ") + coordinate_format + " " +
                                   coordinate_format + " %.4f %.4f";
        std::snprintf(text, sizeof text, format.c_str(), id.c_str(), out[0], out[1], out[2],
                      out[3]);
    }
    return text;
}

// Runs without -q, so the header lines are part of the output, and the exact match on stderr shows
// that a clean run reports nothing.
TEST(ToolTransform, TheExamplePointsAsTransDllTransformsThem) {
    const ToolRun run =
        run_tool("transform " + dir_option() + " -s 100 -t 489 --height n '" + examples_file() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> input = lines_of(read_file(examples_file()));
    const std::vector<std::string> output = lines_of(run.out);
    // Two header lines come before the copied and transformed ones, so input line i is output line
    // i + 2 throughout the loop. The count has to be asserted first, or the indexing below could
    // run past the end.
    ASSERT_EQ(output.size(), input.size() + 2);
    EXPECT_EQ(output[0],
              "# source: Lagestatus 100, DHDN / 3-degree Gauss-Kruger zones (Bessel, Gauss-Krueger)");
    EXPECT_EQ(output[1].rfind("# target: Lagestatus 489, ETRS89 / UTM", 0), 0u);
    int points = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        SCOPED_TRACE(input[i]);
        // Blank and comment lines are copied unchanged and hold their place, which keeps the
        // offset of 2 valid for the lines after them.
        if (input[i].empty() || input[i][0] == '#') {
            EXPECT_EQ(output[i + 2], input[i]);
            continue;
        }
        // Each point line of the examples has to carry all four fields separated by blanks, as h
        // gets no default here.
        std::istringstream fields(input[i]);
        std::string id;
        double x, y, h;
        fields >> id >> x >> y >> h;
        EXPECT_EQ(output[i + 2], expected_line(id, x, y, h, 100, 489, 'N', "%.4f"));
        ++points;
    }
    // Guards against an example file that has shrunk to comments, with which the loop would pass
    // without comparing a single point.
    EXPECT_GE(points, 24);
}

// P2 has no height. The plain point format then transforms at height 0 and still writes both
// heights, so the expected line is computed with h = 0.
TEST(ToolTransform, GeographicTargetsGetNineDecimalsAndSeparatorsAreKept) {
    fixtures::TempDir dir;
    dir.write("in.txt", "P1;5650000.25;3500000.5;100\r\nP2;5400000;3600000\r\n");
    const ToolRun run = run_tool("transform -q " + dir_option() + " -s 103 -t 910 '" +
                                 dir.file("in.txt") + "' '" + dir.file("out.txt") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // With an output file named, nothing may go to standard output.
    EXPECT_EQ(run.out, "");
    // CR LF in, CR LF out.
    std::string expected = expected_line("P1", 5650000.25, 3500000.5, 100, 103, 910, 'E', "%.9f") +
                           "\r\n" +
                           expected_line("P2", 5400000, 3600000, 0, 103, 910, 'E', "%.9f") + "\r\n";
    // expected_line joins its fields with blanks, whereas the tool takes over the separator of the
    // input. Swapping every blank is enough because neither the ids nor the printed numbers
    // contain one; the CR LF ends are not touched.
    for (char &c : expected) {
        if (c == ' ') c = ';';
    }
    EXPECT_EQ(read_file(dir.file("out.txt")), expected);
}

TEST(ToolTransform, FailedPointsAndUnreadableLines) {
    fixtures::TempDir dir;
    dir.write("in.txt",
              "# three points, one of them far out of reach\n"
              "P1 5650000 3500000 100\n"
              "P2 1e30 1e30 0\n"
              "P3 5650000 3500000 garbage\n"
              "\n"
              "P4 5400000 3600000 200\n");
    // The points arrive through run_tool's second argument and not as a file on the command line,
    // so this also covers the transform command without an input name.
    const ToolRun run = run_tool("transform -q " + dir_option() + " -s 103 -t 432 --height n",
                                 dir.file("in.txt"));
    // Status 1 means that the run went through but some lines gave no full result. Status 2 is
    // kept for runs that could not start, as in SetUpFailuresWriteNothing.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> output = lines_of(run.out);
    ASSERT_EQ(output.size(), 6u) << run.out;
    EXPECT_EQ(output[0], "# three points, one of them far out of reach");
    EXPECT_EQ(output[1], expected_line("P1", 5650000, 3500000, 100, 103, 432, 'N', "%.4f"));
    // The code is written out here instead of taken from expected_line, which pins 303 for a point
    // that far away.
    EXPECT_EQ(output[2], "P2 error 303");
    // A line that cannot be read keeps its place, without its coordinates.
    EXPECT_EQ(output[3], "P3 error unreadable");
    EXPECT_EQ(output[4], "");
    EXPECT_EQ(output[5], expected_line("P4", 5400000, 3600000, 200, 103, 432, 'N', "%.4f"));
    EXPECT_NE(run.err.find("line 3 (P2): code 303: Keine Konvergenz bei der Berechnung von "
                           "e(phi) bei der Umwandlung von konformen in geographische Koordinaten"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("line 4: not a point line"), std::string::npos) << run.err;
    // The unreadable P3 is not among the points: P1, P2 and P4 make three, of which P2 failed, and
    // P3 is counted as the line not read.
    EXPECT_NE(run.err.find("3 points: 1 failed, 1 line not read"), std::string::npos) << run.err;
}

TEST(ToolTransform, AHeightModelFailureStillWritesThePoint) {
    // Without hoehe.ini the normal heights cannot be computed: the point is
    // complete (code 1110) and its message names the file.
    fixtures::TempDir dir;
    // The systems are copied before a file is removed, since the example directory is shared by
    // the other tests.
    copy_directory(example_systems(), dir.path());
    std::remove(dir.file("hoehe.ini").c_str());
    dir.write("in.txt", "P1 5650000 3500000 100\n");
    // A GK point given as UTM: --force transforms it all the same.
    const ToolRun run = run_tool("transform -q --force -d '" + dir.path() + "' -s 432 -t 910 '" +
                                 dir.file("in.txt") + "'");
    // The point is written and yet the status is 1: a code from 1000 on also counts as an
    // incomplete result. That is why the word "error", which marks codes below 1000, must not
    // appear in the output.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("P1 ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("error"), std::string::npos);
    EXPECT_NE(run.err.find("line 1 (P1): code 1110: Datei " + dir.path() +
                           "/hoehe.ini existiert nicht oder kann zum Lesen nicht geöffnet werden"),
              std::string::npos)
        << run.err;
}

TEST(ToolTransform, SetUpFailuresWriteNothing) {
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    // Takes away the definition of the target 104 used in the second case. The catalogue still
    // lists it, so that case fails at the parameter file and not at the catalogue lookup.
    std::remove(dir.file("dhdn_gk4.tra").c_str());
    dir.write("in.txt", "P1 5650000 3500000 100\n");
    const std::string input = dir.file("in.txt");
    const std::string output = dir.file("out.txt");
    const std::string files = " '" + input + "' '" + output + "'";
    struct Case {
        std::string arguments;
        std::string message;
    };
    // One case for each stage of the set-up: a Lagestatus not in the catalogue, a listed system
    // without its file, a directory without a catalogue, a missing input, and an output that is
    // the input itself. Each message is matched as a part of stderr.
    const Case cases[] = {
        {"-d '" + dir.path() + "' -s 4711 -t 432" + files, "Lagestatus 4711 is not in the catalogue " + dir.path() +
                                       "/DEFAULT: code 93: Zur Lagestatusangabe existiert keine "
                                       "Parameterdatei"},
        {"-d '" + dir.path() + "' -s 103 -t 104" + files,
         "code 7: Parameterdatei " + dir.path() + "/dhdn_gk4.tra existiert nicht"},
        {"-s 103 -t 432 -d '" + dir.path() + "/none'" + files,
         "code 1: Definitionsdatei " + dir.path() +
             "/none/DEFAULT kann zum Lesen nicht geöffnet werden"},
        {"-d '" + dir.path() + "' -s 103 -t 432 '" + dir.file("missing.txt") + "' '" + output + "'",
         "cannot open the input"},
        {"-d '" + dir.path() + "' -s 103 -t 432 '" + input + "' '" + input + "'",
         "is the input file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = run_tool("transform " + c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // All cases but the last name the same output path, so a file left behind by one case
        // would make the following ones fail too. SCOPED_TRACE shows the first case that fails.
        EXPECT_FALSE(std::ifstream(output).good()) << "the output was created";
    }
    // The last case names the input as its own output. Opening it for writing would have emptied
    // it, so its content is checked after the loop.
    EXPECT_EQ(read_file(input), "P1 5650000 3500000 100\n");
}

TEST(ToolTransform, ThreadsKeepTheInputOrderAcrossBlocks) {
    // More lines than one block holds, with comments between the points
    // and a failing point now and then.
    fixtures::TempDir dir;
    std::string input;
    // Every eighth line is a point, 5000 of the 40000. As 1000 is a multiple of 8, the lines at 0,
    // 1000, ... 39000 are among these and become the 40 failing points; the remaining 4960 can be
    // transformed. The last of them, i = 39992, lies at x = 5979864 and y = 3599960.
    for (int i = 0; i < 40000; ++i) {
        if (i % 8 != 0) {
            input += "# line " + std::to_string(i) + "\n";
        } else if (i % 1000 == 0) {
            input += "F" + std::to_string(i) + " 1e30 1e30 0\n";
        } else {
            input += "P" + std::to_string(i) + " " + std::to_string(5300000 + 17 * i) + " " +
                     std::to_string(3400000 + 5 * i) + " " + std::to_string(i % 700) + "\n";
        }
    }
    dir.write("in.txt", input);
    const std::string base = "transform -q " + dir_option() + " -s 103 -t 432 '" +
                             dir.file("in.txt") + "' ";
    // The run with one thread is the yardstick. Seven threads and the automatic choice have to
    // reproduce its output byte for byte, whichever thread finishes first.
    const ToolRun one = run_tool(base + "--threads 1");
    const ToolRun many = run_tool(base + "--threads 7");
    const ToolRun automatic = run_tool(base);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(count_of(one.out, "\n"), 40000);
    EXPECT_EQ(count_of(one.out, " error 303"), 40);
    EXPECT_EQ(many.out, one.out);
    // The messages are compared as well: the failing points have to be reported in input order,
    // not in the order in which threads meet them.
    EXPECT_EQ(many.err, one.err);
    EXPECT_EQ(automatic.out, one.out);
}

// --evaluation fast: the same lines with numbers within micrometres of the
// reference's (printed to the nanometre), the same header, the same codes.
TEST(ToolTransform, TheFastEvaluationWithinMicrometres) {
    // Nine decimals print the coordinates to the nanometre, so the rounding of the printed text is
    // far below the tolerance of the comparison. Without -q the header lines are compared too.
    const std::string common = "transform " + dir_option() + " -s 100 -t 489 --height n -p 9 '" +
                               examples_file() + "'";
    const ToolRun reference = run_tool(common + " --evaluation reference");
    const ToolRun fast = run_tool(common + " --evaluation fast");
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_EQ(fast.status, 0) << fast.err;
    // A run without --evaluation has to equal the reference run exactly, which fixes reference as
    // the default.
    EXPECT_EQ(run_tool(common).out, reference.out);
    const std::vector<std::string> expected = lines_of(reference.out);
    const std::vector<std::string> got = lines_of(fast.out);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        std::istringstream a(expected[i]);
        std::istringstream b(got[i]);
        std::string word_a;
        std::string word_b;
        // Walks both lines word by word. The assertion inside stops at a fast line that is too
        // short, and the check after the loop catches one with words left over.
        while (a >> word_a) {
            ASSERT_TRUE(static_cast<bool>(b >> word_b));
            char *end_a = nullptr;
            char *end_b = nullptr;
            const double value_a = std::strtod(word_a.c_str(), &end_a);
            const double value_b = std::strtod(word_b.c_str(), &end_b);
            // A word counts as a measured number if strtod takes all of it and it has a decimal
            // point. Everything else, such as ids, comment text and whole numbers, must agree to
            // the letter.
            if (*end_a != '\0' || word_a.find('.') == std::string::npos) {
                EXPECT_EQ(word_b, word_a);
            } else {
                // Three micrometres, in the metres that the UTM coordinates and heights are
                // printed in.
                EXPECT_NEAR(value_b, value_a, 3e-6);
            }
        }
        EXPECT_FALSE(static_cast<bool>(b >> word_b));
    }
}

TEST(ToolTransform, WrongArgumentsAreNamed) {
    struct Case {
        const char *arguments;
        const char *message;
    };
    // Each message is matched as a part of stderr, so the rows hold just the wording that names
    // the mistake. A repeated option is reported by its long name even when the short one was
    // typed: the second -s is called --source.
    const Case cases[] = {
        {"transform -t 432", "the source Lagestatus -s is missing"},
        {"transform -s 103", "the target Lagestatus -t is missing"},
        {"transform -s x -t 432", "\"x\" names no system: give a Lagestatus such as 103"},
        {"transform -s 103 -t 99999999999", "\"99999999999\" names no system"},
        {"transform -s 103 -t 432 --height x", "--height takes e or ellipsoidal, n or normal"},
        {"transform -s 103 -t 432 --rejects -", "--rejects takes a file name"},
        {"transform -s 103 -t 432 --evaluation slow", "--evaluation takes reference or fast"},
        {"transform -s 103 -t 432 --threads", "option --threads needs a value"},
        {"transform -s 103 -t 432 -s 104", "option --source given twice"},
        {"transform -s 103 -t 432 --quiet=yes", "option --quiet takes no value"},
        {"transform -s 103 -t 432 --fast", "unknown option --fast"},
        {"transform -s 103 -t 432 a b c", "too many arguments: \"c\""},
        {"transform -s 103 -t 432 -d ''", "the directory is empty"},
        {"list extra", "unexpected argument \"extra\""},
        {"show", "the Lagestatus is missing"},
        {"show 1 2 3", "too many arguments"},
        {"show 1 x", "the Lagestatus \"x\" is not an integer"},
        {"datum 103", "give the source and the target Lagestatus"},
        {"datum 103 432 --grid a --no-grid", "--grid and --no-grid exclude each other"},
        {"datum 103 432 --no-grid --grid-fallback", "--grid-fallback needs grids"},
        {"transform -s 103 -t 432 --grid ''", "--grid takes a file name"},
        {"transform -s 103 -t 432 --grid-fallback --no-grid", "--grid-fallback needs grids"},
        {"message", "the result code is missing"},
        {"message x", "the result code \"x\" is not an integer"},
        {"scramble 0 a b", "the key \"0\" is not an integer of at least 1"},
        {"scramble 3 a", "missing arguments"},
        {"unscramble a b c", "too many arguments"},
        {"frobnicate", "unknown command \"frobnicate\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = run_tool(c.arguments);
        EXPECT_EQ(run.status, 2);
        // Nothing may reach standard output for a wrong call, so a pipe behind the tool never
        // takes a message for data.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // With 120 characters the name is over the limit of 99. The directory need not exist, as the
    // length is what has to be reported.
    const std::string long_directory(120, 'd');
    const ToolRun run = run_tool("list -d " + long_directory);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the library takes at most 99"), std::string::npos) << run.err;
}

TEST(ToolTransform, EveryCommandHasItsHelp) {
    for (const char *command : {"transform", "list", "show", "message", "scramble", "unscramble"}) {
        SCOPED_TRACE(command);
        const ToolRun run = run_tool(std::string(command) + " --help");
        EXPECT_EQ(run.status, 0);
        // rfind with position 0 can match at the start alone, so this tests for a prefix: the
        // usage line has to come first and name the command asked for.
        EXPECT_EQ(run.out.rfind(std::string("Usage: lagetrans ") + command, 0), 0u) << run.out;
    }
    const ToolRun run = run_tool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("unscramble"), std::string::npos);
}

TEST(ToolTransform, WithoutDirectoryTheSourceTreesSystemsAreUsed) {
    const ToolRun with = run_tool("transform -q -d '" + shipped_systems() +
                                  "' -s 100 -t 489 --height n '" + examples_file() + "'");
    // Leaves out -d and hands the points over through run_tool's second argument. With -q there is
    // no header, so both ways have to give identical output.
    const ToolRun without =
        run_tool("transform -q -s 100 -t 489 --height n", examples_file());
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out, with.out);
}

TEST(ToolList, TheCatalogueAsATable) {
    const ToolRun run = run_tool("list " + dir_option());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    // One heading and one row for each of the 14 systems in the example catalogue. A system added
    // there changes this number and the "14 0" looked for in ToolScramble.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0].rfind("Lagestatus  Entry  File", 0), 0u) << lines[0];
    EXPECT_NE(run.out.find("103  31467  dhdn_gk3.tra"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("489      -  etrs89_utm.tra"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("532  25832  etrs89_utm32n.tra   ETRS89 / UTM zone 32N "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("DHDN / Soldner Berlin"), std::string::npos);
    EXPECT_NE(run.out.find("Geozentrisch"), std::string::npos);

    // A broken definition file: its row says so, its message names it.
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    // This definition ends after three lines, so reading it fails with code 11 at the ellipsoid's
    // name. The listing goes on all the same: the row is printed with a remark and the status is
    // 1, not 2.
    dir.write("soldner_berlin.tra", "950\n\"Soldner Berlin\"\n\"\"\n");
    const ToolRun broken = run_tool("list -d '" + dir.path() + "'");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("soldner_berlin.tra  (unreadable)"), std::string::npos) << broken.out;
    EXPECT_NE(broken.err.find("code 11: Lesefehler in " + dir.path() +
                              "/soldner_berlin.tra beim Lesen der Bezeichnung des Ellipsoids"),
              std::string::npos)
        << broken.err;
}

TEST(ToolShow, NamedFieldsWithUnitsInBothRoles) {
    const ToolRun run = run_tool("show " + dir_option() + " 432");
    ASSERT_EQ(run.status, 0) << run.err;
    // The texts are searched for one by one with their column spacing, so a change of layout in
    // the show command has to be followed here. The translation shows both roles: 0 m as a source,
    // 598.1 m as a target.
    for (const char *expected : {
             "System           ETRS89 / UTM zone 32N (zE-N)",
             "Zone number      32",
             "central meridian               9 °",
             "additive constant Y            500000 m",
             "scale of the central meridian  0.9996",
             "semi-major axis a           6378137 m",
             "translation X                   0 m",  // source role first
             "598.1 m",                                // target role
             "(2.455″)",
         }) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // The rule printed for the zones agrees with the single zone system above: for n = 32 it gives
    // 6·32 − 183 = 9, the central meridian shown for 432.
    const ToolRun zones = run_tool("show " + dir_option() + " 489");
    EXPECT_NE(zones.out.find("zone code 417.6: zones 6° wide, zone n on meridian 6·n − 183°"),
              std::string::npos)
        << zones.out;
    const ToolRun missing = run_tool("show " + dir_option() + " 4711");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Lagestatus 4711 is not in the catalogue"), std::string::npos);
}

TEST(ToolMessage, TheLibrarysTextsInUtf8) {
    const ToolRun with_file = run_tool("message 1 /daten/DEFAULT");
    EXPECT_EQ(with_file.status, 0);
    // The literal is split after \xB6 because a hex escape takes in every hex digit that follows,
    // and the two letters f of "ffnet" would be read as part of it.
    EXPECT_EQ(with_file.out,
              "Definitionsdatei /daten/DEFAULT kann zum Lesen nicht ge\xC3\xB6" "ffnet werden\n");
    const ToolRun family = run_tool("message 745 D");
    EXPECT_EQ(family.out, "Lesen der Dateiangabe in der Definitionsdatei D 46. Angabe\n");
    // A file name with a non-ASCII character comes back as it was given.
    const ToolRun umlaut = run_tool("message 7 'Gr\xC3\xBCn\xE2\x82\xAC.tra'");
    EXPECT_EQ(umlaut.out, "Parameterdatei Gr\xC3\xBCn\xE2\x82\xAC.tra existiert nicht\n");
    // A code without a text gives status 1 and an empty standard output.
    const ToolRun none = run_tool("message -1");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

TEST(ToolScramble, ScrambledSystemsTransformAsThePlainOnes) {
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    std::string catalogue = read_file(dir.file("DEFAULT"));
    // The first catalogue line holds the number of systems and the flag for scrambled definitions.
    // The assertion stops the test if the example catalogue no longer has 14 systems, since
    // replace with npos would throw.
    const size_t flag = catalogue.find("14 0");
    ASSERT_NE(flag, std::string::npos);
    catalogue.replace(flag, 4, "14 1");
    dir.write("DEFAULT", catalogue);
    // These are the definitions of 100 and 489, the two systems transformed below. The other files
    // stay plain, so no other pair should be used with this directory.
    for (const char *name : {"dhdn_gk", "etrs89_utm"}) {
        const std::string plain = dir.file(std::string(name) + ".tra");
        const std::string scrambled = dir.file(std::string(name) + ".tr0");
        const ToolRun run = run_tool("scramble 11 '" + plain + "' '" + scrambled + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        // unscramble is given no key, so it has to get along with the scrambled file alone; "-"
        // sends the text to standard output.
        const ToolRun back = run_tool("unscramble '" + scrambled + "' -");
        EXPECT_EQ(back.status, 0);
        EXPECT_EQ(back.out, read_file(plain));
        // Removed so that the run below cannot read the plain definition. This has to come after
        // the comparison above, which still needs the file.
        std::remove(plain.c_str());
    }
    const std::string arguments = " -s 100 -t 489 --height n '" + examples_file() + "'";
    const ToolRun scrambled = run_tool("transform -q -d '" + dir.path() + "'" + arguments);
    const ToolRun plain = run_tool("transform -q " + dir_option() + arguments);
    EXPECT_EQ(scrambled.status, 0) << scrambled.err;
    EXPECT_EQ(scrambled.out, plain.out);

    // With key 2 a leading tab would be stored as a line feed: refused,
    // with its place, and nothing written.
    dir.write("tabbed.txt", "1\n\t\"name\"\n");
    const ToolRun refused =
        run_tool("scramble 2 '" + dir.file("tabbed.txt") + "' '" + dir.file("tabbed.tr0") + "'");
    EXPECT_EQ(refused.status, 1);
    // The place is given twice: the line and column count from 1, the position within the line
    // from 0. Character 9 is the tab.
    EXPECT_NE(refused.err.find("line 2, column 1: character 9 at position 0 would be stored as a "
                               "line feed with key 2"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(read_file(dir.file("tabbed.tr0")), "");
}

}  // namespace
