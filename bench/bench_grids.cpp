// Datum grids: the grid step alone per point (BeTA2007 forward and
// inverse, and the nested test grid whose points go down to a grandchild),
// the whole prepared transformation GK zone 3 -> UTM 32 with the grid
// beside the same with the seven parameters, and the time to load
// BeTA2007.
//
// One point per iteration from 64 points over the grid's area.
#include <benchmark/benchmark.h>

#include "bench_points.h"

#include <cmath>
#include <string>
#include <vector>

#include "grid/grid_file.h"
#include "grid/grid_shift.h"
#include "lagetrans/prepared.hpp"
#include "support/ntv2_writer.h"

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";
const std::string kBeta2007 = LAGETRANS_BETA2007;

using bench::box;
using bench::Point;
using lagetrans::detail::GridOutcome;
using lagetrans::detail::Ntv2Grid;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// Latitude and longitude in radians over a box given in degrees.
std::vector<Point> radians(double south, double north, double west, double east) {
    std::vector<Point> points = box(south, north, west, east);
    for (Point &p : points) {
        p.x *= kRadiansPerDegree;
        p.y *= kRadiansPerDegree;
    }
    return points;
}

template <typename Shift>
void grid_step(benchmark::State &state, const Ntv2Grid &grid, const std::vector<Point> &points,
               Shift shift) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Point &p = points[i++ & 63];
        double phi = 0;
        double lambda = 0;
        if (shift(grid, p.x, p.y, &phi, &lambda) != GridOutcome::shifted) {
            state.SkipWithError("a point outside the grid");
            break;
        }
        benchmark::DoNotOptimize(phi);
        benchmark::DoNotOptimize(lambda);
    }
}

void BM_grid_step_BeTA2007_forward(benchmark::State &state) {
    const auto grid = lagetrans::detail::load_grid_file(kBeta2007);
    grid_step(state, *grid, radians(47.2, 55.0, 6.0, 15.0), lagetrans::detail::shift_forward);
}
BENCHMARK(BM_grid_step_BeTA2007_forward);

void BM_grid_step_BeTA2007_inverse(benchmark::State &state) {
    const auto grid = lagetrans::detail::load_grid_file(kBeta2007);
    grid_step(state, *grid, radians(47.2, 55.0, 6.0, 15.0), lagetrans::detail::shift_inverse);
}
BENCHMARK(BM_grid_step_BeTA2007_inverse);

// Every point in the grandchild: the search passes the parent and a child.
void BM_grid_step_nested_grandchild_forward(benchmark::State &state) {
    const std::string bytes = fixtures::ntv2_file(fixtures::nested_test_grids(),
                                                  fixtures::nested_test_shift, false);
    const Ntv2Grid grid = lagetrans::detail::parse_ntv2(
        reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    grid_step(state, grid, radians(50.01, 50.49, 8.01, 8.49), lagetrans::detail::shift_forward);
}
BENCHMARK(BM_grid_step_nested_grandchild_forward);

void prepared_gk3_to_utm32(benchmark::State &state, std::vector<std::string> grids) {
    const lagetrans::Directory directory(kSystems);
    lagetrans::TransformationOptions options;
    options.grids = std::move(grids);
    const lagetrans::Transformation transformation(directory, 103, 432, options);
    const std::vector<Point> points = box(5300000, 6000000, 3400000, 3600000);
    std::size_t i = 0;
    double out[4];
    for (auto _ : state) {
        const Point &p = points[i++ & 63];
        if (transformation.transform(p.x, p.y, p.z, out) != 0) {
            state.SkipWithError("prepared transformation failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
}

void BM_prepared_GK3_to_UTM32_BeTA2007(benchmark::State &state) {
    prepared_gk3_to_utm32(state, {kBeta2007});
}
BENCHMARK(BM_prepared_GK3_to_UTM32_BeTA2007);

void BM_prepared_GK3_to_UTM32_seven_parameters(benchmark::State &state) {
    prepared_gk3_to_utm32(state, {});
}
BENCHMARK(BM_prepared_GK3_to_UTM32_seven_parameters);

// Reading the 84 KB file whole and checking and holding its 5208 nodes.
void BM_grid_load_BeTA2007(benchmark::State &state) {
    for (auto _ : state) {
        const auto grid = lagetrans::detail::load_grid_file(kBeta2007);
        benchmark::DoNotOptimize(grid.get());
    }
}
BENCHMARK(BM_grid_load_BeTA2007)->Unit(benchmark::kMicrosecond);

}  // namespace
