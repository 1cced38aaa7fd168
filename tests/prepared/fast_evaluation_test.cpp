// The fast evaluation against the reference over every pair of the example
// systems, both height modes, with points across the systems' areas: the
// positions within 1 µm (0.02 mm where a Soldner system is involved, whose
// reference geodesic is itself about 0.014 mm from the exact one), angles
// within 1e-11 degrees, heights within 1 µm; every point that the
// reference transforms is transformed, with the same code; and the same
// bits for a point alone and in batches on several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "example_points.h"
#include "lagetrans/prepared.hpp"

namespace {

using prepared_test::Point;

constexpr std::int32_t kSeedSystem = 910;  // ETRS89 geographic
constexpr int kSeedPoints = 150;

bool is_geographic(const lagetrans::System &s) { return s.type.rfind("Geographisch", 0) == 0; }
bool is_geocentric(const lagetrans::System &s) { return s.type.rfind("Geozentrisch", 0) == 0; }
bool is_soldner(const lagetrans::System &s) { return s.type.rfind("Soldner", 0) == 0; }
bool is_plane(const lagetrans::System &s) { return !is_geographic(s) && !is_geocentric(s); }

std::string kind_name(const lagetrans::System &s) {
    if (is_soldner(s)) return "Soldner";
    if (is_geographic(s)) return "geographic";
    if (is_geocentric(s)) return "geocentric";
    return "GK/UTM";
}

// The largest differences of one class of pairs, and what they may be.
struct Worst {
    double length = 0;  // metres, plane and geocentric coordinates
    double angle = 0;   // degrees
    double height = 0;  // metres
    int points = 0;
    double length_bound = 1e-6;
    double angle_bound = 1e-11;
};

// The bounds of a pair. The reference's own errors set them where they are
// larger than the fast kernels' (nanometres): its Soldner geodesic is about
// 0.014 mm from the exact one, and its inverse Gauss-Krueger latitude stops
// at a tolerance that leaves up to 3.2e-13 rad (2 µm, 1.9e-11 degrees),
// measured against GeographicLib's TransverseMercatorExact.
void set_bounds(const lagetrans::System &source, const lagetrans::System &target, Worst *w) {
    if (is_soldner(source) || is_soldner(target)) {
        w->length_bound = 2e-5;
        w->angle_bound = 5e-11;
    } else if (is_plane(source)) {
        w->length_bound = 3e-6;
        w->angle_bound = 2.5e-11;
    }
}

// |a − b|, 0 when both are not numbers (a point whose input is none).
double difference(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return 0.0;
    const double d = std::fabs(a - b);
    return std::isnan(d) ? HUGE_VAL : d;
}

TEST(FastEvaluation, AgreesWithTheReferenceOverEveryPair) {
    const std::string directory = prepared_test::example_directory();
    const lagetrans::Directory loaded(directory);
    std::map<std::string, Worst> worst;
    std::map<std::pair<std::int32_t, std::int32_t>, int> code_pairs;  // reference, fast

    // The area points first, then those that no system holds: only codes
    // are compared for them.
    std::vector<std::vector<Point>> points_of;
    std::vector<std::size_t> area_count;
    for (const lagetrans::System &s : loaded.systems()) {
        points_of.push_back(
            prepared_test::points_in(directory, kSeedSystem, s.lagestatus, kSeedPoints));
        area_count.push_back(
            prepared_test::area_points_in(directory, kSeedSystem, s.lagestatus, kSeedPoints)
                .size());
    }

    for (std::size_t si = 0; si < loaded.systems().size(); ++si) {
        const lagetrans::System &source = loaded.systems()[si];
        const std::vector<Point> &points = points_of[si];
        std::vector<double> in;
        for (const Point &p : points) in.insert(in.end(), p.begin(), p.end());
        for (const lagetrans::System &target : loaded.systems()) {
            for (lagetrans::HeightMode mode :
                 {lagetrans::HeightMode::ellipsoidal, lagetrans::HeightMode::normal}) {
                const lagetrans::Transformation reference(loaded, source.lagestatus,
                                                          target.lagestatus, mode);
                lagetrans::TransformationOptions options;
                options.heights = mode;
                options.evaluation = lagetrans::Evaluation::fast;
                const lagetrans::Transformation fast(loaded, source.lagestatus, target.lagestatus,
                                                     options);
                ASSERT_EQ(fast.evaluation(), lagetrans::Evaluation::fast);
                ASSERT_EQ(reference.evaluation(), lagetrans::Evaluation::reference);

                // The batch on several threads gives each point's own bits.
                std::vector<double> batch(4 * points.size());
                std::vector<std::int32_t> batch_codes(points.size());
                fast.transform(points.size(), in.data(), batch.data(), batch_codes.data(), 3);

                Worst &w = worst[kind_name(source) + " -> " + kind_name(target)];
                set_bounds(source, target, &w);
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const Point &p = points[i];
                    double ref[4];
                    double out[4];
                    const std::int32_t ref_code = reference.transform(p[0], p[1], p[2], ref);
                    const std::int32_t code = fast.transform(p[0], p[1], p[2], out);
                    const std::string where = std::to_string(source.lagestatus) + " -> " +
                                              std::to_string(target.lagestatus) + " point " +
                                              std::to_string(i);
                    ASSERT_EQ(batch_codes[i], code) << where;
                    ASSERT_TRUE(prepared_test::same_bits(&batch[4 * i], out, 4)) << where;
                    if (ref_code >= 1 && ref_code < 1000) {
                        ++code_pairs[{ref_code, code}];
                        continue;
                    }
                    // Transformed by the reference: by the fast one too.
                    ASSERT_EQ(code, ref_code) << where;
                    if (i >= area_count[si]) continue;
                    ++w.points;
                    double &position = is_geographic(target) ? w.angle : w.length;
                    position = std::max({position, difference(out[0], ref[0]),
                                         difference(out[1], ref[1])});
                    double &third = is_geocentric(target) ? w.length : w.height;
                    third = std::max(third, difference(out[2], ref[2]));
                    w.height = std::max(w.height, difference(out[3], ref[3]));
                }
            }
        }
    }
    for (const auto &[name, w] : worst) {
        std::printf("%-26s %6d points  position %.3g m  angle %.3g deg  height %.3g m\n",
                    name.c_str(), w.points, w.length, w.angle, w.height);
        EXPECT_GT(w.points, 0) << name;
        EXPECT_LE(w.length, w.length_bound) << name;
        EXPECT_LE(w.angle, w.angle_bound) << name;
        EXPECT_LE(w.height, 1e-6) << name;
    }

    // Where the reference fails, the fast evaluation fails with the same
    // code, except where a reference series or iteration gives up on a point
    // that the fast kernels (which always end) transform: such points are
    // far outside the systems' areas, and their height is then outside the
    // height model's grid (1108).
    for (const auto &[codes, count] : code_pairs) {
        std::printf("reference code %d, fast code %d: %d points\n", codes.first, codes.second,
                    count);
        if (codes.second != codes.first) {
            EXPECT_TRUE(codes.second == 0 || codes.second >= 1000)
                << "reference " << codes.first << ", fast " << codes.second;
        }
    }
}

}  // namespace
