// The header of "hoehe.ini": location, key, lines 1 to 31 and their codes.
#include "height/height_model_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "config/text_file.h"
#include "height/undulation.h"
#include "height_model_text.h"
#include "support/fixtures.h"

namespace {

using height_test::kDegree;
using height_test::ModelText;

// A 3 x 3 grid over 10 to 12 E, 50 to 52 N.
ModelText small_model() {
    // Three columns, since (12 - 10) / 1 + 1 = 3, so the values form the rows 10 20 30, 40 80 60
    // and 70 75 90, starting with the one at 50 N.
    return ModelText("10 12 1", "50 52 1",
                     height_test::grid_lines({10, 20, 30, 40, 80, 60, 70, 75, 90}));
}

// compute_undulation at 10.25 E, 50.5 N on a hoehe.ini holding bytes.
struct Outcome {
    std::int32_t code;
    double undulation;
};
Outcome undulation_of_file(const std::string &bytes, double lon_deg = 10.25,
                           double lat_deg = 50.5) {
    fixtures::TempDir dir;
    dir.write("hoehe.ini", bytes);
    // Neither start value is an expected result, so a call that leaves the undulation alone is
    // told apart from one that sets it to 0 on failure.
    Outcome out{-1, -1.0};
    // The point is passed in radians, while the range lines of the file are in degrees.
    out.code = compute_undulation(dir.path().c_str(), lon_deg * kDegree, lat_deg * kDegree,
                                  &out.undulation);
    return out;
}

TEST(HeightModelFile, ValidSmallModelGivesTheBilinearValue) {
    // The lower edge gives 10 + 0.25 * 10 = 12.5, the upper 40 + 0.25 * 40 = 50, and halfway
    // between them lies 31.25.
    const Outcome out = undulation_of_file(small_model().text());
    EXPECT_EQ(out.code, 0);
    // Corners 10, 20, 40, 80 with u = 0.25, v = 0.5.
    EXPECT_NEAR(out.undulation, 31.25, 1e-9);
}

struct HeaderCase {
    int line;           // line number, 1 to 31
    const char *text;   // replacement
    std::int32_t code;  // expected result
};

// Needs no members, because each case builds its own file. Every HeaderCase runs as a test of its
// own, so one wrong code does not hide the next.
class HeaderFailure : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderFailure, ReportsTheCodeOfTheLine) {
    const HeaderCase &c = GetParam();
    // Only one line differs from a model that reads without error, so the code returned must come
    // from that line.
    const Outcome out = undulation_of_file(small_model().set(c.line, c.text).text());
    EXPECT_EQ(out.code, c.code) << "line " << c.line << " \"" << c.text << "\"";
    EXPECT_EQ(out.undulation, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLine, HeaderFailure,
    ::testing::Values(
        // Semi-axes: unreadable or not greater than 0.
        HeaderCase{1, "0", 27}, HeaderCase{1, "abc 6377397.155", 27}, HeaderCase{2, "-1 m", 28},
        HeaderCase{3, "0.0", 127}, HeaderCase{4, "x", 128}, HeaderCase{4, "-6356752", 128},
        // Datum parameters: only unreadable lines fail.
        HeaderCase{5, "dx", 29}, HeaderCase{6, "m 1", 30}, HeaderCase{7, "-", 31},
        HeaderCase{8, "?", 32}, HeaderCase{9, "?", 33}, HeaderCase{10, "?", 34},
        HeaderCase{11, "scale", 35}, HeaderCase{12, "?", 36}, HeaderCase{13, "?", 37},
        HeaderCase{14, "?", 38}, HeaderCase{15, "?", 39}, HeaderCase{16, "?", 40},
        HeaderCase{17, "?", 41}, HeaderCase{18, "?", 42}, HeaderCase{19, "?", 43},
        HeaderCase{20, "?", 44}, HeaderCase{21, "?", 45}, HeaderCase{22, "?", 46},
        HeaderCase{23, "?", 47}, HeaderCase{24, "?", 48},
        // Fundamental point: position not negative, the rest readable.
        HeaderCase{25, "-0.5", 101}, HeaderCase{25, "lon", 101}, HeaderCase{26, "-13", 102},
        HeaderCase{27, "xi", 103}, HeaderCase{28, "eta", 104}, HeaderCase{29, "zeta", 105},
        // Range lines, both notations; the code does not say which check.
        HeaderCase{30, "10 12", 106}, HeaderCase{30, "12 10 1", 106},
        HeaderCase{30, "10 10 1", 106}, HeaderCase{30, "10 12 0", 106},
        HeaderCase{30, "-1 12 1", 106}, HeaderCase{30, "10 12 1 \xB0", 106},
        HeaderCase{30, "10\xB0" "0'0\" 12\xB0" "0'0\" 0\xB0" "0'0\"", 106},
        HeaderCase{31, "50 52 -1", 107}, HeaderCase{31, "50\xB0" "60'0\" 52\xB0" "0'0\" 1\xB0" "0'0\"", 107},
        HeaderCase{31, "360\xB0" "0'0\" 52\xB0" "0'0\" 1\xB0" "0'0\"", 107},
        HeaderCase{31, "-50\xB0" "0'0\" 52\xB0" "0'0\" 1\xB0" "0'0\"", 107},
        HeaderCase{31, "50\xB0" "0'0\" 52\xB0" "0'0\"", 107}));

TEST(HeightModelFile, AcceptedValueLines) {
    // A number with one word, with three words, and a Rauenberg position
    // of exactly 0 are all read.
    EXPECT_EQ(undulation_of_file(small_model().set(5, "0 m").text()).code, 0);
    EXPECT_EQ(undulation_of_file(small_model().set(5, "0 m and more").text()).code, 0);
    EXPECT_EQ(undulation_of_file(small_model().set(25, "0").set(26, "0.0 deg").text()).code, 0);
}

// Reads the header of a file holding bytes.
struct Header {
    std::int32_t code;
    bool has_model;
    std::int32_t key;
    HeightModel model;
};
// Calls the header reader directly, since compute_undulation returns only a code and one number
// and the fields of the model could not be compared through it.
Header read_header(const std::string &bytes) {
    fixtures::TempDir dir;
    dir.write("hoehe.ini", bytes);
    std::FILE *file = open_text_file(dir.file("hoehe.ini").c_str());
    EXPECT_NE(file, nullptr);
    Header h{};
    h.code = read_height_model_header(file, &h.key, &h.model, &h.has_model);
    // The header reader works on a file opened by its caller, and the caller closes it whatever
    // the code is.
    close_text_file(file);
    return h;
}

TEST(HeightModelFile, ConvertsTheFundamentalPointAndRanges) {
    ModelText text = small_model();
    text.set(25, "13.5 Grad").set(26, "52.25").set(27, "3.6 \"").set(28, "-7.2").set(29, "39.5");
    text.set(30, "5\xB0" "30'0\" 16\xB0" "0'0\" 0\xB0" "15'0\" Laenge");
    text.set(31, "47 56 0.25 Breite");
    const Header h = read_header(text.text());
    ASSERT_EQ(h.code, 0);
    ASSERT_TRUE(h.has_model);
    // Exact comparison works only while the expected value is computed with the same operations in
    // the same order as in the reader; another grouping of the factors can change the last bit.
    EXPECT_EQ(h.model.rauenberg_longitude, 13.5 * kDegree);
    EXPECT_EQ(h.model.rauenberg_latitude, 52.25 * kDegree);
    EXPECT_EQ(h.model.rauenberg_xi, 3.6 * kDegree / 3600.0);
    EXPECT_EQ(h.model.rauenberg_eta, -7.2 * kDegree / 3600.0);
    EXPECT_EQ(h.model.rauenberg_zeta, 39.5);
    EXPECT_EQ(h.model.longitude_range.lower, 5.5);
    EXPECT_EQ(h.model.longitude_range.upper, 16.0);
    EXPECT_EQ(h.model.longitude_range.spacing, 0.25);
    EXPECT_EQ(h.model.latitude_range.lower, 47.0);
    EXPECT_EQ(h.model.latitude_range.spacing, 0.25);
    // The twenty datum parameters keep their order.
    EXPECT_EQ(h.model.bessel_to_grs80.scale, 1.0);
    EXPECT_EQ(h.model.bessel_to_grs80.inter_scale, 1.0);
}

TEST(HeightModelFile, DatumLinesInOrder) {
    ModelText text = small_model();
    // Each line holds its own number, so a value that lands in the wrong field shows which line it
    // came from.
    for (int line = 5; line <= 24; ++line) text.set(line, std::to_string(line) + " x");
    const Header h = read_header(text.text());
    ASSERT_EQ(h.code, 0);
    const DatumParameters &s = h.model.bessel_to_grs80;
    const double got[20] = {s.tx,       s.ty,       s.tz,       s.rx,          s.ry,
                            s.rz,       s.scale,    s.ref_x,    s.ref_y,       s.ref_z,
                            s.inter_tx, s.inter_ty, s.inter_tz, s.inter_rx,    s.inter_ry,
                            s.inter_rz, s.inter_scale, s.inter_ref_x, s.inter_ref_y, s.inter_ref_z};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[i], 5.0 + i) << "line " << 5 + i;
}

TEST(HeightModelFile, SexagesimalRangeLine) {
    struct Case {
        const char *text;
        bool ok;
        double lower, upper, spacing;
    };
    // Expected values are degrees + minutes / 60 + seconds / 3600. The first line gives 47 + 0.5 +
    // 0.002 = 47.502 for its lower bound.
    const Case cases[] = {
        // Blanks before each number, seconds with a fraction, a trailing word.
        {" 47\xB0 30'  7.2\" 56\xB0 0'0\"  0\xB0 15' 0\" Breite", true, 47.5 + 7.2 / 3600.0, 56.0, 0.25},
        // 60 seconds are accepted as written.
        {"47\xB0" "58'60\" 48\xB0" "0'0\" 0\xB0" "0'60\"", true, 47.0 + 58.0 / 60.0 + 60.0 / 3600.0, 48.0, 60.0 / 3600.0},
        {"47\xB0" "0'60.5\" 48\xB0" "0'0\" 0\xB0" "1'0\"", false, 0, 0, 0},  // seconds above 60
        {"47\xB0" "0'-1\" 48\xB0" "0'0\" 0\xB0" "1'0\"", false, 0, 0, 0},    // negative seconds
        {"359\xB0" "0'0\" 359\xB0" "30'0\" 0\xB0" "1'0\"", true, 359.0, 359.5, 1.0 / 60.0},
        {"47 \xB0" "0'0\" 48\xB0" "0'0\" 0\xB0" "1'0\"", false, 0, 0, 0},    // blank before the sign
        {"47\xB0" "0'0\" 48\xB0" "0'0\" 0\xB0" "0'0\"", false, 0, 0, 0},     // spacing 0
        // UTF-8 degree sign: holds the byte 0xB0, but not where the format wants it.
        {"47\xC2\xB0" "0'0\" 48\xC2\xB0" "0'0\" 0\xC2\xB0" "1'0\"", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Negative values are refused in a range line, so -1 cannot come from the text and shows
        // whether the range was written.
        GridRange range{-1, -1, -1};
        EXPECT_EQ(parse_range_line(c.text, &range), c.ok) << c.text;
        if (c.ok) {
            // Allows a few units in the last place, because the sum of degrees, minutes and
            // seconds may be rounded differently here and in the parser.
            EXPECT_DOUBLE_EQ(range.lower, c.lower) << c.text;
            EXPECT_DOUBLE_EQ(range.upper, c.upper) << c.text;
            EXPECT_DOUBLE_EQ(range.spacing, c.spacing) << c.text;
        } else {
            EXPECT_EQ(range.lower, -1.0) << "written on failure: " << c.text;
        }
    }
}

TEST(HeightModelFile, DecimalRangeLine) {
    GridRange range{};
    ASSERT_TRUE(parse_range_line("5 16 0.1 Grad\n", &range));
    EXPECT_EQ(range.lower, 5.0);
    EXPECT_EQ(range.upper, 16.0);
    EXPECT_EQ(range.spacing, 0.1);
    EXPECT_TRUE(parse_range_line("0 16 0.1 two words\n", &range));  // 0 is not negative
    EXPECT_FALSE(parse_range_line("5 16\n", &range));
    EXPECT_FALSE(parse_range_line("5 -16 0.1\n", &range));
    // Comparisons such as nan < 0 are false, so a test that only looks for negative values would
    // let NaN through. The bounds and the spacing both need a condition that NaN fails.
    EXPECT_FALSE(parse_range_line("nan 16 0.1\n", &range));
    EXPECT_FALSE(parse_range_line("5 16 nan\n", &range));
}

TEST(HeightModelFile, EarlyEndsAndKeys) {
    struct Case {
        const char *what;
        std::string bytes;
        std::int32_t code;
    };
    // The body holds the lines and the grid but not the key, which is why the cases put "0\n" or
    // another key in front.
    const std::string full = small_model().body();
    const std::string up_to_line_1 = "0\n" + small_model().lines[0] + "\n";
    const std::string up_to_line_30 = [] {
        std::string t = "0\n";
        for (int i = 0; i < 30; ++i) t += small_model().lines[i] + "\n";
        return t;
    }();
    const Case cases[] = {
        {"key with its line end only", "0\n", 0},
        {"key without a line end", "0", 100},
        {"key not a number", "x\n" + full, 100},
        {"empty file", "", 100},
        {"key and comments only", "0\n# one\n\n   # two\n", 0},
        {"negative key: the line reader ends at once", "-3\n" + full, 0},
        {"ends after line 1", up_to_line_1, 100},
        {"ends after line 30", up_to_line_30, 100},
        {"ends after line 31", "0\n" + full.substr(0, full.size() - small_model().grid.size()), 100},
    };
    for (const Case &c : cases) {
        const Outcome out = undulation_of_file(c.bytes);
        EXPECT_EQ(out.code, c.code) << c.what;
        EXPECT_EQ(out.undulation, 0.0) << c.what;
    }
}

TEST(HeightModelFile, ScrambledAndCrLfFilesReadAlike) {
    // Comments and blank lines among the lines, as a writer of the file
    // would leave them.
    ModelText text = small_model();
    text.set(5, "# translation\n0 m");
    text.set(30, "\n  10 12 1 Laenge");
    const double plain = undulation_of_file(text.text()).undulation;
    // The plain result is checked against the known value first; otherwise all variants could
    // agree on the same wrong number.
    EXPECT_NEAR(plain, 31.25, 1e-9);
    for (int key : {1, 7, 13}) {
        const Outcome out = undulation_of_file(fixtures::scramble(text.body(), key));
        EXPECT_EQ(out.code, 0) << "key " << key;
        // Exact equality is right here, because unscrambling must restore the same characters and
        // these must give the same doubles.
        EXPECT_EQ(out.undulation, plain) << "key " << key;
    }
    const Outcome crlf = undulation_of_file(fixtures::crlf(text.text()));
    EXPECT_EQ(crlf.code, 0);
    EXPECT_EQ(crlf.undulation, plain);
}

TEST(HeightModelFile, Location) {
    char path[kHeightModelPathSize];
    ASSERT_EQ(height_model_path("", path), 0);
    EXPECT_STREQ(path, "hoehe.ini");
    // An empty text and "." both give the bare file name. "./" is not treated that way: it gets a
    // separator appended although it already ends in a slash.
    ASSERT_EQ(height_model_path(".", path), 0);
    EXPECT_STREQ(path, "hoehe.ini");
    ASSERT_EQ(height_model_path("./", path), 0);
    EXPECT_EQ(std::string(path), std::string("./") + kPathSeparator + "hoehe.ini");
    // The longest directory text that transr_dll passes, 298 characters,
    // fits; a longer one would be cut and is refused.
    const std::string longest(298, 'd');
    // The full path has 298 + 1 + 9 = 308 characters, plus the terminator.
    ASSERT_EQ(height_model_path(longest.c_str(), path), 0);
    EXPECT_EQ(std::string(path), longest + kPathSeparator + "hoehe.ini");
    // One character more gives 110, the same code as for a file that cannot be opened.
    EXPECT_EQ(height_model_path((longest + "d").c_str(), path), 110);
}

TEST(HeightModelFile, OpensInTheWorkingDirectoryOrTheGivenOne) {
    fixtures::TempDir dir;
    dir.write("hoehe.ini", small_model().text());
    fixtures::TempDir elsewhere;
    double n = -1.0;
    {
        // The working directory belongs to the whole process, so the change is limited to this
        // block.
        fixtures::ScopedWorkingDirectory cwd(dir.path());
        EXPECT_EQ(compute_undulation("", 10.25 * kDegree, 50.5 * kDegree, &n), 0);
        EXPECT_NEAR(n, 31.25, 1e-9);
        // Reset, so that the value of the call before cannot pass for the result of the next one.
        n = -1.0;
        EXPECT_EQ(compute_undulation(".", 10.25 * kDegree, 50.5 * kDegree, &n), 0);
        EXPECT_NEAR(n, 31.25, 1e-9);
    }
    {
        fixtures::ScopedWorkingDirectory cwd(elsewhere.path());
        n = -1.0;
        // The working directory holds no model here, so the value can only come from the directory
        // passed in.
        EXPECT_EQ(compute_undulation(dir.path().c_str(), 10.25 * kDegree, 50.5 * kDegree, &n), 0);
        EXPECT_NEAR(n, 31.25, 1e-9);
        n = -1.0;
        // Runs before the directory named "hoehe.ini" is created, so this 110 stands for a missing
        // file.
        EXPECT_EQ(compute_undulation("", 10.25 * kDegree, 50.5 * kDegree, &n), 110);
        EXPECT_EQ(n, 0.0);
        // A directory in place of the file cannot be opened either.
        std::filesystem::create_directory(elsewhere.file("hoehe.ini"));
        // On Linux fopen can succeed on a directory in read mode and only reading fails, so a null
        // check alone would not give 110. The angles are plain radians, about 11.5 E and 51.6 N.
        EXPECT_EQ(compute_undulation(elsewhere.path().c_str(), 0.2, 0.9, &n), 110);
    }
}

}  // namespace
