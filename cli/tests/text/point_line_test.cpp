// Point lines: the format a first data line sets, reading lines in it, and
// the output lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/point_line.h"

namespace {

struct DetectCase {
    const char *line;
    char separator;
    bool has_id;
    double x, y, h;
};

TEST(PointLineFormat, FirstDataLineSetsSeparatorAndIdColumn) {
    const DetectCase cases[] = {
        {"5650000.123 3500000.5", ' ', false, 5650000.123, 3500000.5, 0},
        {"5650000 3500000 100.25", ' ', false, 5650000, 3500000, 100.25},
        {"P1 5650000 3500000", ' ', true, 5650000, 3500000, 0},
        {"  P1   5650000\t 3500000  12 ", '\t', true, 5650000, 3500000, 12},
        {"1001 5650000 3500000 12", ' ', true, 5650000, 3500000, 12},
        {"P1,5650000,3500000,12", ',', true, 5650000, 3500000, 12},
        {"P1, 5650000 , 3500000", ',', true, 5650000, 3500000, 0},
        {"Turm Nord;52.5;13.4;34", ';', true, 52.5, 13.4, 34},
        {"52.5;13.4", ';', false, 52.5, 13.4, 0},
        {"-1.5e3 +2.25 -0", ' ', false, -1500, 2.25, 0},
        // Decimal commas, and groups of thousands where blanks do not
        // separate the fields.
        {"P1 5650000,25 3500000,5", ' ', true, 5650000.25, 3500000.5, 0},
        {"P1;5.650.000,25;3 500 000,5;1.000", ';', true, 5650000.25, 3500000.5, 1000},
        {"P1\t5.650.000,25\t3\xC2\xA0" "500\xC2\xA0" "000,5", '\t', true, 5650000.25, 3500000.5, 0},
        {"3,500,000.5 5'650'000.25", ' ', false, 3500000.5, 5650000.25, 0},
        {"P1, 5 650 000.25 , 3\xE2\x80\xAF" "500\xE2\x80\xAF" "000.5", ',', true, 5650000.25, 3500000.5, 0},
        // Alone, a first field that reads only with a comma is an id (the
        // file's mark, decided from all its lines, may make it x).
        {"1,5;2;3", ';', true, 2, 3, 0},
    };
    for (const DetectCase &c : cases) {
        SCOPED_TRACE(c.line);
        LineFormat format;
        ASSERT_TRUE(detect_format(c.line, &format));
        EXPECT_EQ(format.separator, c.separator);
        EXPECT_EQ(format.has_id, c.has_id);
        PointLine point;
        ASSERT_TRUE(parse_point_line(c.line, format, &point));
        EXPECT_EQ(point.in[0], c.x);
        EXPECT_EQ(point.in[1], c.y);
        EXPECT_EQ(point.in[2], c.h);
    }
}

TEST(PointLineFormat, LinesThatShowNoPointAreRejected) {
    const char *lines[] = {
        "5650000",                          // one field
        "P1 P2 3500000",                    // id and a word
        "P1 5650000 3500000 12 99",         // five fields
        "P1 5650000 x3500000",              // not a number
        "P1 nan 3500000",                   // not finite
        "P1 5650000 inf",
        "P1 1e999 3500000",                 // out of range
        "P1 +-5 3500000",
        "P1 5650000,5 3500000;1",           // mixed separators: ';' decides, 2 fields
        "P1 0x10 5",
        "P1\t5 650 000,25\t3500000,5",     // blanks separate the fields here
        "P1;5.650.000,25;3 500.000,5",      // one kind of group separator
        "P1;56.50.000,25;3500000",          // groups of three
    };
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        LineFormat format;
        EXPECT_FALSE(detect_format(line, &format));
    }
}

TEST(PointLineFormat, LaterLinesFollowTheFirstLinesForm) {
    LineFormat with_id;
    ASSERT_TRUE(detect_format("P1 1 2 3", &with_id));
    LineFormat without_id;
    ASSERT_TRUE(detect_format("1 2 3", &without_id));
    LineFormat semicolons;
    ASSERT_TRUE(detect_format("P1;1;2", &semicolons));

    PointLine point;
    // A numeric id is an id once the first line had one.
    ASSERT_TRUE(parse_point_line("1001 10 20", with_id, &point));
    EXPECT_EQ(point.id, "1001");
    EXPECT_EQ(point.in[0], 10);
    EXPECT_EQ(point.in[2], 0);
    EXPECT_FALSE(parse_point_line("10 20", with_id, &point));
    EXPECT_FALSE(parse_point_line("P1 10 20", without_id, &point));
    EXPECT_FALSE(parse_point_line("1 2 3 4", without_id, &point));
    // An id may hold blanks where fields are separated by semicolons.
    ASSERT_TRUE(parse_point_line(" Kirche St. Marien ; 5 ; 6 ; 7 ", semicolons, &point));
    EXPECT_EQ(point.id, "Kirche St. Marien");
    EXPECT_EQ(point.in[2], 7);
    EXPECT_FALSE(parse_point_line("P1;5;;7", semicolons, &point));
    EXPECT_FALSE(parse_point_line("P1 5 6", semicolons, &point));
}

TEST(PointLineFormat, CommentsAndBlankLines) {
    EXPECT_TRUE(is_comment_or_blank(""));
    EXPECT_TRUE(is_comment_or_blank(" \t "));
    EXPECT_TRUE(is_comment_or_blank("# id x y"));
    EXPECT_TRUE(is_comment_or_blank("   #"));
    EXPECT_FALSE(is_comment_or_blank("P#1 1 2"));
    EXPECT_FALSE(is_comment_or_blank(" x"));
}

TEST(PointLineOutput, DecimalsFollowTheTargetsKindOfCoordinates) {
    LineFormat format;
    ASSERT_TRUE(detect_format("P1 1 2 3", &format));
    const double out[4] = {5648179.66894, 32499926.44106, 148.01585, -0.00004};
    std::string plane;
    append_point(&plane, format, "P1", CoordinateKind::plane, out);
    EXPECT_EQ(plane, "P1 5648179.6689 32499926.4411 148.0159 -0.0000");

    const double angles[4] = {52.1234567894, -0.5, 1.23456, 2};
    std::string geographic;
    append_point(&geographic, format, "P1", CoordinateKind::geographic, angles);
    EXPECT_EQ(geographic, "P1 52.123456789 -0.500000000 1.2346 2.0000");

    LineFormat semicolons;
    ASSERT_TRUE(detect_format("1;2", &semicolons));
    std::string geocentric;
    append_point(&geocentric, semicolons, "", CoordinateKind::geocentric, out);
    EXPECT_EQ(geocentric, "5648179.6689;32499926.4411;148.0159;-0.0000");

    std::string failed;
    append_failure(&failed, format, "P7", 203);
    EXPECT_EQ(failed, "P7 error 203");
    std::string failed_without_id;
    append_failure(&failed_without_id, semicolons, "", 90);
    EXPECT_EQ(failed_without_id, "error;90");
}

TEST(PointLineOutput, TabsAreWrittenBackAsTabs) {
    LineFormat format;
    ASSERT_TRUE(detect_format("P1\t1\t2", &format));
    const double out[4] = {1, 2, 3, 4};
    std::string text;
    append_point(&text, format, "P1", CoordinateKind::plane, out);
    EXPECT_EQ(text, "P1\t1.0000\t2.0000\t3.0000\t4.0000");
}

}  // namespace
