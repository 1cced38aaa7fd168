// The points the transformation benchmarks run over.
#ifndef LAGETRANS_BENCH_BENCH_POINTS_H
#define LAGETRANS_BENCH_BENCH_POINTS_H

#include <vector>

namespace bench {

struct Point {
    double x, y, z;
};

// 64 points: northing and easting (or latitude and longitude, or geocentric
// coordinates) spread over a box, heights 0 to 630 m.
inline std::vector<Point> box(double x0, double x1, double y0, double y1) {
    std::vector<Point> p;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            p.push_back({x0 + (x1 - x0) * i / 7, y0 + (y1 - y0) * j / 7, 10.0 * (i * 8 + j)});
        }
    }
    return p;
}

}  // namespace bench

#endif
