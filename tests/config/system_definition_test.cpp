/*
 * Checks how read_system_definition turns the forty significant lines of a definition file into
 * three names, a zone number and a record of doubles, for the source role (mode 0) and the target
 * role (mode 1). Most tests take the same well-formed lines, change or decorate some of them,
 * write the joined text to a temporary directory and read it back through one helper. That helper
 * fills the outputs with sentinels first, so a test can tell a stored value from an untouched one.
 * A table pairs every record slot with its line, and a second one pairs damaged lines with the
 * result expected in each role.
 */
#include "config/system_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "config/text_file.h"
#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

// Expected latitudes are compared exactly, so this factor must give the same product as the
// reader's, down to the last bit. Adding digits here could break the comparison.
constexpr double kRadiansPerDegree = 0.0174532925199433;
constexpr int kLagestatus = 4711;
constexpr double kUntouched = -12345.5;  // fills the record before each read
// Nine characters and a terminator have to fit the shortest of the three name buffers, the one for
// the ellipsoid, which holds ten characters of text. A longer sentinel could overrun it in strcpy.
const char *const kSentinel = "untouched";

// Lines 1 to 40 of a definition file in which every number is distinct:
// number line n holds 100 n + 0.125, datum line n holds 100 n + 0.25 for the
// source and 100 n + 0.75 for the target.
std::vector<std::string> definition_lines() {
    // Line n sits at index n - 1. The fractions .125, .25, .625 and .75 are exact in binary, so
    // the values read back can be compared with EXPECT_EQ.
    std::vector<std::string> lines = {
        "4711 Lagestatus",
        "\"DHDN Soldner Berlin\" Bezeichnung",
        "\"Bessel\"",
        "\"Soldner\"",
        "52.125 Grad",
        "13.625 4",
    };
    for (int n = 7; n <= 20; ++n) lines.push_back(std::to_string(100 * n) + ".125 m");
    for (int n = 21; n <= 40; ++n) {
        lines.push_back(std::to_string(100 * n) + ".25 " + std::to_string(100 * n) + ".75 m");
    }
    return lines;
}

std::string join(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// The value that line n of definition_lines() gives in a role.
double line_value(int n, int mode) {
    if (n == 5) return 52.125;
    if (n == 6) return 13.625;
    if (n <= 20) return 100.0 * n + 0.125;
    return 100.0 * n + (mode == 0 ? 0.25 : 0.75);
}

// Which line fills each slot of the record.
struct SlotSource {
    int slot;
    int line;
};
constexpr SlotSource kSlotSources[] = {
    {LAGETRANS_ORIGIN_LAT, 5},       {LAGETRANS_ORIGIN_LON, 6},     {LAGETRANS_SHIFT2_Y, 14},
    {LAGETRANS_SHIFT2_X, 15},        {LAGETRANS_DECADAL_COMPLEMENT, 9},
    {LAGETRANS_MERIDIAN_SCALE, 10},  {LAGETRANS_SHIFT1_Y, 11},      {LAGETRANS_SHIFT1_X, 12},
    {LAGETRANS_ROTATION, 13},        {LAGETRANS_ADD_CONST_Y, 7},    {LAGETRANS_ADD_CONST_X, 8},
    {LAGETRANS_ORIGIN_Y, 16},        {LAGETRANS_ORIGIN_X, 17},      {LAGETRANS_PLANE_SCALE, 18},
    {LAGETRANS_DATUM_TY, 22},        {LAGETRANS_DATUM_TX, 21},      {LAGETRANS_DATUM_TZ, 23},
    {LAGETRANS_DATUM_RX, 24},        {LAGETRANS_DATUM_RY, 25},      {LAGETRANS_DATUM_RZ, 26},
    {LAGETRANS_DATUM_SCALE, 27},     {LAGETRANS_DATUM_REF_Y, 29},   {LAGETRANS_DATUM_REF_X, 28},
    {LAGETRANS_DATUM_REF_Z, 30},     {LAGETRANS_SEMI_MAJOR, 19},    {LAGETRANS_SEMI_MINOR, 20},
    {LAGETRANS_INTER_TY, 32},        {LAGETRANS_INTER_TX, 31},      {LAGETRANS_INTER_TZ, 33},
    {LAGETRANS_INTER_RX, 34},        {LAGETRANS_INTER_RY, 35},      {LAGETRANS_INTER_RZ, 36},
    {LAGETRANS_INTER_SCALE, 37},     {LAGETRANS_INTER_REF_Y, 39},   {LAGETRANS_INTER_REF_X, 38},
    {LAGETRANS_INTER_REF_Z, 40},
};
// A slot added to the record needs a row here before this compiles. The assertion compares numbers
// of rows only, so each slot has to be listed once.
static_assert(sizeof kSlotSources / sizeof kSlotSources[0] == kDefinitionRecordSize, "every slot");

// Everything read_system_definition hands back.
struct Reading {
    // Starting values that no test expects, so a result or zone number that was not written fails
    // the comparison.
    std::int32_t result = -1;
    std::string system_name, projection_type, ellipsoid_name;
    std::vector<double> record;
    std::int32_t zone_number = -99;
};

// Reads with buffers that start as kSentinel and a record of kUntouched.
Reading read(int mode, const std::string &directory, const std::string &base_name,
             std::int32_t flag, std::int32_t lagestatus = kLagestatus) {
    // The buffers are plain arrays because the reader writes C strings into them. The Reading gets
    // copies and can outlive them.
    char system_name[kSystemNameSize];
    char projection_type[kProjectionTypeSize];
    char ellipsoid_name[kEllipsoidNameSize];
    std::strcpy(system_name, kSentinel);
    std::strcpy(projection_type, kSentinel);
    std::strcpy(ellipsoid_name, kSentinel);
    Reading r;
    r.record.assign(kDefinitionRecordSize, kUntouched);
    // The base name goes in without an extension: the reader appends ".tr0" when the flag is 1 and
    // ".tra" otherwise.
    r.result = read_system_definition(mode, directory.c_str(), base_name.c_str(), flag, lagestatus,
                                      system_name, projection_type, ellipsoid_name,
                                      r.record.data(), &r.zone_number);
    r.system_name = system_name;
    r.projection_type = projection_type;
    r.ellipsoid_name = ellipsoid_name;
    return r;
}

// Writes text as the plain file "sys.tra" and reads it.
Reading read_plain(const std::string &text, int mode) {
    fixtures::TempDir dir;
    dir.write("sys.tra", text);
    return read(mode, dir.path(), "sys", 0);
}

// The names, record and zone number of a complete reading of
// definition_lines() in a role.
void expect_fixture_read(const Reading &r, int mode) {
    // ASSERT_EQ needs a void function and leaves only this helper, so the calling test goes on
    // after a failure.
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.system_name, "DHDN Soldner Berlin");
    EXPECT_EQ(r.ellipsoid_name, "Bessel");
    EXPECT_EQ(r.projection_type, "Soldner");
    EXPECT_EQ(r.zone_number, 4);
    for (const SlotSource &s : kSlotSources) {
        double expected = line_value(s.line, mode);
        if (s.slot == LAGETRANS_ORIGIN_LAT) expected = expected * kRadiansPerDegree;
        EXPECT_EQ(r.record[s.slot], expected) << "slot " << s.slot << " from line " << s.line;
    }
}

TEST(SystemDefinition, EverySlotFromItsLineInBothRoles) {
    const std::string text = join(definition_lines());
    expect_fixture_read(read_plain(text, 0), 0);
    expect_fixture_read(read_plain(text, 1), 1);
}

// One line of definition_lines() replaced, and what each role makes of it.
struct LineCase {
    // Counted from 1. Empty content removes the line instead of leaving it blank, and a result of
    // 0 means that the role still reads the file.
    int line;
    const char *content;
    int source_result;
    int target_result;
    const char *stored_projection;  // line 4 only: what a failed type leaves stored
};

constexpr LineCase kLineCases[] = {
    // Every line unreadable.
    {1, "x", 8, 8, nullptr},           {2, "x", 10, 10, nullptr},
    {3, "x", 11, 11, nullptr},         {4, "x", 12, 12, nullptr},
    {5, "x", 13, 13, nullptr},         {6, "x", 14, 14, nullptr},
    {7, "x", 15, 15, nullptr},         {8, "x", 16, 16, nullptr},
    {9, "x", 17, 17, nullptr},         {10, "x", 18, 18, nullptr},
    {11, "x", 19, 19, nullptr},        {12, "x", 20, 20, nullptr},
    {13, "x", 21, 21, nullptr},        {14, "x", 22, 22, nullptr},
    {15, "x", 23, 23, nullptr},        {16, "x", 24, 24, nullptr},
    {17, "x", 25, 25, nullptr},        {18, "x", 26, 26, nullptr},
    {19, "x", 27, 27, nullptr},        {20, "x", 28, 28, nullptr},
    {21, "x", 29, 70, nullptr},        {22, "x", 30, 71, nullptr},
    {23, "x", 31, 72, nullptr},        {24, "x", 32, 73, nullptr},
    {25, "x", 33, 74, nullptr},        {26, "x", 34, 75, nullptr},
    {27, "x", 35, 76, nullptr},        {28, "x", 36, 77, nullptr},
    {29, "x", 37, 78, nullptr},        {30, "x", 38, 79, nullptr},
    {31, "x", 39, 80, nullptr},        {32, "x", 40, 81, nullptr},
    {33, "x", 41, 82, nullptr},        {34, "x", 42, 83, nullptr},
    {35, "x", 43, 84, nullptr},        {36, "x", 44, 85, nullptr},
    {37, "x", 45, 86, nullptr},        {38, "x", 46, 87, nullptr},
    {39, "x", 47, 88, nullptr},        {40, "x", 48, 89, nullptr},
    // Checks of values, NaN included.
    {1, "4712", 9, 9, nullptr},
    {2, "\"\"", 10, 10, nullptr},
    {3, "\"\" Bessel", 11, 11, nullptr},
    {4, "\"\"", 12, 12, nullptr},
    {4, "\"Mercator\"", 12, 12, "Mercator"},
    {4, "\"Gauss-Kruege\"", 12, 12, "Gauss-Kruege"},
    {5, "90.0000001", 13, 13, nullptr},
    {5, "-90.0000001", 13, 13, nullptr},
    {5, "nan", 13, 13, nullptr},
    {6, "-0.5 4", 14, 14, nullptr},
    {6, "nan 4", 14, 14, nullptr},
    {19, "0 m", 27, 27, nullptr},
    {19, "nan", 27, 27, nullptr},
    {20, "-6356078.963", 28, 28, nullptr},
    {20, "nan", 28, 28, nullptr},
    // A datum line with one number serves only the source.
    {21, "2100.25", 0, 70, nullptr},
    {40, "4000.25 m", 0, 89, nullptr},
    // The file ends before line 40 is complete.
    {40, "", 100, 100, nullptr},
};

TEST(SystemDefinition, EachLineFailsWithItsResultInBothRoles) {
    for (const LineCase &c : kLineCases) {
        std::vector<std::string> lines = definition_lines();
        std::string text;
        lines[c.line - 1] = c.content;
        for (int n = 1; n <= 40; ++n) {
            // The case with empty content leaves a file of 39 lines, which is how the early end is
            // produced.
            if (!lines[n - 1].empty()) text += lines[n - 1] + "\n";
        }
        for (int mode = 0; mode <= 1; ++mode) {
            SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.content + "\" mode " +
                         std::to_string(mode));
            const Reading r = read_plain(text, mode);
            const int expected = mode == 0 ? c.source_result : c.target_result;
            EXPECT_EQ(r.result, expected);
            if (expected == 0) {
                // Only the single number of the datum line differs.
                EXPECT_EQ(r.record[c.line == 21 ? LAGETRANS_DATUM_TX : LAGETRANS_INTER_REF_Z],
                          100.0 * c.line + 0.25);
                continue;
            }
            // Names up to the failing line, the zone number once line 6
            // is read, and the record untouched.
            EXPECT_EQ(r.system_name, c.line > 2 ? "DHDN Soldner Berlin" : kSentinel);
            EXPECT_EQ(r.ellipsoid_name, c.line > 3 ? "Bessel" : kSentinel);
            // The type is stored before it is tested: "Mercator" fails with 12 and still stands in
            // the buffer, while text without a quoted name leaves the sentinel.
            EXPECT_EQ(r.projection_type,
                      c.line > 4 ? "Soldner" : (c.stored_projection ? c.stored_projection : kSentinel));
            // 0 and not the initial -99: the reader clears the zone number even when an early line
            // fails.
            EXPECT_EQ(r.zone_number, c.line > 6 ? 4 : 0);
            for (int slot = 0; slot < kDefinitionRecordSize; ++slot) {
                EXPECT_EQ(r.record[slot], kUntouched) << "slot " << slot;
            }
        }
    }
}

TEST(SystemDefinition, LatitudeLimitsAndZeroLongitudeAreAccepted) {
    // The limits themselves are valid, while 90.0000001 and -90.0000001 fail with 13 in
    // kLineCases. In the same way longitude 0 passes and -0.5 fails with 14.
    for (const double latitude : {90.0, -90.0}) {
        std::vector<std::string> lines = definition_lines();
        lines[4] = std::to_string(latitude);
        lines[5] = "0 4";
        const Reading r = read_plain(join(lines), 0);
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.record[LAGETRANS_ORIGIN_LAT], latitude * kRadiansPerDegree);
        EXPECT_EQ(r.record[LAGETRANS_ORIGIN_LON], 0.0);
    }
}

TEST(SystemDefinition, ZoneNumberIsTheLeadingIntegerOfLineSixsSecondWord) {
    // The integer ends at the first character that cannot continue it, so "32U" gives 32. A
    // missing second word or one without a leading number gives 0 and is no error.
    const struct {
        const char *line;
        int zone_number;
    } cases[] = {{"9", 0}, {"9 5", 5}, {"9 32U", 32}, {"9 +3", 3}, {"9 -2", -2}, {"9 Grad", 0},
                 {"606.125 3", 3}};
    for (const auto &c : cases) {
        std::vector<std::string> lines = definition_lines();
        lines[5] = c.line;
        const Reading r = read_plain(join(lines), 1);
        ASSERT_EQ(r.result, 0) << c.line;
        EXPECT_EQ(r.zone_number, c.zone_number) << c.line;
    }
}

TEST(SystemDefinition, ProjectionTypeIsCutToThirteenAndTestedByPrefix) {
    // "Gauss-Krueger" is exactly thirteen characters long and survives the cut whole.
    // "Geozentrisch" has twelve, so the cut keeps the blank after it, and code that compares the
    // stored text must allow for that.
    const struct {
        const char *quoted;
        const char *stored;
    } cases[] = {{"Gauss-Krueger Berlin", "Gauss-Krueger"},
                 {"Soldner Berlin Mitte", "Soldner Berli"},
                 {"Soldnerxyz", "Soldnerxyz"},
                 {"Geographisch", "Geographisch"},
                 {"Geozentrisch kartesisch", "Geozentrisch "}};
    for (const auto &c : cases) {
        std::vector<std::string> lines = definition_lines();
        lines[3] = std::string("\"") + c.quoted + "\"";
        const Reading r = read_plain(join(lines), 0);
        EXPECT_EQ(r.result, 0) << c.quoted;
        EXPECT_EQ(r.projection_type, c.stored);
    }
}

TEST(SystemDefinition, NamesAreCutToTheirFields) {
    std::vector<std::string> lines = definition_lines();
    lines[1] = "\"" + std::string(150, 'S') + "\"";
    // Ten characters are kept, which cuts the year 1841 to 184.
    lines[2] = "\"Bessel 1841 ellipsoid\"";
    Reading r = read_plain(join(lines), 0);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.system_name, std::string(99, 'S'));
    EXPECT_EQ(r.ellipsoid_name, "Bessel 184");

    // 299 characters fit the quoted text as read; 300 do not.
    lines[1] = "\"" + std::string(299, 'S') + "\"";
    EXPECT_EQ(read_plain(join(lines), 0).result, 0);
    lines[1] = "\"" + std::string(300, 'S') + "\"";
    r = read_plain(join(lines), 0);
    EXPECT_EQ(r.result, 10);
    EXPECT_EQ(r.system_name, kSentinel);
}

TEST(SystemDefinition, LongLineIsReadAsTwoLines) {
    // Line 5 holds 1200 characters: its first 999 are the latitude with a
    // unit word of 994 characters, the rest is read as line 6.
    std::vector<std::string> lines = definition_lines();
    // The first part is 5 + 994 = 999 characters. The second begins with a blank, which is passed
    // over, then gives longitude 7.5 and zone 3, since the integer stops at the first y.
    lines[4] = "45.0 " + std::string(994, 'x') + " 7.5 3" + std::string(195, 'y');
    ASSERT_EQ(lines[4].size(), 1200u);
    lines.erase(lines.begin() + 5);
    const Reading r = read_plain(join(lines), 1);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.record[LAGETRANS_ORIGIN_LAT], 45.0 * kRadiansPerDegree);
    EXPECT_EQ(r.record[LAGETRANS_ORIGIN_LON], 7.5);
    EXPECT_EQ(r.zone_number, 3);
}

// definition_lines() with blank lines, comments and leading blanks between
// and before the significant lines.
std::string decorated_text() {
    // The comments contain numbers on purpose: if one were taken for data, the lines after it
    // would be counted wrongly.
    std::string text = "# Lagestatus 4711\n\n";
    int n = 0;
    for (const std::string &line : definition_lines()) {
        ++n;
        if (n % 3 == 0) text += "   \n\t# comment before line " + std::to_string(n) + "\n";
        text += (n % 2 == 0 ? "  " : "") + line + "\n";
    }
    return text;
}

TEST(SystemDefinition, PlainFileWithCommentsAndCrLfLineEnds) {
    const std::string text = decorated_text();
    expect_fixture_read(read_plain(text, 0), 0);
    expect_fixture_read(read_plain(fixtures::crlf(text), 1), 1);
}

TEST(SystemDefinition, ScrambledFilesReadAsTheirPlainText) {
    const std::string text = decorated_text();
    for (const int key : {1, 7, 255, 65537}) {
        for (int mode = 0; mode <= 1; ++mode) {
            SCOPED_TRACE("key " + std::to_string(key) + " mode " + std::to_string(mode));
            fixtures::TempDir dir;
            const std::string scrambled = fixtures::scramble(text, key);
            if (key > 1) {
                // Compares what follows the key header with the plain text, to prove that the
                // fixture really scrambles. Key 1 is left out because it stores the text
                // unchanged.
                ASSERT_NE(scrambled.substr(scrambled.find('\n') + 1), text);
            }
            // The target role also tries CR LF line ends, put in after scrambling. Each pair must
            // count as one character, or the positions used for decoding would shift.
            dir.write("sys.tr0", mode == 0 ? scrambled : fixtures::crlf(scrambled));
            expect_fixture_read(read(mode, dir.path(), "sys", 1), mode);
        }
    }
}

TEST(SystemDefinition, FlagChoosesTheFile) {
    fixtures::TempDir dir;
    const std::string text = join(definition_lines());
    // The two files have different base names, so choosing the wrong extension finds no file and
    // gives result 7 instead of reading the other one.
    dir.write("plain.tra", text);
    dir.write("scrambled.tr0", fixtures::scramble(text, 11));
    // Only a flag of exactly 1 means a scrambled file.
    for (const std::int32_t flag : {0, 2, -1}) EXPECT_EQ(read(0, dir.path(), "plain", flag).result, 0);
    EXPECT_EQ(read(0, dir.path(), "plain", 1).result, 7);
    EXPECT_EQ(read(0, dir.path(), "scrambled", 1).result, 0);
    EXPECT_EQ(read(0, dir.path(), "scrambled", 0).result, 7);

    // "." is the current directory and bare file names.
    fixtures::ScopedWorkingDirectory here(dir.path());
    EXPECT_EQ(read(0, ".", "plain", 0).result, 0);
    EXPECT_EQ(read(0, ".", "scrambled", 1).result, 0);
}

TEST(SystemDefinition, MissingFileLeavesEverythingButTheTerminators) {
    fixtures::TempDir dir;
    char system_name[kSystemNameSize];
    char projection_type[kProjectionTypeSize];
    char ellipsoid_name[kEllipsoidNameSize];
    // Filled to the last byte without a terminator. The strings built below are well defined only
    // because the reader terminates each buffer at its end, even when the file cannot be opened.
    std::memset(system_name, 'S', sizeof system_name);
    std::memset(projection_type, 'P', sizeof projection_type);
    std::memset(ellipsoid_name, 'E', sizeof ellipsoid_name);
    double record[kDefinitionRecordSize];
    for (double &v : record) v = kUntouched;
    // Any value other than 0 serves here, to show that the zone number is cleared on this path
    // too.
    std::int32_t zone_number = 17;
    EXPECT_EQ(read_system_definition(1, dir.path().c_str(), "absent", 0, kLagestatus, system_name,
                                     projection_type, ellipsoid_name, record, &zone_number),
              7);
    EXPECT_EQ(std::string(system_name), std::string(99, 'S'));
    EXPECT_EQ(std::string(projection_type), std::string(13, 'P'));
    EXPECT_EQ(std::string(ellipsoid_name), std::string(10, 'E'));
    EXPECT_EQ(zone_number, 0);
    for (double v : record) EXPECT_EQ(v, kUntouched);
}

TEST(SystemDefinition, UnusableKeyHeaderOrKey) {
    const std::string text = join(definition_lines());
    const struct {
        std::string bytes;
        int result;
    } cases[] = {
        {"Schluessel\n" + text, 100},                          // a word, not a key
        {"7", 100},                                            // ends right after the key
        {"", 100},                                             // empty file
        {"-3\n" + text, 100},                                  // a negative key fails every read
        {"0\n" + text, 0},                                     // key 0: plain text after the header
        {fixtures::scramble(text, 9).substr(0, 400), 100},     // ends early
    };
    for (const auto &c : cases) {
        fixtures::TempDir dir;
        dir.write("sys.tr0", c.bytes);
        const Reading r = read(0, dir.path(), "sys", 1);
        EXPECT_EQ(r.result, c.result) << c.bytes.substr(0, 12);
        if (c.result != 0) {
            // One slot stands for the whole record, which is filled only after all lines have been
            // read.
            EXPECT_EQ(r.record[0], kUntouched);
        }
    }
}

TEST(SystemDefinition, FileEndingAfterLineThirtyNine) {
    std::vector<std::string> lines = definition_lines();
    lines.pop_back();
    for (const bool scrambled : {false, true}) {
        fixtures::TempDir dir;
        dir.write(scrambled ? "sys.tr0" : "sys.tra",
                  scrambled ? fixtures::scramble(join(lines), 13) : join(lines));
        const Reading r = read(1, dir.path(), "sys", scrambled ? 1 : 0);
        EXPECT_EQ(r.result, 100);
        EXPECT_EQ(r.system_name, "DHDN Soldner Berlin");
        EXPECT_EQ(r.zone_number, 4);
        for (double v : r.record) EXPECT_EQ(v, kUntouched);
    }
}

TEST(SystemDefinition, LinesAfterFortyAreNotRead) {
    const Reading r = read_plain(join(definition_lines()) + "garbage\n\"more\"\n", 0);
    EXPECT_EQ(r.result, 0);
}

}  // namespace
