// The fast kernels on blocks of 16 points, 4096 points per iteration (the
// counter per_point is the time per point): where a fast point of the
// pipeline spends its time. GK zone 3 on Bessel to geographic and back,
// Soldner Berlin (Müggelberg) to geographic and back,
// Bowring's formula on GRS80 (two passes with the sines, as to a UTM
// target; one with the angles, as for the height model), the geocentric
// conversion with the seven parameters of EPSG:1776.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/datum_shift.h"
#include "core/geocentric.h"
#include "core/geocentric_fixed_steps.h"
#include "projection/point_block.h"
#include "projection/soldner_geodesic.h"
#include "projection/transverse_mercator_series.h"

namespace {

constexpr double kBesselA = 6377397.155;
constexpr double kBesselB = 6356078.962818;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80B = 6356752.314140356;
constexpr double kArcSecond = 4.84813681109536e-6;
// A multiple of kPointBlock: the loops below step by kPointBlock and hand over full blocks, so a
// remainder would make the last call run past the end of the arrays. With blocks of 16, 4096
// points are 256 calls.
constexpr int kPoints = 4096;

// The points of zone 3 and every kernel's results, one after the other.
struct Blocks {
    // The prepared coefficients have to be set before the first kernel call; the constructor does
    // this before it fills any results.
    KruegerSeries series;
    SoldnerSeries soldner;
    PreparedSimilarity similarity;
    std::vector<double> easting, northing, phi, l, tan_phi, sin_l, cos_l, h, xyz, shifted, plh;
    std::vector<PointSines> point_sines;
    std::vector<GeographicSines> sines;
    // Shared by the kernels that report codes; each such run overwrites it.
    std::vector<std::int32_t> codes;
    std::vector<double> soldner_y, soldner_x, soldner_phi, soldner_l;

    // The order of the steps matters: coefficients, plane coordinates, the inverses, the sines
    // taken from point_sines, and last geocentric(), which reads those sines. Each benchmark then
    // finds its input ready and times its own kernel alone.
    Blocks()
        : easting(kPoints), northing(kPoints), phi(kPoints), l(kPoints), tan_phi(kPoints),
          sin_l(kPoints), cos_l(kPoints), h(kPoints, 100.0), xyz(3 * kPoints),
          shifted(3 * kPoints), plh(3 * kPoints), point_sines(kPoints), sines(kPoints),
          codes(kPoints), soldner_y(kPoints), soldner_x(kPoints), soldner_phi(kPoints),
          soldner_l(kPoints) {
        prepare_krueger_series(kBesselA, kBesselB, 0.0, &series);
        prepare_soldner_series(kBesselA, kBesselB, 0.91746141424 /* 52°25'7.1338" */, &soldner);
        // The braces zero whatever is not set below. Rotations are converted from arc seconds to
        // radians, and the scale is a factor, so 6.7 ppm becomes 1.0000067.
        DatumParameters p{};
        p.tx = 598.1;
        p.ty = 73.7;
        p.tz = 418.2;
        p.rx = -0.202 * kArcSecond;
        p.ry = -0.045 * kArcSecond;
        p.rz = 2.455 * kArcSecond;
        p.scale = 1.0 + 6.7e-6;
        prepare_similarity(p, &similarity);
        for (int i = 0; i < kPoints; ++i) {
            // Eastings count from the central meridian, without zone number and false easting:
            // -100000 here is 3400000 in GK zone 3. They run to 89000, the northings from 5300000
            // to 5900000. As 64 and 61 have no common factor, a pair repeats only after 3904
            // points; point 64 is again at -100000, but at northing 5330000.
            easting[i] = -100000.0 + (i % 64) * 3000.0;
            northing[i] = 5300000.0 + (i % 61) * 10000.0;
            // Over some 60 km around the origin, as Berlin's system.
            soldner_y[i] = -30000.0 + (i % 64) * 1000.0;
            soldner_x[i] = -30000.0 + (i % 59) * 1000.0;
        }
        inverse();
        soldner_inverse();
        for (int i = 0; i < kPoints; ++i) {
            const PointSines &s = point_sines[i];
            sines[i] = {s.sin_phi, s.cos_phi, s.sin_l, s.cos_l};
            tan_phi[i] = s.sin_phi / s.cos_phi;
            sin_l[i] = s.sin_l;
            cos_l[i] = s.cos_l;
        }
        geocentric();
    }

    void inverse() {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            krueger_inverse_block(&series, kPointBlock, &easting[i], &northing[i], &phi[i], &l[i],
                                  &point_sines[i], &codes[i]);
        }
    }

    void soldner_inverse() {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            soldner_inverse_block(&soldner, kPointBlock, &soldner_y[i], &soldner_x[i],
                                  &soldner_phi[i], &soldner_l[i], &point_sines[i], &codes[i]);
        }
    }

    // Writes over the plane coordinates the inverse started from, but leaves its own inputs
    // soldner_phi and soldner_l alone, so repeated runs do the same work.
    void soldner_forward() {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            soldner_forward_block(&soldner, kPointBlock, &soldner_phi[i], &soldner_l[i],
                                  &soldner_y[i], &soldner_x[i], &codes[i]);
        }
    }

    // Three doubles belong to a point, so the block of point i starts at 3 * i. The result in
    // shifted is the input of both Bowring benchmarks.
    void geocentric() {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            geographic_to_geocentric_block(kBesselA, kBesselB, kPointBlock, &sines[i], &h[i],
                                           &similarity, &xyz[3 * i], &shifted[3 * i]);
        }
    }
};

// Runs one kernel over all points per iteration. Each benchmark gets its own Blocks, built before
// the timed loop, so neither the preparation is timed nor can overwritten arrays reach another
// benchmark.
template <typename Run>
void per_point(benchmark::State &state, Run run) {
    Blocks blocks;
    for (auto _ : state) {
        run(blocks);
        benchmark::DoNotOptimize(blocks.codes.data());
    }
    // The rate is points times iterations per second, and kInvert turns it into seconds per point:
    // an iteration of 40.96 microseconds shows as 10 ns.
    state.counters["per_point"] = benchmark::Counter(
        kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_fast_block_krueger_inverse(benchmark::State &state) {
    per_point(state, [](Blocks &b) { b.inverse(); });
}
BENCHMARK(BM_fast_block_krueger_inverse);

void BM_fast_block_soldner_inverse(benchmark::State &state) {
    per_point(state, [](Blocks &b) { b.soldner_inverse(); });
}
BENCHMARK(BM_fast_block_soldner_inverse);

void BM_fast_block_soldner_forward(benchmark::State &state) {
    per_point(state, [](Blocks &b) { b.soldner_forward(); });
}
BENCHMARK(BM_fast_block_soldner_forward);

void BM_fast_block_geocentric_and_similarity(benchmark::State &state) {
    per_point(state, [](Blocks &b) { b.geocentric(); });
}
BENCHMARK(BM_fast_block_geocentric_and_similarity);

// The GRS80 axes fit the input, since shifted already holds the points after the datum shift from
// Bessel. The kernel writes to sines, from which shifted was computed, but shifted is not computed
// again here, so the input stays the same.
void BM_fast_block_bowring_two_passes_sines(benchmark::State &state) {
    per_point(state, [](Blocks &b) {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            geocentric_to_geographic_block(kBowringPasses, false, kGrs80A, kGrs80B, kPointBlock,
                                           &b.shifted[3 * i], &b.plh[3 * i], &b.sines[i],
                                           &b.codes[i]);
        }
    });
}
BENCHMARK(BM_fast_block_bowring_two_passes_sines);

void BM_fast_block_bowring_one_pass_angles(benchmark::State &state) {
    per_point(state, [](Blocks &b) {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            geocentric_to_geographic_block(kNearSurfacePasses, true, kGrs80A, kGrs80B,
                                           kPointBlock, &b.shifted[3 * i], &b.plh[3 * i],
                                           &b.sines[i], &b.codes[i]);
        }
    });
}
BENCHMARK(BM_fast_block_bowring_one_pass_angles);

// Takes the tangent and sines stored by the constructor, so no time for deriving them from angles
// is included. The output replaces easting and northing, which this kernel does not read.
void BM_fast_block_krueger_forward(benchmark::State &state) {
    per_point(state, [](Blocks &b) {
        for (int i = 0; i < kPoints; i += kPointBlock) {
            krueger_forward_block(&b.series, kPointBlock, &b.tan_phi[i], &b.sin_l[i],
                                  &b.cos_l[i], &b.easting[i], &b.northing[i], &b.codes[i]);
        }
    });
}
BENCHMARK(BM_fast_block_krueger_forward);

}  // namespace
