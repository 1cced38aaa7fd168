/*
 * Checks how read_bessel_axes turns a hoehe.ini into two semi-axes or a result code. Each test
 * writes the file into a temporary directory, passes a directory name and compares the code and,
 * on success, the axes.
 */
#include "core/height_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "core/height_model_fixture.h"
#include "support/fixtures.h"

namespace {

struct AxesCase {
    const char *name;
    std::string file;  // contents of hoehe.ini
    int32_t result;
};

TEST(ReadBesselAxes, ResultCodes) {
    // A text that ends too early gives 1100, as does a bad key. A line that is present but does
    // not start with a positive number gives 1027 for the first axis, 1028 for the second.
    const AxesCase cases[] = {
        {"key not a number", "x\n6377397.155\n6356078.96\n", 1100},
        {"file ends right after the key", "0", 1100},
        {"no data line", "0\n# only a comment\n", 1100},
        {"negative key: the reader sees the end", "-1\n6377397.155\n6356078.96\n", 1100},
        {"first value 0", "0\n0\n6356078.96\n", 1027},
        {"first value negative", "0\n-6377397.155\n6356078.96\n", 1027},
        {"first line a word", "0\nBessel 6377397.155\n6356078.96\n", 1027},
        {"no second line", "0\n6377397.155 m\n", 1100},
        {"second value 0", "0\n6377397.155 m\n0 m\n", 1028},
        {"second line a word", "0\n6377397.155 m\nb 6356078.96\n", 1028},
    };
    for (const AxesCase &c : cases) {
        fixtures::TempDir dir;
        dir.write("hoehe.ini", c.file);
        double a = -1, b = -1;
        EXPECT_EQ(read_bessel_axes(dir.path().c_str(), &a, &b), c.result) << c.name;
    }
    // No hoehe.ini at all gives 1110, distinct from 1100 for a file that ends early.
    fixtures::TempDir empty;
    double a = -1, b = -1;
    EXPECT_EQ(read_bessel_axes(empty.path().c_str(), &a, &b), 1110);
}

TEST(ReadBesselAxes, CommentsUnitsScramblingAndLineEnds) {
    // The trailing "9 9" must not replace an axis: reading stops mattering after the second value.
    const std::string body =
        "# Bessel 1841\n\n   6377397.155 m semi-major axis\n# next\n6356078.962818189\n9 9\n";
    const std::string files[] = {"0\n" + body, fixtures::scramble(body, 7),
                                 fixtures::crlf("0\n" + body)};
    for (const std::string &file : files) {
        fixtures::TempDir dir;
        dir.write("hoehe.ini", file);
        double a = 0, b = 0;
        ASSERT_EQ(read_bessel_axes(dir.path().c_str(), &a, &b), 0);
        EXPECT_EQ(a, 6377397.155);
        EXPECT_EQ(b, 6356078.962818189);
    }
}

TEST(ReadBesselAxes, EmptyDirectoryAndDotMeanTheWorkingDirectory) {
    fixtures::TempDir dir;
    dir.write("hoehe.ini", height_fixture::Model().text());
    // Declared after dir, so it is destroyed before the directory object.
    fixtures::ScopedWorkingDirectory cwd(dir.path());
    for (const char *directory : {"", "."}) {
        double a = 0, b = 0;
        EXPECT_EQ(read_bessel_axes(directory, &a, &b), 0) << '"' << directory << '"';
        EXPECT_EQ(a, records::kBesselA);
    }
}

}  // namespace
