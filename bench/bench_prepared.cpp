// Prepared transformations per point, beside transr_dll and proj_trans in
// bench_transformation.cpp, and the time to load the example directory.
//
//   GK zone 3 -> UTM 32, heights    103 -> 432 with the normal height of
//                                   the target from the loaded model
//   Soldner -> GK 4                 950 -> 104 (one datum)
//   ETRS89 normal heights -> UTM 32 910 -> 432, height mode N: the
//                                   iteration through the Bessel datum
//
// One point per iteration from 64 points over the source system's area.
#include <benchmark/benchmark.h>

#include "bench_points.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";

using bench::box;
using bench::Point;

void prepared(benchmark::State &state, std::int32_t source, std::int32_t target,
              lagetrans::HeightMode mode, const std::vector<Point> &points) {
    const lagetrans::Directory directory(kSystems);
    const lagetrans::Transformation transformation(directory, source, target, mode);
    std::size_t i = 0;
    double out[4];
    for (auto _ : state) {
        const Point &p = points[i++ & 63];
        const std::int32_t code = transformation.transform(p.x, p.y, p.z, out);
        if (code != 0) {
            state.SkipWithError("prepared transformation failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
}

void BM_prepared_GK3_to_UTM32_heights(benchmark::State &state) {
    prepared(state, 103, 432, lagetrans::HeightMode::ellipsoidal,
             box(5300000, 6000000, 3400000, 3600000));
}
BENCHMARK(BM_prepared_GK3_to_UTM32_heights);

void BM_prepared_Soldner_to_GK4(benchmark::State &state) {
    prepared(state, 950, 104, lagetrans::HeightMode::ellipsoidal,
             box(-15000, 35000, 10000, 70000));
}
BENCHMARK(BM_prepared_Soldner_to_GK4);

void BM_prepared_normal_height_iteration_ETRS89_to_UTM32(benchmark::State &state) {
    prepared(state, 910, 432, lagetrans::HeightMode::normal, box(47.5, 55.0, 6.0, 15.0));
}
BENCHMARK(BM_prepared_normal_height_iteration_ETRS89_to_UTM32);

// The catalogue, twelve definition files in both roles, hoehe.ini and
// crs.txt.
void BM_prepared_load_example_directory(benchmark::State &state) {
    for (auto _ : state) {
        const lagetrans::Directory directory(kSystems);
        benchmark::DoNotOptimize(directory.systems().data());
    }
}
BENCHMARK(BM_prepared_load_example_directory)->Unit(benchmark::kMicrosecond);

}  // namespace
