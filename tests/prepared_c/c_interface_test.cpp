// The C interface (lagetrans/prepared.h) against the C++ interface it
// wraps: every pair of the example systems to the last bit through all three
// transform calls, load failures with the same codes, files and texts, every
// call with null, closed, mistyped and forged handles, arguments it refuses,
// texts cut to small buffers, and one transformation on many threads while
// its handle is closed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "example_points.h"
#include "lagetrans/prepared.h"
#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"
#include "support/ntv2_writer.h"

namespace {

using prepared_test::Point;

// points_in takes this as its second argument in each test that calls it, ahead of the system
// whose points are wanted. Another value would change the sample points of all those tests
// together.
constexpr std::int32_t kSeedSystem = 910;  // ETRS89 geographic

// Runs one text call of the interface with a buffer of the full size, so nothing may be cut: the
// code must be 0 and the reported size must be the string's length plus one for the terminator.
// The call comes in as a function of buffer, size and needed size, so calls with different leading
// arguments share these checks.
std::string utf8_text(const std::function<std::int32_t(char *, std::int32_t, std::int32_t *)> &get) {
    char text[LAGETRANS_TEXT_SIZE];
    std::int32_t needed = -1;
    EXPECT_EQ(get(text, LAGETRANS_TEXT_SIZE, &needed), 0);
    EXPECT_EQ(needed, static_cast<std::int32_t>(std::strlen(text)) + 1);
    return text;
}

// The UTF-16 counterpart of utf8_text. Sizes count units rather than bytes, again with the
// terminator. There is no strlen for these units, so the length is found by looking for the first
// 0, and the vector is shortened to it so that it compares equal to the result of units_of.
std::vector<lagetrans_char> utf16_text(
    const std::function<std::int32_t(lagetrans_char *, std::int32_t, std::int32_t *)> &get) {
    std::vector<lagetrans_char> text(LAGETRANS_TEXT_SIZE);
    std::int32_t needed = -1;
    EXPECT_EQ(get(text.data(), LAGETRANS_TEXT_SIZE, &needed), 0);
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    EXPECT_EQ(needed, static_cast<std::int32_t>(length) + 1);
    text.resize(length);
    return text;
}

// UTF-16 units of UTF-8 text (the texts here are Latin-1 characters).
std::vector<lagetrans_char> units_of(const std::string &utf8) {
    std::vector<lagetrans_char> units;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // A byte from 0xC0 on leads a two-byte sequence; its low five bits and the low six of the
        // next byte make the unit. For "ü", 0xC3 0xBC, that is 3 << 6 = 0xC0, or 0x3C, giving
        // 0xFC. The ++i consumes the second byte, so the loop does not see it again. Longer
        // sequences are not decoded, so a text with characters beyond two bytes must not be passed
        // here.
        if (c >= 0xC0) {
            units.push_back(static_cast<lagetrans_char>(((c & 0x1F) << 6) | (utf8[++i] & 0x3F)));
        } else {
            units.push_back(c);
        }
    }
    return units;
}

// What open_pair found. The handles belong to the caller, who returns them through close_pair even
// after a failure: when only the transformation fails to open, the directory handle is still live.
// The error fields are copies taken before the error object is freed, and stay 0 or empty on
// success.
struct OpenResult {
    std::int32_t code = 0;
    lagetrans_directory *directory = nullptr;
    lagetrans_transformation *transformation = nullptr;
    std::int32_t error_code = 0;
    std::int32_t lagestatus = 0;
    std::string file;
    std::string text;
};

// Opens directory and, when it loads, the transformation; reads the error.
OpenResult open_pair(const std::string &directory, std::int32_t source, std::int32_t target,
                     std::int32_t height_mode) {
    OpenResult result;
    // The start value is not null, so the later check for null after a successful open shows that
    // the call wrote its error output itself instead of leaving it as it was.
    lagetrans_error *error = reinterpret_cast<lagetrans_error *>(1);  // must be reset
    result.code = lagetrans_directory_open(directory.c_str(), &result.directory, &error);
    if (result.code == 0) {
        EXPECT_EQ(error, nullptr);
        // The options live only for this one open. They are closed before the caller uses the
        // transformation, so every test that works with a pair from here also shows that a
        // transformation does not need its options any longer.
        lagetrans_options *options = nullptr;
        EXPECT_EQ(lagetrans_options_open(&options), 0);
        EXPECT_EQ(lagetrans_options_set_height_mode(options, height_mode), 0);
        result.code = lagetrans_transformation_open(result.directory, source, target, options,
                                                    &result.transformation, &error);
        EXPECT_EQ(lagetrans_options_close(options), 0);
    }
    // The code is that of whichever open failed last, the directory or the transformation, and the
    // same error variable served both, so one block reads either failure.
    if (result.code != 0) {
        EXPECT_NE(error, nullptr);
        EXPECT_EQ(lagetrans_error_code(error, &result.error_code), 0);
        EXPECT_EQ(lagetrans_error_lagestatus(error, &result.lagestatus), 0);
        result.file = utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
            return lagetrans_error_file(error, t, s, n);
        });
        result.text = utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
            return lagetrans_error_text(error, t, s, n);
        });
        // Both encodings of the same error text are read and compared unit by unit, so a
        // difference in conversion shows up in each failure case without a test of its own.
        EXPECT_EQ(utf16_text([&](lagetrans_char *t, std::int32_t s, std::int32_t *n) {
                      return lagetrans_error_text_utf16(error, t, s, n);
                  }),
                  units_of(result.text));
        EXPECT_EQ(lagetrans_error_free(error), 0);
        // A second free of the same error must be answered with a code, so the interface has to
        // recognise a handle that it has already released.
        EXPECT_EQ(lagetrans_error_free(error), LAGETRANS_ERROR_INVALID_HANDLE);
    } else {
        EXPECT_EQ(error, nullptr);
    }
    return result;
}

// Releases what open_pair opened. Null handles are skipped because closing a null transformation
// or directory is an error of its own and would fail the expectation. Each handle must be passed
// once only, since a second close is refused.
void close_pair(const OpenResult &opened) {
    if (opened.transformation != nullptr) {
        EXPECT_EQ(lagetrans_transformation_close(opened.transformation), 0);
    }
    if (opened.directory != nullptr) {
        EXPECT_EQ(lagetrans_directory_close(opened.directory), 0);
    }
}

// Flattens the points to three doubles each, the input layout of lagetrans_transform_points: the
// values of point i start at 3 * i, while its results start at 4 * i in the output.
std::vector<double> interleaved(const std::vector<Point> &points) {
    std::vector<double> in;
    for (const Point &p : points) in.insert(in.end(), p.begin(), p.end());
    return in;
}

// The three transform calls of the C interface against the C++ interface,
// point by point, to the last bit.
void compare_calls(const lagetrans_transformation *c, const lagetrans::Transformation &cpp,
                   const std::vector<Point> &points, int *failures) {
    // The batch and array calls run first over all points, then the loop asks the C++
    // transformation for each point and holds all three results against it. The ASSERTs leave only
    // this function, so callers have to look at HasFatalFailure themselves to stop.
    const std::size_t n = points.size();
    const std::vector<double> in = interleaved(points);
    std::vector<double> batch(4 * n);
    std::vector<std::int32_t> batch_codes(n);
    ASSERT_EQ(lagetrans_transform_points(c, static_cast<std::int64_t>(n), in.data(), batch.data(),
                                         batch_codes.data(), 3),
              0);
    // The second layout: one array for each input and output value instead of interleaved points.
    // ox, oy, oh and oH together hold what the batch call writes as four neighbouring doubles.
    std::vector<double> x(n), y(n), h(n), ox(n), oy(n), oh(n), oH(n);
    std::vector<std::int32_t> array_codes(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = points[i][0], y[i] = points[i][1], h[i] = points[i][2];
    ASSERT_EQ(lagetrans_transform_arrays(c, static_cast<std::int64_t>(n), x.data(), y.data(),
                                         h.data(), ox.data(), oy.data(), oh.data(), oH.data(),
                                         array_codes.data(), 2),
              0);
    // Codes are compared before values, and the values also for points whose code is not 0, so
    // what the calls write for a failed point is part of the agreement. The comparison is by bits
    // because == would reject two equal NaNs and accept 0.0 for -0.0.
    for (std::size_t i = 0; i < n; ++i) {
        double expected[4], out[4];
        const std::int32_t code = cpp.transform(points[i][0], points[i][1], points[i][2], expected);
        ASSERT_EQ(lagetrans_transform_point(c, points[i][0], points[i][1], points[i][2], out), code)
            << "point " << i;
        ASSERT_TRUE(prepared_test::same_bits(out, expected, 4)) << "point " << i;
        ASSERT_EQ(batch_codes[i], code) << "batch, point " << i;
        ASSERT_TRUE(prepared_test::same_bits(&batch[4 * i], expected, 4)) << "batch, point " << i;
        // Collects element i of the four output arrays in the order of the interleaved result, so
        // that the same comparison serves all three calls.
        const double arrays[4] = {ox[i], oy[i], oh[i], oH[i]};
        ASSERT_EQ(array_codes[i], code) << "arrays, point " << i;
        ASSERT_TRUE(prepared_test::same_bits(arrays, expected, 4)) << "arrays, point " << i;
        std::int32_t fit = -1;
        ASSERT_EQ(lagetrans_check_source(c, points[i][0], points[i][1], points[i][2], &fit), 0);
        ASSERT_EQ(fit, static_cast<std::int32_t>(cpp.check_source(points[i][0], points[i][1],
                                                                  points[i][2])));
        // Adds up the points with a code other than 0 over all calls of this function that share
        // the counter. The tests that expect it to be above 0 thereby make sure that failing
        // points were compared too, and not just smooth ones.
        if (code != 0) ++*failures;
    }
}

// Over the example systems without their datum grids (trans_dll's bits)
// and as shipped, with BeTA2007 between DHDN and ETRS89.
TEST(PreparedC, EveryPairOfTheExampleSystemsAsTheCppInterface) {
    for (const std::string &directory :
           {prepared_test::example_directory(), prepared_test::shipped_directory()}) {
        SCOPED_TRACE(directory);
        const lagetrans::Directory loaded(directory);
        int failures = 0;
        for (const lagetrans::System &source : loaded.systems()) {
            // The points depend on the source alone, so they are made once here and reused for all
            // targets and both height modes.
            const std::vector<Point> points =
                prepared_test::points_in(directory, kSeedSystem, source.lagestatus, 40);
            for (const lagetrans::System &target : loaded.systems()) {
                for (const std::int32_t mode : {LAGETRANS_HEIGHT_ELLIPSOIDAL, LAGETRANS_HEIGHT_NORMAL}) {
                    SCOPED_TRACE(std::to_string(source.lagestatus) + " to " +
                                 std::to_string(target.lagestatus) + " mode " + std::to_string(mode));
                    const lagetrans::Transformation cpp(loaded, source.lagestatus, target.lagestatus,
                                                        mode == LAGETRANS_HEIGHT_NORMAL
                                                            ? lagetrans::HeightMode::normal
                                                            : lagetrans::HeightMode::ellipsoidal);
                    // Opens the directory anew for each pair and mode. With the 14 example systems
                    // that makes 14 * 14 * 2 = 392 loads through the C interface, while the C++
                    // side keeps using the one directory loaded above.
                    const OpenResult c =
                        open_pair(directory, source.lagestatus, target.lagestatus, mode);
                    ASSERT_EQ(c.code, 0) << c.text;
                    std::int32_t height_mode = -1, source_flag = 1, target_flag = 1, from_model_h = -1,
                                 from_model_H = -1;
                    // The C interface has no bool here, so the two height dependences come back as
                    // 0 or 1 and are compared with the C++ flags turned into the same numbers.
                    // They start at -1, which neither answer can be, so an output that was not
                    // written is noticed.
                    ASSERT_EQ(lagetrans_transformation_heights(c.transformation, &height_mode,
                                                               &source_flag, &target_flag,
                                                               &from_model_h, &from_model_H),
                              0);
                    EXPECT_EQ(height_mode, mode);
                    EXPECT_EQ(source_flag, cpp.source_height_flag());
                    EXPECT_EQ(target_flag, cpp.target_height_flag());
                    EXPECT_EQ(from_model_h, cpp.height_dependence().ellipsoidal_height ? 1 : 0);
                    EXPECT_EQ(from_model_H, cpp.height_dependence().normal_height ? 1 : 0);
                    compare_calls(c.transformation, cpp, points, &failures);
                    close_pair(c);
                    // A fatal failure inside compare_calls does not end this test by itself. The
                    // check stands after close_pair so that the handles of the pair are released
                    // before the test gives up, and it keeps one mismatch from being reported
                    // again for each remaining pair.
                    if (HasFatalFailure()) return;
                }
            }
        }
        EXPECT_GT(failures, 0);  // the hostile points of points_in
    }
}

// The fast evaluation through the options: every pair as the C++
// interface's fast evaluation, to the last bit.
TEST(PreparedC, FastEvaluationAsTheCppInterface) {
    const std::string directory = prepared_test::shipped_directory();
    const lagetrans::Directory loaded(directory);
    // Unlike the test above, one C directory handle serves all pairs here, so many transformations
    // are opened from it one after another, each closed before the next.
    lagetrans_directory *c_directory = nullptr;
    ASSERT_EQ(lagetrans_directory_open(directory.c_str(), &c_directory, nullptr), 0);
    int failures = 0;
    for (const lagetrans::System &source : loaded.systems()) {
        const std::vector<Point> points =
            prepared_test::points_in(directory, kSeedSystem, source.lagestatus, 30);
        for (const lagetrans::System &target : loaded.systems()) {
            SCOPED_TRACE(std::to_string(source.lagestatus) + " to " +
                         std::to_string(target.lagestatus));
            // Both sides need the same two settings, normal heights and fast evaluation. If one
            // side kept its default evaluation, the comparison to the last bit would set two
            // different calculations against each other.
            lagetrans::TransformationOptions fast;
            fast.heights = lagetrans::HeightMode::normal;
            fast.evaluation = lagetrans::Evaluation::fast;
            const lagetrans::Transformation cpp(loaded, source.lagestatus, target.lagestatus, fast);
            lagetrans_options *options = nullptr;
            ASSERT_EQ(lagetrans_options_open(&options), 0);
            EXPECT_EQ(lagetrans_options_set_height_mode(options, LAGETRANS_HEIGHT_NORMAL), 0);
            EXPECT_EQ(lagetrans_options_set_evaluation(options, LAGETRANS_EVALUATION_FAST), 0);
            lagetrans_transformation *t = nullptr;
            ASSERT_EQ(lagetrans_transformation_open(c_directory, source.lagestatus,
                                                    target.lagestatus, options, &t, nullptr),
                      0);
            EXPECT_EQ(lagetrans_options_close(options), 0);
            std::int32_t evaluation = -1;
            // Read back from the transformation after its options are closed: without this check,
            // an evaluation setting that had no effect would be visible only if some result
            // happened to differ.
            EXPECT_EQ(lagetrans_transformation_evaluation(t, &evaluation), 0);
            EXPECT_EQ(evaluation, LAGETRANS_EVALUATION_FAST);
            compare_calls(t, cpp, points, &failures);
            EXPECT_EQ(lagetrans_transformation_close(t), 0);
            if (HasFatalFailure()) return;
        }
    }
    lagetrans_options *options = nullptr;
    ASSERT_EQ(lagetrans_options_open(&options), 0);
    // The setter itself must refuse a number that names no evaluation, so that it does not surface
    // only when a transformation is opened with these options.
    EXPECT_EQ(lagetrans_options_set_evaluation(options, 2), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_options_close(options), 0);
    lagetrans_transformation *t = nullptr;
    // Null options are allowed and stand for the defaults, here the reference evaluation. That
    // differs from a closed or mistyped options handle, which makes the open fail.
    ASSERT_EQ(lagetrans_transformation_open(c_directory, 103, 432, nullptr, &t, nullptr), 0);
    std::int32_t evaluation = -1;
    EXPECT_EQ(lagetrans_transformation_evaluation(t, &evaluation), 0);
    EXPECT_EQ(evaluation, LAGETRANS_EVALUATION_REFERENCE);
    // The handle is live here, so the null output is what is refused. After the close below, the
    // same call with a proper output gives the code for the handle instead.
    EXPECT_EQ(lagetrans_transformation_evaluation(t, nullptr), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_transformation_close(t), 0);
    EXPECT_EQ(lagetrans_transformation_evaluation(t, &evaluation), LAGETRANS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(lagetrans_directory_close(c_directory), 0);
}

// Load failures: the C++ interface's Error, field by field.
TEST(PreparedC, LoadFailuresCarryTheCodeFileAndGermanText) {
    // One way to make loading fail: damage changes a fresh copy of the example directory, or does
    // nothing when the system numbers alone are the cause, and source and target are then opened
    // from that copy.
    struct Case {
        const char *name;
        std::function<void(const fixtures::TempDir &)> damage;
        std::int32_t source, target;
    };
    const Case cases[] = {
        {"no catalogue", [](const fixtures::TempDir &d) { std::filesystem::remove(d.file("DEFAULT")); },
         103, 432},
        {"unknown source", [](const fixtures::TempDir &) {}, 999, 432},
        {"unknown target", [](const fixtures::TempDir &) {}, 103, 998},
        {"missing definition file",
         [](const fixtures::TempDir &d) { std::filesystem::remove(d.file("etrs89_utm32.tra")); },
         103, 432},
        {"broken definition line",
         [](const fixtures::TempDir &d) {
             // Takes out a word and one opening quote, which leaves the rest of the file as it
             // was. Should either text no longer occur in the file, find returns npos and replace
             // throws std::out_of_range, so the case stops with an error instead of running on an
             // intact file.
             std::string text = fixtures::read_file(d.file("dhdn_gk3.tra"));
             text.replace(text.find("Bessel"), 6, "");
             text.replace(text.find("\"Gauss"), 1, "");
             d.write("dhdn_gk3.tra", text);
         },
         103, 432},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        fixtures::copy_directory(prepared_test::example_directory(), dir.path());
        // The damage has to be done before either interface loads the copy, since both must meet
        // the same files for their errors to be comparable.
        c.damage(dir);
        std::int32_t code = 0;
        std::string file, text;
        std::int32_t lagestatus = 0;
        // The try spans both the directory and the transformation, as open_pair does on the C
        // side. A case therefore need not say which of the two steps fails; it is enough that both
        // interfaces end with the same error.
        try {
            const lagetrans::Directory loaded(dir.path());
            const lagetrans::Transformation transformation(loaded, c.source, c.target);
        } catch (const lagetrans::Error &e) {
            code = e.code(), file = e.file(), text = e.text(), lagestatus = e.lagestatus();
        }
        // If nothing was thrown, code is still 0. Without this stop a case whose damage had no
        // effect would compare two successes and pass.
        ASSERT_NE(code, 0);
        const OpenResult opened = open_pair(dir.path(), c.source, c.target, 0);
        EXPECT_EQ(opened.code, code);
        EXPECT_EQ(opened.error_code, code);
        EXPECT_EQ(opened.file, file);
        EXPECT_EQ(opened.text, text);
        EXPECT_EQ(opened.lagestatus, lagestatus);
        EXPECT_FALSE(text.empty());
        // Needed although the open failed: for an unknown system the directory itself loads, and
        // only the transformation is refused, so a directory handle is left to close.
        close_pair(opened);
    }
}

// Failures of the interface itself: each with its code, an error object
// where the call has one, and its German text from lagetrans_message.
TEST(PreparedC, RefusedArgumentsOfTheOpenCalls) {
    lagetrans_directory *directory = nullptr;
    lagetrans_error *error = nullptr;
    // A path of 100 characters is refused as an argument. That is a different answer from the one
    // for a short path that does not exist, which gets the load code 1 further down.
    const std::string too_long(100, 'a');
    // The cast gives both list elements the type const char *. A bare nullptr has a type of its
    // own, and the braced list of the loop could not be deduced from two types.
    for (const char *path : {too_long.c_str(), static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(lagetrans_directory_open(path, &directory, &error),
                  LAGETRANS_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(directory, nullptr);
        std::int32_t code = 0;
        EXPECT_EQ(lagetrans_error_code(error, &code), 0);
        EXPECT_EQ(code, LAGETRANS_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(lagetrans_error_free(error), 0);
    }
    // A unit whose low byte is 0 would end the text for the exports.
    const lagetrans_char cut[] = {'d', 0x100, 'x', 0};
    EXPECT_EQ(lagetrans_directory_open_utf16(cut, &directory, &error),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_error_free(error), 0);
    // Without an error output the code alone.
    EXPECT_EQ(lagetrans_directory_open("/nonexistent", &directory, nullptr), 1);
    // With nowhere to put the directory handle the call still reports through the error output,
    // and that error object has to be freed like one from a failed load.
    EXPECT_EQ(lagetrans_directory_open("/nonexistent", nullptr, &error),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_error_free(error), 0);

    // The same directory through UTF-16, with the low bytes the exports read.
    const std::string path = prepared_test::example_directory();
    // Copying each byte into one unit gives the right UTF-16 only while the path is plain ASCII.
    // The terminator is not part of the string's range and has to be appended.
    std::vector<lagetrans_char> wide(path.begin(), path.end());
    wide.push_back(0);
    // A unit beyond Latin-1 whose low byte is that of another letter (U+0173
    // and "s") would name another directory: refused, as a grid path is.
    std::vector<lagetrans_char> other = wide;
    // The last element is the terminator, so size() - 2 is the last letter of the path. Adding
    // 0x100 leaves its low byte alone: cut to low bytes, the changed path would equal the real one
    // and the open would succeed.
    other[other.size() - 2] = static_cast<lagetrans_char>(0x100 + other[other.size() - 2]);
    EXPECT_EQ(lagetrans_directory_open_utf16(other.data(), &directory, &error),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(directory, nullptr);
    EXPECT_EQ(lagetrans_error_free(error), 0);
    lagetrans_options *grid_options = nullptr;
    ASSERT_EQ(lagetrans_options_open(&grid_options), 0);
    // The same spelling is tried on the options. The grid path must be refused when it is added,
    // before any transformation is opened with it.
    EXPECT_EQ(lagetrans_options_add_grid_utf16(grid_options, other.data()),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_options_close(grid_options), 0);

    ASSERT_EQ(lagetrans_directory_open_utf16(wide.data(), &directory, &error), 0);
    std::int32_t count = 0;
    EXPECT_EQ(lagetrans_directory_system_count(directory, &count), 0);
    EXPECT_EQ(count, 14);

    lagetrans_transformation *transformation = nullptr;
    // Directory and systems are valid here, so the missing place for the transformation handle is
    // the one reason for the refusal.
    EXPECT_EQ(lagetrans_transformation_open(directory, 103, 432, nullptr, nullptr, &error),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_error_free(error), 0);
    lagetrans_options *options = nullptr;
    ASSERT_EQ(lagetrans_options_open(&options), 0);
    // A refused setting must not spoil the options object: the same options are used a few steps
    // later for an open that has to succeed.
    EXPECT_EQ(lagetrans_options_set_height_mode(options, 2), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_options_open(nullptr), LAGETRANS_ERROR_INVALID_ARGUMENT);
    // A transformation keeps its directory: closing it first is fine.
    ASSERT_EQ(lagetrans_transformation_open(directory, 103, 432, options, &transformation, &error), 0);
    EXPECT_EQ(lagetrans_options_close(options), 0);
    EXPECT_EQ(lagetrans_directory_close(directory), 0);
    double out[4];
    // By now both the options and the directory are closed, so this call succeeds only if the
    // transformation holds everything it needs on its own.
    EXPECT_EQ(lagetrans_transform_point(transformation, 5650000.25, 3500000.5, 100.0, out), 0);
    EXPECT_EQ(lagetrans_transformation_close(transformation), 0);

    // Walks the interface's own codes as a range of numbers, which works because they ascend from
    // LAGETRANS_ERROR_GRID to LAGETRANS_ERROR_NULL_HANDLE. A new code outside these two ends would
    // not be covered until the bounds are moved. The file name and the size output are both null,
    // which the message call accepts.
    for (std::int32_t code = LAGETRANS_ERROR_GRID; code <= LAGETRANS_ERROR_NULL_HANDLE; ++code) {
        char text[LAGETRANS_TEXT_SIZE];
        EXPECT_EQ(lagetrans_message(code, nullptr, text, sizeof text, nullptr), 0);
        EXPECT_GT(std::strlen(text), 10u) << code;
    }
}

// Every call that takes a handle, with a null, a closed, a mistyped and a
// forged one: an error code, never a read through the handle.
TEST(PreparedC, NullClosedMistypedAndForgedHandles) {
    // This directory stays open through the whole test. It serves as the live handle of another
    // kind, and as the valid directory when bad options are tried.
    lagetrans_directory *directory = nullptr;
    ASSERT_EQ(lagetrans_directory_open(prepared_test::example_directory().c_str(), &directory,
                                       nullptr),
              0);
    lagetrans_transformation *closed = nullptr;
    ASSERT_EQ(lagetrans_transformation_open(directory, 103, 432, nullptr, &closed, nullptr), 0);
    ASSERT_EQ(lagetrans_transformation_close(closed), 0);
    lagetrans_options *closed_options = nullptr;
    ASSERT_EQ(lagetrans_options_open(&closed_options), 0);
    ASSERT_EQ(lagetrans_options_close(closed_options), 0);
    lagetrans_error *closed_error = nullptr;
    lagetrans_directory *never = nullptr;
    // An error handle is obtained by making an open fail on purpose. The directory output must
    // stay null, since there is nothing to close afterwards.
    ASSERT_EQ(lagetrans_directory_open("/nonexistent", &never, &closed_error), 1);
    EXPECT_EQ(never, nullptr);
    ASSERT_EQ(lagetrans_error_free(closed_error), 0);
    lagetrans_directory *closed_directory = nullptr;
    ASSERT_EQ(lagetrans_directory_open(prepared_test::example_directory().c_str(),
                                       &closed_directory, nullptr),
              0);
    ASSERT_EQ(lagetrans_directory_close(closed_directory), 0);

    // Handles of every state for each kind: null, closed, another kind, forged.
    struct Bad {
        // One row of handles for the four kinds. They are kept as const void * so that a row can
        // hold a handle of the wrong kind; the loop casts each to the type its calls expect, as a
        // careless C caller would.
        const char *name;
        std::int32_t expected;
        const void *transformation, *directory, *options, *error;
    };
    // An address made up here that no call returned. If a call read through it before checking the
    // handle, the test would most likely crash instead of reporting a wrong code.
    const void *forged = reinterpret_cast<const void *>(std::uintptr_t{0x7fff12345678});
    // Null has a code of its own, and the other three states share one. In the row of another kind
    // the live directory stands in for the transformation, the options and the error, while the
    // closed transformation stands in for the directory.
    const Bad bads[] = {
        {"null", LAGETRANS_ERROR_NULL_HANDLE, nullptr, nullptr, nullptr, nullptr},
        {"closed", LAGETRANS_ERROR_INVALID_HANDLE, closed, closed_directory, closed_options,
         closed_error},
        {"another kind", LAGETRANS_ERROR_INVALID_HANDLE, directory, closed, directory, directory},
        {"forged", LAGETRANS_ERROR_INVALID_HANDLE, forged, forged, forged, forged},
    };
    for (const Bad &bad : bads) {
        SCOPED_TRACE(bad.name);
        const auto *t = static_cast<const lagetrans_transformation *>(bad.transformation);
        const auto *d = static_cast<const lagetrans_directory *>(bad.directory);
        auto *o = static_cast<lagetrans_options *>(const_cast<void *>(bad.options));
        const auto *e = static_cast<const lagetrans_error *>(bad.error);
        // Known start values for all outputs. They are compared again after the calls, to show
        // that a refused call leaves its outputs alone.
        double point[4] = {1, 2, 3, 4};
        double in[3] = {5650000.0, 3500000.0, 100.0};
        std::int32_t value = 0;
        char text[8] = "x";
        lagetrans_char wide[8] = {'x', 0};
        lagetrans_transformation *opened = nullptr;
        // Apart from the handle the arguments are acceptable, so the handle has to be what each
        // call refuses. The results are stored in call order and a failure is reported by index: 0
        // is lagetrans_transform_point, 10 is lagetrans_directory_system_count. A call inserted in
        // the middle shifts the numbers after it.
        const std::int32_t calls[] = {
            lagetrans_transform_point(t, 1, 2, 3, point),
            lagetrans_transform_points(t, 1, in, point, &value, 1),
            lagetrans_transform_arrays(t, 1, in, in + 1, in + 2, point, point + 1, point + 2,
                                       point + 3, &value, 1),
            lagetrans_check_source(t, 1, 2, 3, &value),
            lagetrans_transformation_system(t, 0, &value, &value, &value, &value, &value),
            lagetrans_transformation_system_text(t, 0, 0, text, sizeof text, &value),
            lagetrans_transformation_system_text_utf16(t, 0, 0, wide, 8, &value),
            lagetrans_transformation_heights(t, &value, &value, &value, &value, &value),
            lagetrans_transformation_message(t, 1108, text, sizeof text, &value),
            lagetrans_transformation_message_utf16(t, 1108, wide, 8, &value),
            lagetrans_directory_system_count(d, &value),
            lagetrans_directory_system(d, 0, &value, &value, &value, &value, &value),
            lagetrans_directory_system_text(d, 0, 0, text, sizeof text, &value),
            lagetrans_directory_system_text_utf16(d, 0, 0, wide, 8, &value),
            lagetrans_directory_crs(d, 103, &value, text, sizeof text, &value),
            lagetrans_directory_crs_utf16(d, 103, &value, wide, 8, &value),
            lagetrans_transformation_open(d, 103, 432, nullptr, &opened, nullptr),
            lagetrans_options_set_height_mode(o, 0),
            lagetrans_options_set_evaluation(o, 0),
            lagetrans_options_set_grids(o, 0),
            lagetrans_options_add_grid(o, "grid.gsb"),
            lagetrans_options_add_grid_utf16(o, wide),
            lagetrans_options_set_grid_fallback(o, 0),
            lagetrans_transformation_evaluation(t, &value),
            lagetrans_transformation_datum_step(t, &value, &value),
            lagetrans_transformation_datum_step_text(t, text, sizeof text, &value),
            lagetrans_transformation_datum_step_text_utf16(t, wide, 8, &value),
            lagetrans_error_code(e, &value),
            lagetrans_error_lagestatus(e, &value),
            lagetrans_error_text(e, text, sizeof text, &value),
            lagetrans_error_text_utf16(e, wide, 8, &value),
            lagetrans_error_file(e, text, sizeof text, &value),
            lagetrans_error_file_utf16(e, wide, 8, &value),
        };
        for (std::size_t i = 0; i < sizeof calls / sizeof calls[0]; ++i) {
            EXPECT_EQ(calls[i], bad.expected) << "call " << i;
        }
        // Nothing was written.
        EXPECT_EQ(point[0], 1.0);
        // All calls share this one integer for their outputs, several of them for more than one
        // output at once, which is acceptable only because none of them may write.
        EXPECT_EQ(value, 0);
        EXPECT_STREQ(text, "x");
        EXPECT_EQ(wide[0], 'x');
        EXPECT_EQ(opened, nullptr);
        // An options handle of another kind fails the open.
        if (bad.options != nullptr) {
            // The null row is left out because null options mean the defaults and the open would
            // succeed. The directory is valid here, so the code comes from the options handle.
            EXPECT_EQ(lagetrans_transformation_open(directory, 103, 432,
                                                    static_cast<const lagetrans_options *>(bad.options),
                                                    &opened, nullptr),
                      bad.expected);
        }
        // Closing: null and bad handles alike are errors (error_free(NULL) is 0).
        EXPECT_EQ(lagetrans_transformation_close(const_cast<lagetrans_transformation *>(t)),
                  bad.expected);
        EXPECT_EQ(lagetrans_directory_close(const_cast<lagetrans_directory *>(d)), bad.expected);
        EXPECT_EQ(lagetrans_options_close(o), bad.expected);
        EXPECT_EQ(lagetrans_error_free(const_cast<lagetrans_error *>(e)),
                  e == nullptr ? 0 : bad.expected);
    }
    // In the row of another kind this same handle was passed to the close calls of transformations
    // and options and to the free call of errors. That closing it now still gives 0 shows that
    // none of them released it.
    EXPECT_EQ(lagetrans_directory_close(directory), 0);
    EXPECT_EQ(lagetrans_directory_close(directory), LAGETRANS_ERROR_INVALID_HANDLE);
}

// Each refused call differs from a usable one in a single respect where possible, and the outputs
// carry marks, so that both the code and the absence of writing can be checked. The accepted edge
// cases, no points and null arrays, follow after them.
TEST(PreparedC, RefusedArgumentsOfTheTransformCalls) {
    const OpenResult c = open_pair(prepared_test::example_directory(), 103, 432, 1);
    ASSERT_EQ(c.code, 0);
    const lagetrans_transformation *t = c.transformation;
    std::vector<double> in = {5650000.25, 3500000.5, 100.0, 5650000.25, 3500000.5, 100.0};
    // The marks 7.0 and 5 must survive all the refusals below. Two points need 2 * 4 = 8 result
    // values.
    std::vector<double> out(8, 7.0);
    std::int32_t codes[2] = {5, 5};
    EXPECT_EQ(lagetrans_transform_point(t, 1, 2, 3, nullptr), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_transform_points(t, -1, in.data(), out.data(), codes, 1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    // Three or four doubles for each of INT64_MAX points exceed what 64 bits can count, so the
    // number has to be refused before sizes are computed from it or the two-point buffers are
    // touched.
    EXPECT_EQ(lagetrans_transform_points(t, INT64_MAX, in.data(), out.data(), codes, 1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    // A negative last argument is refused, while 0 is accepted in the calls further down.
    EXPECT_EQ(lagetrans_transform_points(t, 2, in.data(), out.data(), codes, -1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_transform_points(t, 2, nullptr, out.data(), codes, 1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_transform_points(t, 2, in.data(), nullptr, codes, 1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    // In place would overwrite points not yet read.
    std::vector<double> shared(8, 0.0);
    // The results of the first point would go to elements 1 to 4, but elements 3 to 5 are the
    // input of the second point, so 3 and 4 would be lost before they are read.
    EXPECT_EQ(lagetrans_transform_points(t, 2, shared.data(), shared.data() + 1, codes, 1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_transform_arrays(t, 2, nullptr, in.data(), nullptr, out.data(), nullptr,
                                         nullptr, nullptr, codes, 1),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(codes[0], 5);
    // Nothing to do is no failure, with or without arrays.
    EXPECT_EQ(lagetrans_transform_points(t, 0, nullptr, nullptr, nullptr, 0), 0);
    // With no points the array pointers are not needed, so the null x that was refused above for
    // two points is accepted here.
    EXPECT_EQ(lagetrans_transform_arrays(t, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, 0),
              0);
    // Without heights (0) and codes, x only; the arrays in place.
    std::vector<double> x = {5650000.25}, y = {3500000.5};
    double expected[4];
    // Has to run before the array call, which overwrites x and y with its results. The height 0.0
    // is what the array call must assume for its null heights.
    ASSERT_EQ(lagetrans_transform_point(t, x[0], y[0], 0.0, expected), 0);
    // Here the outputs are the inputs themselves, which is accepted: element i of a result lands
    // on element i of its own input, unlike the shifted overlap above, which reaches into the next
    // point. Null stands for the heights and codes that are not wanted.
    EXPECT_EQ(lagetrans_transform_arrays(t, 1, x.data(), y.data(), nullptr, x.data(), y.data(),
                                         nullptr, nullptr, nullptr, 0),
              0);
    EXPECT_TRUE(prepared_test::same_bits(x.data(), &expected[0], 1));
    EXPECT_TRUE(prepared_test::same_bits(y.data(), &expected[1], 1));
    std::int32_t fit = 0;
    // In Gauss-Krüger coordinates the first digit of the easting is the zone. 4500000 belongs to
    // zone 4, while system 103 takes zone 3 eastings such as 3500000.5, so the zone is what does
    // not fit.
    EXPECT_EQ(lagetrans_check_source(t, 5650000.0, 4500000.0, 0.0, &fit), 0);
    EXPECT_EQ(fit, LAGETRANS_FIT_WRONG_ZONE);
    EXPECT_EQ(lagetrans_check_source(t, 1, 2, 3, nullptr), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(utf8_text([&](char *s, std::int32_t n, std::int32_t *k) {
                  return lagetrans_source_fit_text(fit, s, n, k);
              }),
              lagetrans::describe(lagetrans::SourceFit::wrong_zone));
    // A null buffer of size 0 is otherwise a legitimate question for the size, so it is the
    // unknown fit value 7 that is refused.
    EXPECT_EQ(lagetrans_source_fit_text(7, nullptr, 0, nullptr), LAGETRANS_ERROR_INVALID_ARGUMENT);
    // The null outputs are not the cause, as a caller may leave out those it does not want; 2 is
    // neither the source nor the target role.
    EXPECT_EQ(lagetrans_transformation_system(t, 2, nullptr, nullptr, nullptr, nullptr, nullptr),
              LAGETRANS_ERROR_INVALID_ARGUMENT);
    close_pair(c);
}

// What a directory and a transformation tell, in both encodings.
TEST(PreparedC, SystemsCrsAndMessagesAsTheCppInterface) {
    const std::string path = prepared_test::example_directory();
    const lagetrans::Directory loaded(path);
    const OpenResult c = open_pair(path, 103, 432, 0);
    ASSERT_EQ(c.code, 0);
    std::int32_t count = 0;
    ASSERT_EQ(lagetrans_directory_system_count(c.directory, &count), 0);
    // A fatal check, because the loop below uses count as an index into the C++ list, and a larger
    // number would read past its end.
    ASSERT_EQ(count, static_cast<std::int32_t>(loaded.systems().size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const lagetrans::System &expected = loaded.systems()[static_cast<std::size_t>(i)];
        std::int32_t lagestatus, entry_code, code, zone, kind;
        ASSERT_EQ(lagetrans_directory_system(c.directory, i, &lagestatus, &entry_code, &code, &zone,
                                             &kind),
                  0);
        EXPECT_EQ(kind, static_cast<std::int32_t>(expected.kind));
        EXPECT_EQ(lagestatus, expected.lagestatus);
        EXPECT_EQ(entry_code, expected.entry_code);
        EXPECT_EQ(code, expected.code);
        EXPECT_EQ(zone, expected.zone_number);
        // The position in this array is the field number passed to the C calls, so the order must
        // follow the field constants, starting with the name. A field added to the interface needs
        // an entry here and a higher loop bound.
        const std::string fields[] = {expected.name, expected.ellipsoid, expected.type,
                                      expected.file_name, expected.path};
        for (std::int32_t f = 0; f < 5; ++f) {
            EXPECT_EQ(utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
                          return lagetrans_directory_system_text(c.directory, i, f, t, s, n);
                      }),
                      fields[f]);
            EXPECT_EQ(utf16_text([&](lagetrans_char *t, std::int32_t s, std::int32_t *n) {
                          return lagetrans_directory_system_text_utf16(c.directory, i, f, t, s, n);
                      }),
                      units_of(fields[f]));
        }
        // The number and the text answer together. A system without an entry is no failure: the
        // call still returns 0, found is 0 and the text is empty with a needed size of 1, which
        // utf8_text checks.
        std::int32_t found = -1;
        const std::string crs = utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
            return lagetrans_directory_crs(c.directory, expected.lagestatus, &found, t, s, n);
        });
        EXPECT_EQ(found, loaded.crs(expected.lagestatus) ? 1 : 0);
        EXPECT_EQ(crs, loaded.crs(expected.lagestatus).value_or(""));
    }
    // The valid indices run from 0 to count - 1, so count is the first one outside. A bad index
    // has a code of its own, different from the one for a bad field number, which is tried with
    // index 0 below.
    EXPECT_EQ(lagetrans_directory_system(c.directory, count, nullptr, nullptr, nullptr, nullptr,
                                         nullptr),
              LAGETRANS_ERROR_INDEX);
    EXPECT_EQ(lagetrans_directory_system_text(c.directory, -1, 0, nullptr, 0, nullptr),
              LAGETRANS_ERROR_INDEX);
    EXPECT_EQ(lagetrans_directory_system_text(c.directory, 0, 5, nullptr, 0, nullptr),
              LAGETRANS_ERROR_INVALID_ARGUMENT);

    const lagetrans::Transformation cpp(loaded, 103, 432);
    std::int32_t lagestatus = 0, zone = 0;
    // Only the wanted outputs are given, and the null ones are skipped. Target and source are
    // asked separately, so exchanged roles would show as 103 instead of 432.
    ASSERT_EQ(lagetrans_transformation_system(c.transformation, LAGETRANS_ROLE_TARGET, &lagestatus,
                                              nullptr, nullptr, &zone, nullptr),
              0);
    EXPECT_EQ(lagestatus, 432);
    EXPECT_EQ(zone, cpp.target().zone_number);
    EXPECT_EQ(utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
                  return lagetrans_transformation_system_text(c.transformation, LAGETRANS_ROLE_SOURCE,
                                                              LAGETRANS_SYSTEM_FIELD_NAME, t, s, n);
              }),
              cpp.source().name);

    // Messages: the library's texts; a point's codes from 1000 on name the
    // height model.
    for (const std::int32_t code : {0, 1, 7, 93, 303, 1108, 1110, 4711}) {
        SCOPED_TRACE(code);
        const std::string file = "/some/dir/hoehe.ini";
        EXPECT_EQ(utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
                      return lagetrans_message(code, file.c_str(), t, s, n);
                  }),
                  lagetrans::message(code, file));
        const std::vector<lagetrans_char> wide_file(file.begin(), file.end() + 0);
        std::vector<lagetrans_char> terminated = wide_file;
        // The copied range ends with the last letter, and the call takes no length, so the 0 must
        // be added for it to find the end.
        terminated.push_back(0);
        EXPECT_EQ(utf16_text([&](lagetrans_char *t, std::int32_t s, std::int32_t *n) {
                      return lagetrans_message_utf16(code, terminated.data(), t, s, n);
                  }),
                  units_of(lagetrans::message(code, file)));
        // This call takes no file name; the transformation supplies it. For 1108 the text must
        // name the height model's path, for 303 it must be the text with an empty file name. The
        // limit is 1000, so 4711 also gets the path.
        EXPECT_EQ(utf8_text([&](char *t, std::int32_t s, std::int32_t *n) {
                      return lagetrans_transformation_message(c.transformation, code, t, s, n);
                  }),
                  lagetrans::message(code, code >= 1000 ? cpp.height_model_path() : ""));
    }
    close_pair(c);
}

// Texts cut to the buffer: at a character boundary, always terminated, with
// the size the whole text needs.
TEST(PreparedC, TextsCutToSmallBuffers) {
    char full[LAGETRANS_TEXT_SIZE];
    std::int32_t needed = 0;
    ASSERT_EQ(lagetrans_message(112, nullptr, full, sizeof full, &needed), 0);
    const std::string text = full;  // " beim Prüfen der Abbildungsart"
    // The position is counted in bytes, and so is the needed size: the umlaut counts twice there.
    const std::size_t umlaut = text.find("\xC3\xBC");
    ASSERT_NE(umlaut, std::string::npos);
    EXPECT_EQ(needed, static_cast<std::int32_t>(text.size() + 1));

    std::int32_t asked = 0;
    // This is how a caller asks for the size: null and 0 give the truncated code together with the
    // full size. Null with a size of 5 is a contradiction and is refused as an argument, as is a
    // negative size.
    EXPECT_EQ(lagetrans_message(112, nullptr, nullptr, 0, &asked), LAGETRANS_ERROR_TEXT_TRUNCATED);
    EXPECT_EQ(asked, needed);
    EXPECT_EQ(lagetrans_message(112, nullptr, nullptr, 5, &asked), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_message(112, nullptr, full, -1, &asked), LAGETRANS_ERROR_INVALID_ARGUMENT);
    // A buffer that ends inside the two bytes of the umlaut stops before it.
    char cut[64];
    // Filled with a visible byte, so that a write beyond the size given to the call can be told
    // from untouched memory.
    std::memset(cut, 'z', sizeof cut);
    // Room for the text before the umlaut, one more byte and the terminator. If the umlaut starts
    // at byte 8, the size is 10: nine bytes could hold text, but the umlaut needs bytes 8 and 9,
    // so the result must end after byte 7 and cut[10] must still be 'z'.
    const std::int32_t size = static_cast<std::int32_t>(umlaut + 2);
    EXPECT_EQ(lagetrans_message(112, nullptr, cut, size, nullptr), LAGETRANS_ERROR_TEXT_TRUNCATED);
    EXPECT_EQ(std::string(cut), text.substr(0, umlaut));
    EXPECT_EQ(cut[size], 'z');

    // UTF-16: a surrogate pair stays whole (a file name beyond Latin-1).
    const lagetrans_char file[] = {'a', 0xD83D, 0xDE00, 'b', 0};
    std::vector<lagetrans_char> whole(LAGETRANS_TEXT_SIZE);
    ASSERT_EQ(lagetrans_message_utf16(7, file, whole.data(), LAGETRANS_TEXT_SIZE, &needed), 0);
    // The position of the first half of the pair within the whole message, found by search because
    // the file name stands somewhere inside the text.
    std::size_t pair = 0;
    while (whole[pair] != 0xD83D) ++pair;
    // pair + 2 units leave room for the first half of the pair and the terminator, but not for the
    // second half. Both halves must therefore be dropped and the 0 must stand where the first one
    // would have been. The filler 0x7777 is not 0, so a terminator found there was written by the
    // call.
    std::vector<lagetrans_char> short_text(pair + 2, 0x7777);
    EXPECT_EQ(lagetrans_message_utf16(7, file, short_text.data(),
                                      static_cast<std::int32_t>(pair + 2), nullptr),
              LAGETRANS_ERROR_TEXT_TRUNCATED);
    EXPECT_EQ(short_text[pair], 0);
    EXPECT_TRUE(std::equal(short_text.begin(), short_text.begin() + static_cast<long>(pair),
                           whole.begin()));
}

// One transformation on many threads, through all three calls, while
// another thread closes its handle: every call that got in gives the serial
// result, every later one LAGETRANS_ERROR_INVALID_HANDLE (run under
// ThreadSanitizer by the sanitizer script; LAGETRANS_C_THREADS more threads).
TEST(PreparedC, OneTransformationOnManyThreadsAndClosedMeanwhile) {
    const std::string directory = prepared_test::example_directory();
    const OpenResult c = open_pair(directory, 910, 432, LAGETRANS_HEIGHT_NORMAL);
    ASSERT_EQ(c.code, 0);
    const std::vector<Point> points = prepared_test::points_in(directory, kSeedSystem, 910, 300);
    const std::size_t n = points.size();
    const std::vector<double> in = interleaved(points);
    // The reference results are computed on this thread before any other starts, and the threads
    // only read them afterwards, so they need no lock.
    std::vector<double> serial(4 * n);
    std::vector<std::int32_t> serial_codes(n);
    for (std::size_t i = 0; i < n; ++i) {
        serial_codes[i] = lagetrans_transform_point(c.transformation, in[3 * i], in[3 * i + 1],
                                                    in[3 * i + 2], &serial[4 * i]);
    }
    const char *more = std::getenv("LAGETRANS_C_THREADS");
    // At least two threads run whatever the variable says; text that is not a number becomes 0
    // through atoi and is raised to 2. The three kinds of call are spread by thread number, so it
    // takes three threads to run them all.
    const int threads = more != nullptr ? std::max(2, std::atoi(more)) : 6;
    // One counter for each thread, and each thread writes only its own element, so these need no
    // atomics. The shared rounds_done does, because all threads add to it while the main thread
    // reads it.
    std::vector<int> mismatches(static_cast<std::size_t>(threads), 0);
    std::vector<int> refused(static_cast<std::size_t>(threads), 0);
    std::atomic<int> rounds_done{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the thread runs. Everything
        // else is captured by reference, which requires that all threads are joined before those
        // variables go out of scope.
        pool.emplace_back([&, t] {
            for (int round = 0; round < 6; ++round) {
                std::vector<double> out(4 * n, 0.0);
                // Start values that differ from real results: a call that returned 0 without
                // writing a code would leave -99 behind and count as a mismatch.
                std::vector<std::int32_t> codes(n, -99);
                std::int32_t status = 0;
                // With six threads, 0 and 3 use the interleaved call, 1 and 4 go point by point,
                // and 2 and 5 use the separate arrays.
                if (t % 3 == 0) {
                    status = lagetrans_transform_points(c.transformation, static_cast<std::int64_t>(n),
                                                        in.data(), out.data(), codes.data(), 2);
                } else if (t % 3 == 1) {
                    // A point's own code is positive and must not stop the loop, while an error of
                    // the interface is negative and does. When the handle is closed halfway
                    // through, the round ends here as refused, although earlier points of it were
                    // computed.
                    for (std::size_t i = 0; i < n && status >= 0; ++i) {
                        status = codes[i] = lagetrans_transform_point(
                            c.transformation, in[3 * i], in[3 * i + 1], in[3 * i + 2], &out[4 * i]);
                    }
                    // status still holds the code of the last point. A positive one is a result,
                    // already kept in codes and compared there, so it must not be taken for a
                    // failed call.
                    if (status > 0) status = 0;
                } else {
                    std::vector<double> x(n), y(n), h(n), ox(n), oy(n), oh(n), oH(n);
                    for (std::size_t i = 0; i < n; ++i) x[i] = in[3 * i], y[i] = in[3 * i + 1], h[i] = in[3 * i + 2];
                    status = lagetrans_transform_arrays(c.transformation, static_cast<std::int64_t>(n),
                                                        x.data(), y.data(), h.data(), ox.data(),
                                                        oy.data(), oh.data(), oH.data(), codes.data(), 2);
                    // Brings the separate arrays into the interleaved order of the serial results,
                    // so that one comparison serves all three kinds of call.
                    for (std::size_t i = 0; i < n; ++i) {
                        out[4 * i] = ox[i], out[4 * i + 1] = oy[i], out[4 * i + 2] = oh[i], out[4 * i + 3] = oH[i];
                    }
                }
                // A refused round is a correct outcome and is kept apart from mismatches. How many
                // rounds are refused depends on timing, so the test does not demand a number.
                if (status == LAGETRANS_ERROR_INVALID_HANDLE) {
                    ++refused[static_cast<std::size_t>(t)];
                } else if (status != 0 || codes != serial_codes ||
                           !prepared_test::same_bits(out.data(), serial.data(), static_cast<int>(4 * n))) {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
                // Counted for refused and mismatched rounds as well; otherwise the main thread,
                // which waits for this number, could wait forever.
                ++rounds_done;
            }
        });
    }
    // Closed once some rounds have run, while others still run.
    while (rounds_done.load() < threads) std::this_thread::yield();
    // With six threads the wait ends after 6 of the 36 rounds, so calls are usually still in
    // progress. The close must nevertheless succeed, and the calls already inside must finish with
    // correct values.
    EXPECT_EQ(lagetrans_transformation_close(c.transformation), 0);
    // Joining comes before the counters are read: it makes the threads' last writes visible here
    // and ends their use of the captured variables.
    for (std::thread &thread : pool) thread.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << t;
    double out[4];
    EXPECT_EQ(lagetrans_transform_point(c.transformation, 52.0, 13.0, 0.0, out),
              LAGETRANS_ERROR_INVALID_HANDLE);
    // close_pair would close the transformation a second time and fail, so only the directory is
    // closed here.
    EXPECT_EQ(lagetrans_directory_close(c.directory), 0);
}

}  // namespace

namespace {

// The datum grids through the options: the directory's grids.txt, none, a
// list, the fallback, each against the C++ interface with the same options
// to the last bit; a grid that cannot be used is LAGETRANS_ERROR_GRID
// naming its file; the datum step as the C++ interface describes it.
TEST(PreparedC, DatumGridOptionsAsTheCppInterface) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    // A nested grid over part of Germany, from DHDN (900) to ETRS89 (910).
    dir.write("nested.gsb", fixtures::ntv2_file(fixtures::nested_test_grids(),
                                                fixtures::nested_test_shift, false));
    // Written before both directories are loaded, so that both interfaces find the same grid
    // assignment.
    dir.write("grids.txt", "nested.gsb 900 103 -> 910 432\n");
    const lagetrans::Directory loaded(dir.path());
    lagetrans_directory *directory = nullptr;
    ASSERT_EQ(lagetrans_directory_open(dir.path().c_str(), &directory, nullptr), 0);

    // Points inside the children, inside only the parent, outside all.
    const std::vector<Point> points = {
        {50.2, 8.2, 100.0}, {50.0, 10.0, 200.0}, {53.0, 12.0, 50.0}, {46.0, 4.0, 0.0}};
    // One choice of grids, as the C options express it. The list matters only for
    // LAGETRANS_GRIDS_LIST, and expected_grids is the number of grids that the opened
    // transformation must then report.
    struct Case {
        const char *name;
        std::int32_t grids;  // LAGETRANS_GRIDS_
        std::vector<std::string> list;
        bool fallback;
        std::size_t expected_grids;
    };
    const Case cases[] = {
        {"grids.txt", LAGETRANS_GRIDS_DIRECTORY, {}, false, 1},
        {"grids.txt with fallback", LAGETRANS_GRIDS_DIRECTORY, {}, true, 1},
        {"seven parameters", LAGETRANS_GRIDS_NONE, {}, false, 0},
        {"an empty list", LAGETRANS_GRIDS_LIST, {}, false, 0},
        {"a list", LAGETRANS_GRIDS_LIST, {dir.file("nested.gsb")}, false, 1},
    };
    // Summed over all cases and both height modes, since a single case need not produce either
    // outcome.
    int outside = 0, fallen_back = 0;
    for (const Case &c : cases) {
        for (const std::int32_t mode : {LAGETRANS_HEIGHT_ELLIPSOIDAL, LAGETRANS_HEIGHT_NORMAL}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            lagetrans::TransformationOptions cpp_options;
            cpp_options.heights =
                mode == LAGETRANS_HEIGHT_NORMAL ? lagetrans::HeightMode::normal
                                                : lagetrans::HeightMode::ellipsoidal;
            cpp_options.grid_fallback = c.fallback;
            // The C++ option has no separate value for "none": left unset it means the directory's
            // grids.txt, and set to an empty list it means no grid. The cases for seven parameters
            // and for an empty list therefore give the same C++ options, and both must report 0
            // grids.
            if (c.grids != LAGETRANS_GRIDS_DIRECTORY) cpp_options.grids = c.list;
            const lagetrans::Transformation cpp(loaded, 900, 910, cpp_options);

            lagetrans_options *options = nullptr;
            ASSERT_EQ(lagetrans_options_open(&options), 0);
            EXPECT_EQ(lagetrans_options_set_height_mode(options, mode), 0);
            EXPECT_EQ(lagetrans_options_set_grids(options, c.grids), 0);
            for (const std::string &grid : c.list) {
                EXPECT_EQ(lagetrans_options_add_grid(options, grid.c_str()), 0);
            }
            EXPECT_EQ(lagetrans_options_set_grid_fallback(options, c.fallback ? 1 : 0), 0);
            lagetrans_transformation *t = nullptr;
            ASSERT_EQ(lagetrans_transformation_open(directory, 900, 910, options, &t, nullptr), 0);
            EXPECT_EQ(lagetrans_options_close(options), 0);

            std::int32_t grid_count = -1, fallback = -1;
            // The number of grids is checked against the table as well as the C++ interface, so an
            // agreement in which both sides ignored the grids would still fail.
            ASSERT_EQ(lagetrans_transformation_datum_step(t, &grid_count, &fallback), 0);
            EXPECT_EQ(grid_count, static_cast<std::int32_t>(c.expected_grids));
            EXPECT_EQ(grid_count, static_cast<std::int32_t>(cpp.datum_step().grids.size()));
            EXPECT_EQ(fallback, c.fallback ? 1 : 0);
            EXPECT_EQ(utf8_text([&](char *text, std::int32_t s, std::int32_t *n) {
                          return lagetrans_transformation_datum_step_text(t, text, s, n);
                      }),
                      lagetrans::describe(cpp.datum_step()));
            int failures = 0;
            compare_calls(t, cpp, points, &failures);
            // The points are transformed once more to look at their codes alone: the class and the
            // fallback mark must be the same in both interfaces.
            for (const Point &p : points) {
                double out[4];
                const std::int32_t code = lagetrans_transform_point(t, p[0], p[1], p[2], out);
                std::int32_t code_class = -1, marked = -1;
                EXPECT_EQ(lagetrans_classify_code(code, &code_class, &marked), 0);
                EXPECT_EQ(code_class, static_cast<std::int32_t>(lagetrans::classify_code(code)));
                EXPECT_EQ(marked, lagetrans::is_grid_fallback(code) ? 1 : 0);
                // The comparison adds 1 or 0. A point outside all grids gets this code when the
                // fallback is off; with the fallback on, its code carries the mark that the next
                // line counts.
                outside += code == LAGETRANS_OUTSIDE_GRIDS;
                fallen_back += marked;
            }
            EXPECT_EQ(lagetrans_transformation_close(t), 0);
            if (HasFatalFailure()) return;
        }
    }
    // Makes sure the points reached both outcomes. If all of them lay inside the grids, the
    // comparisons above would pass without having tested either.
    EXPECT_GT(outside, 0);
    EXPECT_GT(fallen_back, 0);

    // A grid that cannot be used: named, never a quiet switch to the seven
    // parameters; refused options.
    lagetrans_options *options = nullptr;
    ASSERT_EQ(lagetrans_options_open(&options), 0);
    const lagetrans_char missing[] = {'/', 'n', 'o', 'n', 'e', '.', 'g', 's', 'b', 0};
    // Adding succeeds although the file does not exist, because only opening the transformation
    // needs it. set_grids is not called here, so adding a path is enough for it to be used, as the
    // failure below shows by naming it.
    EXPECT_EQ(lagetrans_options_add_grid_utf16(options, missing), 0);
    lagetrans_transformation *t = nullptr;
    lagetrans_error *error = nullptr;
    EXPECT_EQ(lagetrans_transformation_open(directory, 900, 910, options, &t, &error),
              LAGETRANS_ERROR_GRID);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(utf8_text([&](char *text, std::int32_t s, std::int32_t *n) {
                  return lagetrans_error_file(error, text, s, n);
              }),
              "/none.gsb");
    const std::string text = utf8_text([&](char *out, std::int32_t s, std::int32_t *n) {
        return lagetrans_error_text(error, out, s, n);
    });
    EXPECT_NE(text.find("/none.gsb"), std::string::npos) << text;
    EXPECT_EQ(lagetrans_error_free(error), 0);
    // The options outlive the failed open and still answer with argument codes: 3 is no choice of
    // grids, and the fallback takes only 0 or 1. After the close the same object gives the code
    // for its handle.
    EXPECT_EQ(lagetrans_options_set_grids(options, 3), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_options_set_grid_fallback(options, 2), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_options_add_grid(options, nullptr), LAGETRANS_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(lagetrans_options_add_grid(nullptr, "x"), LAGETRANS_ERROR_NULL_HANDLE);
    EXPECT_EQ(lagetrans_options_close(options), 0);
    EXPECT_EQ(lagetrans_options_add_grid(options, "x"), LAGETRANS_ERROR_INVALID_HANDLE);

    // A faulty grids.txt fails the pairs that take their grids from it.
    dir.write("grids.txt", "this is no grid line\n");
    // The directory itself still opens. The unreadable grid line counts only when a transformation
    // takes its grids from it, as here with null options, which mean the directory's own choice.
    lagetrans_directory *faulty = nullptr;
    ASSERT_EQ(lagetrans_directory_open(dir.path().c_str(), &faulty, nullptr), 0);
    EXPECT_EQ(lagetrans_transformation_open(faulty, 900, 910, nullptr, &t, nullptr),
              LAGETRANS_ERROR_GRID);
    EXPECT_EQ(lagetrans_directory_close(faulty), 0);
    EXPECT_EQ(lagetrans_directory_close(directory), 0);

    // The grids' codes have German texts.
    for (const std::int32_t code : {LAGETRANS_OUTSIDE_GRIDS, LAGETRANS_GRID_NO_CONVERGENCE,
                                    LAGETRANS_GRID_FALLBACK, LAGETRANS_GRID_FALLBACK + 1108}) {
        // The last code is a sum: the fallback mark plus 1108, a code that concerns the height
        // model. Its text must match the C++ one as well, with the file name passed in because
        // such a code may name it.
        EXPECT_EQ(utf8_text([&](char *out, std::int32_t s, std::int32_t *n) {
                      return lagetrans_message(code, "hoehe.ini", out, s, n);
                  }),
                  lagetrans::message(code, "hoehe.ini"));
    }
}

}  // namespace
