// Prepared transformations against trans_dll: for every point the same
// four output doubles and the same result code, to the last bit, over
// every pair of the example systems, both height modes, height models that
// break in every way the file allows, and scrambled directories.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "example_points.h"
#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"

namespace {

using prepared_test::Point;

constexpr std::int32_t kSeedSystem = 910;  // ETRS89 geographic

// Compares transformation with trans_dll on points; returns how many
// points came out with each kind of result.
struct Tally {
    int compared = 0;
    int succeeded = 0;
    int failed = 0;        // codes 1 to 999
    int model_failed = 0;  // codes from 1000 on
};

void compare_points(const lagetrans::Transformation &transformation, const std::string &directory,
                    std::int32_t source, std::int32_t target, char mode,
                    const std::vector<Point> &points, Tally *tally) {
    // One point at a time, and the whole set as a batch on several threads.
    std::vector<double> in;
    for (const Point &p : points) in.insert(in.end(), p.begin(), p.end());
    std::vector<double> batch_out(4 * points.size());
    std::vector<std::int32_t> batch_codes(points.size());
    transformation.transform(points.size(), in.data(), batch_out.data(), batch_codes.data(), 3);

    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point &p = points[i];
        const prepared_test::LibraryResult expected =
            prepared_test::trans_dll_point(directory, p, source, target, mode);
        double out[4];
        const std::int32_t code = transformation.transform(p[0], p[1], p[2], out);
        ASSERT_EQ(code, expected.code) << "point " << i << ": " << p[0] << " " << p[1] << " " << p[2];
        ASSERT_TRUE(prepared_test::same_bits(out, expected.out, 4))
            << "point " << i << ": " << out[0] << " " << out[1] << " " << out[2] << " " << out[3]
            << " against " << expected.out[0] << " " << expected.out[1] << " " << expected.out[2]
            << " " << expected.out[3];
        ASSERT_EQ(batch_codes[i], code) << "batch, point " << i;
        ASSERT_TRUE(prepared_test::same_bits(&batch_out[4 * i], out, 4)) << "batch, point " << i;
        ++tally->compared;
        if (code == 0) ++tally->succeeded;
        else if (code < 1000) ++tally->failed;
        else ++tally->model_failed;
    }
}

lagetrans::HeightMode height_mode(char mode) {
    return mode == 'N' ? lagetrans::HeightMode::normal : lagetrans::HeightMode::ellipsoidal;
}

TEST(PreparedTransformation, EveryPairOfTheExampleSystemsAsTransDll) {
    const std::string directory = prepared_test::example_directory();
    const lagetrans::Directory loaded(directory);
    ASSERT_EQ(loaded.systems().size(), 14u);
    Tally tally;
    for (const lagetrans::System &source : loaded.systems()) {
        const std::vector<Point> points =
            prepared_test::points_in(directory, kSeedSystem, source.lagestatus, 120);
        for (const lagetrans::System &target : loaded.systems()) {
            for (const char mode : {'E', 'N'}) {
                SCOPED_TRACE("source " + std::to_string(source.lagestatus) + " target " +
                             std::to_string(target.lagestatus) + " mode " + mode);
                const lagetrans::Transformation transformation(loaded, source.lagestatus,
                                                               target.lagestatus, height_mode(mode));
                compare_points(transformation, directory, source.lagestatus, target.lagestatus,
                               mode, points, &tally);
                if (HasFatalFailure()) return;
            }
        }
    }
    // Points outside the shipped grid and the hostile ones fail; most succeed.
    EXPECT_GT(tally.succeeded, tally.compared / 2);
    EXPECT_GT(tally.failed, 0);
    EXPECT_GT(tally.model_failed, 0);
}

// Pairs whose height steps take every road: a Bessel source into GRS80 and
// back (the iteration with normal heights), GRS80 to GRS80 (the normal
// height through the Bessel datum), geocentric sources and targets, Bessel
// to Bessel, Soldner, geographic, and a zone-coded target.
const std::pair<std::int32_t, std::int32_t> kHeightPairs[] = {
    {100, 489}, {103, 432}, {489, 100}, {910, 950}, {911, 103},
    {900, 910}, {910, 911}, {432, 433}, {950, 900}, {911, 900},
};

// The shipped height model with one change, and what each does.
struct ModelVariant {
    const char *name;
    std::string (*make)(const std::string &shipped);  // nullptr: no hoehe.ini
};

// Replaces the grid line number (from 0, after the two range lines) with text.
std::string replace_grid_line(const std::string &model, int number, const std::string &text,
                              bool drop_rest) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < model.size()) {
        const std::size_t end = model.find('\n', start);
        lines.push_back(model.substr(start, end == std::string::npos ? std::string::npos
                                                                     : end + 1 - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The grid starts after the line holding "Breite" (the latitude range).
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Breite") != std::string::npos) first = i + 1;
    }
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == first + static_cast<std::size_t>(number)) {
            result += text;
            if (drop_rest) break;
        } else {
            result += lines[i];
        }
    }
    return result;
}

std::string replace_text(std::string model, const std::string &from, const std::string &to) {
    const std::size_t at = model.find(from);
    if (at != std::string::npos) model.replace(at, from.size(), to);
    return model;
}

const ModelVariant kModelVariants[] = {
    {"no hoehe.ini", nullptr},
    {"shipped", [](const std::string &m) { return m; }},
    {"Bessel axis 0 (head and header fail)",
     [](const std::string &m) { return replace_text(m, "6377397.155 m", "0 m"); }},
    {"second Bessel axis unreadable",
     [](const std::string &m) { return replace_text(m, "6356078.962818189 m", "axis"); }},
    {"key alone", [](const std::string &) { return std::string("0\n"); }},
    {"key and first axis only", [](const std::string &) { return std::string("0\n6377397.155\n"); }},
    {"GRS80 axis unreadable (header fails, head reads)",
     [](const std::string &m) { return replace_text(m, "6378137.0 m", "x"); }},
    {"bad latitude range", [](const std::string &m) { return replace_text(m, "47 56 0.25", "47 47 0.25"); }},
    {"grid line unreadable in the middle",
     [](const std::string &m) { return replace_grid_line(m, 120, "49.1 x 49.2\n", false); }},
    {"grid ends in the middle",
     [](const std::string &m) { return replace_grid_line(m, 120, "", true); }},
    {"grid points without a value",
     [](const std::string &m) {
         std::string r = replace_grid_line(m, 60, "999999.0 999999.0 47 47 47 47 47\n", false);
         return replace_grid_line(r, 175, "48 48 48 999999.0 48 48 48\n", false);
     }},
    {"sexagesimal ranges",
     [](const std::string &m) {
         std::string r = replace_text(m, "5 16 0.25 Laenge", "5\xB0" "0'0\" 16\xB0" "0'0\" 0\xB0" "15'0\" Laenge");
         return replace_text(r, "47 56 0.25 Breite", "47\xB0" "0'0\" 56\xB0" "0'0\" 0\xB0" "15'0\" Breite");
     }},
    {"tabs, other blanks and comments between grid values",
     [](const std::string &m) {
         std::string r = replace_grid_line(m, 30, "48.1\t48.2\t48.3 48.4  \t48.5\v 48.6 \f48.7\n", false);
         r = replace_grid_line(r, 90, "# a comment inside the grid\n49.1 49.2 49.3 49.4 49.5 49.6 49.7\n", false);
         return replace_grid_line(r, 150, "  47.1 \r 47.2 47.3 47.4 47.5 47.6 47.7 47.8 47.9\n", false);
     }},
    {"ranges far beyond the file", [](const std::string &m) { return replace_text(m, "47 56 0.25", "47 56 0.0000001"); }},
    {"CR LF line ends", [](const std::string &m) { return fixtures::crlf(m); }},
};

TEST(PreparedTransformation, HeightModelVariantsAsTransDll) {
    const std::string shipped =
        fixtures::read_file(prepared_test::example_directory() + "/hoehe.ini");
    ASSERT_FALSE(shipped.empty());
    for (const ModelVariant &variant : kModelVariants) {
        SCOPED_TRACE(variant.name);
        fixtures::TempDir dir;
        fixtures::copy_directory(prepared_test::example_directory(), dir.path());
        std::filesystem::remove(dir.file("hoehe.ini"));
        if (variant.make != nullptr) dir.write("hoehe.ini", variant.make(shipped));
        const lagetrans::Directory loaded(dir.path());
        Tally tally;
        for (const auto &pair : kHeightPairs) {
            const std::vector<Point> points =
                prepared_test::points_in(dir.path(), kSeedSystem, pair.first, 90);
            for (const char mode : {'E', 'N'}) {
                SCOPED_TRACE("source " + std::to_string(pair.first) + " target " +
                             std::to_string(pair.second) + " mode " + mode);
                const lagetrans::Transformation transformation(loaded, pair.first, pair.second,
                                                               height_mode(mode));
                compare_points(transformation, dir.path(), pair.first, pair.second, mode, points,
                               &tally);
                if (HasFatalFailure()) return;
            }
        }
        EXPECT_GT(tally.compared, 1000);
    }
}

// The example directory with every file scrambled.
TEST(PreparedTransformation, ScrambledDirectoryAsTransDll) {
    fixtures::TempDir dir;
    const std::string from = prepared_test::example_directory();
    for (const auto &entry : std::filesystem::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        const std::string text = fixtures::read_file(entry.path().string());
        if (name == "DEFAULT") {
            dir.write(name, replace_text(text, "14 0", "14 1"));
        } else if (entry.path().extension() == ".tra") {
            dir.write(entry.path().stem().string() + ".tr0", fixtures::scramble(text, 7));
        } else if (name == "hoehe.ini") {
            // The key line of the plain file gives way to the scrambled file's own.
            ASSERT_EQ(text.compare(0, 2, "0\n"), 0);
            dir.write(name, fixtures::scramble(text.substr(2), 5));
        }
    }
    const lagetrans::Directory loaded(dir.path());
    EXPECT_EQ(loaded.scrambled_flag(), 1);
    Tally tally;
    for (const auto &pair : kHeightPairs) {
        const std::vector<Point> points =
            prepared_test::points_in(dir.path(), kSeedSystem, pair.first, 60);
        for (const char mode : {'E', 'N'}) {
            const lagetrans::Transformation transformation(loaded, pair.first, pair.second,
                                                           height_mode(mode));
            compare_points(transformation, dir.path(), pair.first, pair.second, mode, points,
                           &tally);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(tally.succeeded, tally.compared / 2);
}

}  // namespace

namespace {

// One transformation shared by many threads, each transforming the same
// points one by one and in batches of its own threads: every result the
// serial one (run under ThreadSanitizer by the sanitizer script).
TEST(PreparedTransformation, SharedByThreadsGivesTheSerialResults) {
    const std::string directory = prepared_test::example_directory();
    const lagetrans::Directory loaded(directory);
    const lagetrans::Transformation transformation(loaded, 910, 432, lagetrans::HeightMode::normal);
    const std::vector<Point> points = prepared_test::points_in(directory, kSeedSystem, 910, 400);
    std::vector<double> in;
    for (const Point &p : points) in.insert(in.end(), p.begin(), p.end());
    std::vector<double> serial(4 * points.size());
    std::vector<std::int32_t> serial_codes(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        serial_codes[i] = transformation.transform(points[i][0], points[i][1], points[i][2],
                                                   &serial[4 * i]);
    }

    constexpr int kThreads = 8;
    std::vector<std::vector<double>> outs(kThreads, std::vector<double>(4 * points.size()));
    std::vector<std::vector<std::int32_t>> codes(kThreads,
                                                 std::vector<std::int32_t>(points.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const lagetrans::Transformation copy = transformation;  // shares the data
            if (t % 2 == 0) {
                copy.transform(points.size(), in.data(), outs[t].data(), codes[t].data(), 3);
            } else {
                std::vector<double> x, y, h;
                for (const Point &p : points) {
                    x.push_back(p[0]);
                    y.push_back(p[1]);
                    h.push_back(p[2]);
                }
                std::vector<double> ox(points.size()), oy(points.size()), oh(points.size()),
                    oH(points.size());
                copy.transform(points.size(), x.data(), y.data(), h.data(), ox.data(), oy.data(),
                               oh.data(), oH.data(), codes[t].data(), 2);
                for (std::size_t i = 0; i < points.size(); ++i) {
                    outs[t][4 * i] = ox[i];
                    outs[t][4 * i + 1] = oy[i];
                    outs[t][4 * i + 2] = oh[i];
                    outs[t][4 * i + 3] = oH[i];
                }
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(codes[t], serial_codes) << "thread " << t;
        EXPECT_TRUE(prepared_test::same_bits(outs[t].data(), serial.data(),
                                             static_cast<int>(serial.size())))
            << "thread " << t;
    }
}

}  // namespace

namespace {

// NanHeight::missing: a point with a NaN height gets the position of the
// same point at the ellipsoidal height 0, to the last bit, both heights NaN
// and the code of the position, in either height mode and without a height
// model; other points, and every point with NanHeight::as_given, are
// trans_dll's. For a geocentric target every output is NaN; for a
// geocentric source the NaN is a missing Z and taken as given.
TEST(PreparedTransformation, AMissingHeightGivesThePositionAtHeightZero) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    std::filesystem::remove(dir.file("hoehe.ini"));
    const lagetrans::Directory loaded(dir.path());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::int32_t source, target;
        Point point;
    } cases[] = {
        {103, 432, {5650000.25, 3500000.5, nan}}, {103, 532, {5650000.25, 3500000.5, nan}},
        {910, 950, {52.5, 13.4, nan}},            {532, 103, {5648179.9, 499926.9, nan}},
        {103, 910, {1e30, 1e30, nan}},  // the position fails: its code
        {103, 911, {5650000.25, 3500000.5, nan}}, {911, 910, {3783000.0, 900000.0, nan}},
        {103, 432, {5650000.25, 3500000.5, 100.0}},
    };
    for (const auto &c : cases) {
        for (const auto mode : {lagetrans::HeightMode::ellipsoidal, lagetrans::HeightMode::normal}) {
            SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.target) +
                         (mode == lagetrans::HeightMode::normal ? " N" : " E"));
            const lagetrans::Transformation t(loaded, c.source, c.target, mode);
            const lagetrans::Transformation at_zero(loaded, c.source, c.target);
            const Point &p = c.point;
            double out[4], single[4], expected[4];
            std::int32_t code = -1;
            t.transform(1, p.data(), out, &code, 1, lagetrans::NanHeight::missing);
            EXPECT_EQ(t.transform(p[0], p[1], p[2], single, lagetrans::NanHeight::missing), code);
            EXPECT_TRUE(prepared_test::same_bits(out, single, 4));
            const bool missing = std::isnan(p[2]) && c.source != 911;
            if (!missing) {
                const std::int32_t given = t.transform(p[0], p[1], p[2], expected);
                EXPECT_EQ(code, given);
                EXPECT_TRUE(prepared_test::same_bits(out, expected, 4));
                continue;
            }
            // The height model (missing here) is no part of the position.
            std::int32_t position = at_zero.transform(p[0], p[1], 0.0, expected);
            if (position >= 1000) position = 0;
            EXPECT_EQ(code, position);
            if (position != 0) {
                EXPECT_TRUE(prepared_test::same_bits(out, expected, 4));
                continue;
            }
            EXPECT_TRUE(std::isnan(out[2]));
            EXPECT_TRUE(std::isnan(out[3]));
            if (c.target == 911) {
                EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[1]));
            } else {
                EXPECT_TRUE(prepared_test::same_bits(out, expected, 2));
            }
            // The arrays form too.
            double x_out = 0, y_out = 0, h_out = 0, H_out = 0;
            std::int32_t array_code = -1;
            t.transform(1, &p[0], &p[1], &p[2], &x_out, &y_out, &h_out, &H_out, &array_code, 1,
                        lagetrans::NanHeight::missing);
            EXPECT_EQ(array_code, code);
            EXPECT_TRUE(prepared_test::same_bits(&x_out, &out[0], 1));
            EXPECT_TRUE(std::isnan(H_out));
        }
    }
}

}  // namespace

namespace {

// Points interleaved (x, y, h after one another) and in separate arrays.
struct PointArrays {
    std::vector<double> in, x, y, h;
};

PointArrays arrays_of(const std::vector<Point> &points) {
    PointArrays arrays;
    for (const Point &p : points) {
        arrays.in.insert(arrays.in.end(), p.begin(), p.end());
        arrays.x.push_back(p[0]);
        arrays.y.push_back(p[1]);
        arrays.h.push_back(p[2]);
    }
    return arrays;
}

// The arrays without H_out: for ellipsoidal heights (and geocentric
// sources) the model is not read for the normal height. Over every pair of the example systems, in both
// evaluations and with points outside the model and outside every system:
// x, y and h the interleaved batch's to the last bit, and its code but for
// the model's codes (from 1000 on), which concern only the normal height.
// Normal heights need the model for everything: the same codes.
TEST(PreparedTransformation, WithoutTheNormalHeightTheSamePositionAndHeight) {
    const std::string directory = prepared_test::example_directory();
    const lagetrans::Directory loaded(directory);
    int model_codes_left_out = 0;
    for (const lagetrans::System &source : loaded.systems()) {
        const std::vector<Point> points =
            prepared_test::points_in(directory, kSeedSystem, source.lagestatus, 60);
        const PointArrays arrays = arrays_of(points);
        const std::vector<double> &in = arrays.in, &x = arrays.x, &y = arrays.y, &h = arrays.h;
        const std::size_t n = points.size();
        for (const lagetrans::System &target : loaded.systems()) {
            for (const auto evaluation : {lagetrans::Evaluation::reference, lagetrans::Evaluation::fast}) {
                for (const char mode : {'E', 'N'}) {
                    SCOPED_TRACE("source " + std::to_string(source.lagestatus) + " target " +
                                 std::to_string(target.lagestatus) + " mode " + mode +
                                 (evaluation == lagetrans::Evaluation::fast ? " fast" : ""));
                    lagetrans::TransformationOptions options;
                    options.heights = height_mode(mode);
                    options.evaluation = evaluation;
                    const lagetrans::Transformation t(loaded, source.lagestatus,
                                                      target.lagestatus, options);
                    std::vector<double> out(4 * n), ox(n), oy(n), oh(n);
                    std::vector<std::int32_t> codes(n), array_codes(n);
                    t.transform(n, in.data(), out.data(), codes.data(), 2);
                    t.transform(n, x.data(), y.data(), h.data(), ox.data(), oy.data(), oh.data(),
                                nullptr, array_codes.data(), 2);
                    for (std::size_t i = 0; i < n; ++i) {
                        std::int32_t expected = codes[i];
                        if (t.source_height_flag() != -1 && expected >= 1000) {
                            expected = expected >= lagetrans::kGridFallback ? lagetrans::kGridFallback : 0;
                            ++model_codes_left_out;
                        }
                        ASSERT_EQ(array_codes[i], expected) << "point " << i;
                        const double values[3] = {ox[i], oy[i], oh[i]};
                        ASSERT_TRUE(prepared_test::same_bits(values, &out[4 * i], 3))
                            << "point " << i;
                    }
                }
            }
        }
    }
    EXPECT_GT(model_codes_left_out, 0);
}

}  // namespace

namespace {

// Missing heights among given ones in every position of a block (a third
// of them, then a whole block missing, then one given among missing ones):
// each point's results in a batch, interleaved and in arrays, are its own
// alone, to the last bit, in both evaluations and height modes, with a
// height model that covers only part of the points.
TEST(PreparedTransformation, MissingHeightsInABatchAsAlone) {
    const std::string directory = prepared_test::example_directory();
    const lagetrans::Directory loaded(directory);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<std::int32_t, std::int32_t> pairs[] = {
        {103, 432}, {432, 103}, {950, 104}, {910, 911}, {100, 489}, {489, 950}};
    for (const auto &[source, target] : pairs) {
        std::vector<Point> points = prepared_test::points_in(directory, kSeedSystem, source, 60);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const bool missing = (i < 30 && i % 3 == 1) || (i >= 32 && i < 48 && i != 40);
            if (missing) points[i][2] = nan;
        }
        const PointArrays arrays = arrays_of(points);
        const std::vector<double> &in = arrays.in, &x = arrays.x, &y = arrays.y, &h = arrays.h;
        const std::size_t n = points.size();
        for (const auto evaluation : {lagetrans::Evaluation::reference, lagetrans::Evaluation::fast}) {
            for (const char mode : {'E', 'N'}) {
                SCOPED_TRACE(std::to_string(source) + " -> " + std::to_string(target) + " " + mode +
                             (evaluation == lagetrans::Evaluation::fast ? " fast" : ""));
                lagetrans::TransformationOptions options;
                options.heights = height_mode(mode);
                options.evaluation = evaluation;
                const lagetrans::Transformation t(loaded, source, target, options);
                std::vector<double> out(4 * n), ox(n), oy(n), oh(n), oH(n);
                std::vector<std::int32_t> codes(n), array_codes(n);
                t.transform(n, in.data(), out.data(), codes.data(), 2, lagetrans::NanHeight::missing);
                t.transform(n, x.data(), y.data(), h.data(), ox.data(), oy.data(), oh.data(),
                            oH.data(), array_codes.data(), 2, lagetrans::NanHeight::missing);
                for (std::size_t i = 0; i < n; ++i) {
                    double alone[4];
                    const std::int32_t code = t.transform(points[i][0], points[i][1], points[i][2],
                                                          alone, lagetrans::NanHeight::missing);
                    ASSERT_EQ(codes[i], code) << "point " << i;
                    ASSERT_EQ(array_codes[i], code) << "point " << i;
                    ASSERT_TRUE(prepared_test::same_bits(&out[4 * i], alone, 4)) << "point " << i;
                    const double arrays[4] = {ox[i], oy[i], oh[i], oH[i]};
                    ASSERT_TRUE(prepared_test::same_bits(arrays, alone, 4)) << "point " << i;
                }
            }
        }
    }
}

}  // namespace
