/*
 * Makes the input points for comparing prepared transformations with trans_dll. A grid of
 * geographic seeds is carried into the wanted system by trans_dll itself, and extreme points are
 * appended last. Results are then compared by their bytes.
 */
#include "example_points.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace prepared_test {

std::vector<Point> seed_points(int count) {
    // A grid from 46.5 to 55.5 N and 5 to 16 E with heights from -50 to
    // 2900 m, traversed in an order that mixes north and south.
    std::vector<Point> points;
    // The smallest square that holds count points: 10 gives side 4, and the loops stop after 10 of
    // the 16 cells. A count of 0 gives no points.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < side && static_cast<int>(points.size()) < count; ++i) {
        for (int j = 0; j < side && static_cast<int>(points.size()) < count; ++j) {
            const int k = (i * 7 + j * 3) % side;
            const double lat = 46.5 + 9.0 * (k + 0.37) / side;
            const double lon = 5.0 + 11.0 * (j + 0.61) / side;
            const double h = -50.0 + std::fmod(137.0 * (i + 1) * (j + 2), 2950.0);
            points.push_back({lat, lon, h});
        }
    }
    return points;
}

std::vector<Point> area_points_in(const std::string &directory, std::int32_t seed_system,
                                  std::int32_t system, int count) {
    std::vector<Point> points;
    for (const Point &seed : seed_points(count)) {
        const LibraryResult r = trans_dll_point(directory, seed, seed_system, system, 'E');
        // Codes 1 to 999 drop the point; one with a code from 1000 up is kept with the coordinates
        // returned.
        if (r.code >= 1 && r.code < 1000) continue;
        points.push_back({r.out[0], r.out[1], r.out[2]});
    }
    return points;
}

std::vector<Point> points_in(const std::string &directory, std::int32_t seed_system,
                             std::int32_t system, int count) {
    std::vector<Point> points = area_points_in(directory, seed_system, system, count);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These five come on top of count and are not passed through trans_dll first.
    points.push_back({0.0, 0.0, 0.0});
    points.push_back({1e30, -1e30, 1e10});
    points.push_back({nan, 1.0, 2.0});
    points.push_back({5650000.0, nan, 100.0});
    points.push_back({52.0, 13.0, nan});
    return points;
}

// Bytes are compared because == would call equal NaNs different and take 0.0 and -0.0 as the same.
bool same_bits(const double *a, const double *b, int n) {
    return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(n)) == 0;
}

std::string example_directory() { return LAGETRANS_EXAMPLE_SYSTEMS; }

std::string shipped_directory() { return LAGETRANS_SHIPPED_SYSTEMS; }

}  // namespace prepared_test
