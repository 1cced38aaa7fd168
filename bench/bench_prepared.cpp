// Prepared transformations per point, beside transr_dll and proj_trans in
// bench_transformation.cpp, and the time to load the example directory.
//
//   GK zone 3 -> UTM 32, heights    103 -> 432 with the normal height of
//                                   the target from the loaded model
//   Soldner -> GK 4                 950 -> 104 (one datum)
//   ETRS89 normal heights -> UTM 32 910 -> 432, height mode N: the
//                                   iteration through the Bessel datum
//
// One point per iteration from 64 points over the source system's area,
// in the reference and in the fast evaluation; and batches of 4096 points
// on one thread, whose counter per_point is the time per point: with the
// normal height (interleaved), and without it (separate arrays, no H).
#include <benchmark/benchmark.h>

#include "bench_points.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";

using bench::box;
using bench::Point;

lagetrans::Transformation prepared_pair(std::int32_t source, std::int32_t target,
                                        lagetrans::HeightMode mode,
                                        lagetrans::Evaluation evaluation) {
    const lagetrans::Directory directory(kSystems);
    lagetrans::TransformationOptions options;
    options.heights = mode;
    options.evaluation = evaluation;
    options.grids = std::vector<std::string>();  // the seven parameters, as the PROJ pipelines
    return lagetrans::Transformation(directory, source, target, options);
}

void prepared(benchmark::State &state, std::int32_t source, std::int32_t target,
              lagetrans::HeightMode mode, const std::vector<Point> &points,
              lagetrans::Evaluation evaluation = lagetrans::Evaluation::reference) {
    const lagetrans::Transformation transformation =
        prepared_pair(source, target, mode, evaluation);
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

// count points x, y, h after one another, the 64 points over and over.
std::vector<double> interleaved(const std::vector<Point> &points, std::size_t count) {
    std::vector<double> in(3 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const Point &p = points[i & 63];
        in[3 * i] = p.x;
        in[3 * i + 1] = p.y;
        in[3 * i + 2] = p.z;
    }
    return in;
}

// 4096 points per iteration, the 64 points over and over, on one thread.
void prepared_batch(benchmark::State &state, std::int32_t source, std::int32_t target,
                    const std::vector<Point> &points, lagetrans::Evaluation evaluation) {
    const lagetrans::Transformation transformation =
        prepared_pair(source, target, lagetrans::HeightMode::ellipsoidal, evaluation);
    constexpr std::size_t kCount = 4096;
    const std::vector<double> in = interleaved(points, kCount);
    std::vector<double> out(4 * kCount);
    std::vector<std::int32_t> codes(kCount);
    for (auto _ : state) {
        transformation.transform(kCount, in.data(), out.data(), codes.data(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["per_point"] = benchmark::Counter(
        kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same in separate arrays without the normal height (x, y and the
// ellipsoidal height out), as the PROJ pipelines compute.
void prepared_arrays(benchmark::State &state, std::int32_t source, std::int32_t target,
                     const std::vector<Point> &points, lagetrans::Evaluation evaluation) {
    const lagetrans::Transformation transformation =
        prepared_pair(source, target, lagetrans::HeightMode::ellipsoidal, evaluation);
    constexpr std::size_t kCount = 4096;
    std::vector<double> x(kCount), y(kCount), h(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        const Point &p = points[i & 63];
        x[i] = p.x;
        y[i] = p.y;
        h[i] = p.z;
    }
    std::vector<double> x_out(kCount), y_out(kCount), h_out(kCount);
    std::vector<std::int32_t> codes(kCount);
    for (auto _ : state) {
        transformation.transform(kCount, x.data(), y.data(), h.data(), x_out.data(),
                                 y_out.data(), h_out.data(), nullptr, codes.data(), 1);
        benchmark::DoNotOptimize(x_out.data());
        benchmark::DoNotOptimize(y_out.data());
        benchmark::DoNotOptimize(h_out.data());
    }
    state.counters["per_point"] = benchmark::Counter(
        kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<Point> gk3_box() { return box(5300000, 6000000, 3400000, 3600000); }
std::vector<Point> soldner_box() { return box(-15000, 35000, 10000, 70000); }

void BM_prepared_GK3_to_UTM32_heights(benchmark::State &state) {
    prepared(state, 103, 432, lagetrans::HeightMode::ellipsoidal, gk3_box());
}
BENCHMARK(BM_prepared_GK3_to_UTM32_heights);

void BM_prepared_fast_GK3_to_UTM32_heights(benchmark::State &state) {
    prepared(state, 103, 432, lagetrans::HeightMode::ellipsoidal, gk3_box(),
             lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_fast_GK3_to_UTM32_heights);

void BM_prepared_batch_GK3_to_UTM32_heights(benchmark::State &state) {
    prepared_batch(state, 103, 432, gk3_box(), lagetrans::Evaluation::reference);
}
BENCHMARK(BM_prepared_batch_GK3_to_UTM32_heights)->Unit(benchmark::kMicrosecond);

void BM_prepared_batch_fast_GK3_to_UTM32_heights(benchmark::State &state) {
    prepared_batch(state, 103, 432, gk3_box(), lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_batch_fast_GK3_to_UTM32_heights)->Unit(benchmark::kMicrosecond);

// Two-dimensional data: every height missing (NaN, NanHeight::missing),
// as Python passes points without heights.
void BM_prepared_batch_fast_GK3_to_UTM32_missing_heights(benchmark::State &state) {
    const lagetrans::Transformation transformation = prepared_pair(
        103, 432, lagetrans::HeightMode::ellipsoidal, lagetrans::Evaluation::fast);
    constexpr std::size_t kCount = 4096;
    std::vector<double> in = interleaved(gk3_box(), kCount);
    for (std::size_t i = 0; i < kCount; ++i) in[3 * i + 2] = std::nan("");
    std::vector<double> out(4 * kCount);
    std::vector<std::int32_t> codes(kCount);
    for (auto _ : state) {
        transformation.transform(kCount, in.data(), out.data(), codes.data(), 1,
                                 lagetrans::NanHeight::missing);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["per_point"] = benchmark::Counter(
        kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_prepared_batch_fast_GK3_to_UTM32_missing_heights)->Unit(benchmark::kMicrosecond);

void BM_prepared_arrays_fast_GK3_to_UTM32_without_normal_height(benchmark::State &state) {
    prepared_arrays(state, 103, 432, gk3_box(), lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_arrays_fast_GK3_to_UTM32_without_normal_height)
    ->Unit(benchmark::kMicrosecond);

// 262144 points of GK 3 -> UTM 32 with heights in the fast evaluation on
// state.range(0) threads, wall-clock time: per_point falls with the
// threads as long as the cores are free.
void BM_prepared_batch_fast_threads_GK3_to_UTM32(benchmark::State &state) {
    const lagetrans::Transformation transformation = prepared_pair(
        103, 432, lagetrans::HeightMode::ellipsoidal, lagetrans::Evaluation::fast);
    constexpr std::size_t kCount = 262144;
    const std::vector<double> in = interleaved(gk3_box(), kCount);
    std::vector<double> out(4 * kCount);
    std::vector<std::int32_t> codes(kCount);
    const unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        transformation.transform(kCount, in.data(), out.data(), codes.data(), threads);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["per_point"] = benchmark::Counter(
        kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_prepared_batch_fast_threads_GK3_to_UTM32)
    ->DenseRange(1, 15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_prepared_Soldner_to_GK4(benchmark::State &state) {
    prepared(state, 950, 104, lagetrans::HeightMode::ellipsoidal, soldner_box());
}
BENCHMARK(BM_prepared_Soldner_to_GK4);

void BM_prepared_fast_Soldner_to_GK4(benchmark::State &state) {
    prepared(state, 950, 104, lagetrans::HeightMode::ellipsoidal, soldner_box(),
             lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_fast_Soldner_to_GK4);

void BM_prepared_batch_fast_Soldner_to_GK4(benchmark::State &state) {
    prepared_batch(state, 950, 104, soldner_box(), lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_batch_fast_Soldner_to_GK4)->Unit(benchmark::kMicrosecond);

void BM_prepared_arrays_fast_Soldner_to_GK4_without_normal_height(benchmark::State &state) {
    prepared_arrays(state, 950, 104, soldner_box(), lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_arrays_fast_Soldner_to_GK4_without_normal_height)
    ->Unit(benchmark::kMicrosecond);

void BM_prepared_normal_height_iteration_ETRS89_to_UTM32(benchmark::State &state) {
    prepared(state, 910, 432, lagetrans::HeightMode::normal, box(47.5, 55.0, 6.0, 15.0));
}
BENCHMARK(BM_prepared_normal_height_iteration_ETRS89_to_UTM32);

void BM_prepared_fast_normal_height_iteration_ETRS89_to_UTM32(benchmark::State &state) {
    prepared(state, 910, 432, lagetrans::HeightMode::normal, box(47.5, 55.0, 6.0, 15.0),
             lagetrans::Evaluation::fast);
}
BENCHMARK(BM_prepared_fast_normal_height_iteration_ETRS89_to_UTM32);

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
