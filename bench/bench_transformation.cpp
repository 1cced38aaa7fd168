// The transformation core transr_dll on three pairs of systems of
// data/systems, beside PROJ's proj_trans on the equivalent pipelines, and
// the whole trans_dll call, which reads the catalogue and both definition
// files every time. One point per iteration, from a set of 64 points over
// the source system's area; the time per iteration is the time per point.
//
//   GK zone 3 -> UTM 32   DHDN / GK 3 to ETRS89 / UTM 32 with the datum
//                         shift (inverse conformal, geocentric, 7
//                         parameters, geographic, conformal)
//   Soldner -> GK 4       Soldner Berlin to DHDN / GK 4 (one datum)
//   geographic -> XYZ     ETRS89 geographic to ETRS89 geocentric
//
// Heights are ellipsoidal and no normal height is asked of transr_dll, so
// it reads no file; trans_dll asks for the normal height of a plane target
// and then also reads "hoehe.ini" (its head and the grid up to the point).
#include <benchmark/benchmark.h>

#include "bench_points.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "lagetrans.h"

#ifdef LAGETRANS_HAVE_PROJ
#include <proj.h>
#endif

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";

std::vector<lagetrans_char> wide(const std::string &text) {
    std::vector<lagetrans_char> w(text.begin(), text.end());
    w.push_back(0);
    return w;
}

// A system of data/systems, read as source or target.
struct System {
    lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE];
    lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
    lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
    double record[LAGETRANS_RECORD_SIZE];
    int32_t zone_number = 0;
};

System read_system(const char *file, int32_t lagestatus, bool target) {
    System s;
    const auto dir = wide(kSystems);
    const auto name = wide(file);
    const int32_t code =
        target ? translz_dll(dir.data(), name.data(), 0, lagestatus, s.name, s.ellipsoid, s.type,
                             &s.zone_number, s.record)
               : transla_dll(dir.data(), name.data(), 0, lagestatus, s.name, s.ellipsoid, s.type,
                             s.record);
    if (code != 0) std::abort();
    return s;
}

using bench::box;
using bench::Point;

const std::vector<Point> &gk3_points() {
    static const std::vector<Point> p = box(5300000, 6000000, 3400000, 3600000);
    return p;
}
const std::vector<Point> &soldner_points() {
    static const std::vector<Point> p = box(-15000, 35000, 10000, 70000);
    return p;
}
const std::vector<Point> &geographic_points() {
    static const std::vector<Point> p = box(47.5, 55.0, 6.0, 15.0);
    return p;
}

void transr(benchmark::State &state, const System &source, const System &target,
            const std::vector<Point> &points, int32_t source_height_flag = 0,
            int32_t target_height_flag = 0) {
    const auto dir = wide(kSystems);
    size_t i = 0;
    double out[4];
    for (auto _ : state) {
        const Point &p = points[i++ & 63];
        const double in[3] = {p.x, p.y, p.z};
        const int32_t code =
            transr_dll(in, source.type, target.type, out, source.ellipsoid, source.record,
                       target.ellipsoid, target.record, target.zone_number, source_height_flag,
                       target_height_flag, dir.data());
        if (code != 0) {
            state.SkipWithError("transr_dll failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
}

void BM_transr_dll_GK3_to_UTM32(benchmark::State &state) {
    transr(state, read_system("dhdn_gk3", 103, false), read_system("etrs89_utm32", 432, true),
           gk3_points());
}
BENCHMARK(BM_transr_dll_GK3_to_UTM32);

void BM_transr_dll_Soldner_to_GK4(benchmark::State &state) {
    transr(state, read_system("soldner_berlin", 950, false), read_system("dhdn_gk4", 104, true),
           soldner_points());
}
BENCHMARK(BM_transr_dll_Soldner_to_GK4);

void BM_transr_dll_geographic_to_geocentric(benchmark::State &state) {
    transr(state, read_system("etrs89_geo", 910, false), read_system("etrs89_xyz", 911, true),
           geographic_points());
}
BENCHMARK(BM_transr_dll_geographic_to_geocentric);

// Normal heights given in ETRS89 (GRS80) and asked for in UTM 32: the
// ellipsoidal height is found by iteration through the Bessel datum, each
// pass reading the head of "hoehe.ini" and computing one undulation.
void BM_transr_dll_normal_height_iteration_ETRS89_to_UTM32(benchmark::State &state) {
    transr(state, read_system("etrs89_geo", 910, false), read_system("etrs89_utm32", 432, true),
           geographic_points(), -1, -1);
}
BENCHMARK(BM_transr_dll_normal_height_iteration_ETRS89_to_UTM32)->Unit(benchmark::kMicrosecond);

void trans(benchmark::State &state, int32_t source, int32_t target,
           const std::vector<Point> &points) {
    const auto dir = wide(kSystems);
    lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
    int32_t codes[2];
    double out[4];
    size_t i = 0;
    for (auto _ : state) {
        const Point &p = points[i++ & 63];
        const int32_t code = trans_dll(p.x, p.y, p.z, source, target, dir.data(), "E", out,
                                       names[0], codes, names[1], names[2], names[3], names[4],
                                       names[5]);
        // Codes from 1000 on: the height model is missing or short of the
        // point; the point itself is complete.
        if (code != 0 && code < 1000) {
            state.SkipWithError("trans_dll failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
}

// Three files per call: DEFAULT and both definition files.
void BM_trans_dll_GK3_to_ETRS89_geocentric(benchmark::State &state) {
    trans(state, 103, 911, gk3_points());
}
BENCHMARK(BM_trans_dll_GK3_to_ETRS89_geocentric)->Unit(benchmark::kMicrosecond);

// The same three, and "hoehe.ini" for the normal height of the target.
void BM_trans_dll_GK3_to_UTM32(benchmark::State &state) { trans(state, 103, 432, gk3_points()); }
BENCHMARK(BM_trans_dll_GK3_to_UTM32)->Unit(benchmark::kMicrosecond);

#ifdef LAGETRANS_HAVE_PROJ

// The same transformations as PROJ pipelines; PROJ takes easting before
// northing and longitude before latitude.
const char *const kProjGk3ToUtm32 =
    "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0"
    " +ellps=bessel +step +proj=cart +ellps=bessel +step +proj=helmert +x=598.1 +y=73.7"
    " +z=418.2 +rx=-0.202 +ry=-0.045 +rz=2.455 +s=6.7 +convention=coordinate_frame +exact"
    " +step +inv +proj=cart +ellps=GRS80 +step +proj=utm +zone=32 +ellps=GRS80";
const char *const kProjSoldnerToGk4 =
    "+proj=pipeline +step +inv +proj=cass +lat_0=52.4186482777778 +lon_0=13.6272036666667"
    " +x_0=40000 +y_0=10000 +ellps=bessel +step +proj=tmerc +lat_0=0 +lon_0=12 +k=1"
    " +x_0=4500000 +y_0=0 +ellps=bessel";
const char *const kProjGeographicToGeocentric =
    "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart"
    " +ellps=GRS80";

void proj(benchmark::State &state, const char *definition, const std::vector<Point> &points) {
    PJ_CONTEXT *context = proj_context_create();
    PJ *pj = proj_create(context, definition);
    if (pj == nullptr) std::abort();
    size_t i = 0;
    for (auto _ : state) {
        const Point &p = points[i++ & 63];
        // Plane points are (easting, northing); geographic (lon, lat).
        const PJ_COORD c = proj_trans(pj, PJ_FWD, proj_coord(p.y, p.x, p.z, 0));
        benchmark::DoNotOptimize(c);
    }
    proj_destroy(pj);
    proj_context_destroy(context);
}

// 4096 points per iteration in arrays (easting, northing, height), one
// proj_trans_generic call; the counter per_point is the time per point.
void proj_generic(benchmark::State &state, const char *definition,
                  const std::vector<Point> &points) {
    PJ_CONTEXT *context = proj_context_create();
    PJ *pj = proj_create(context, definition);
    if (pj == nullptr) std::abort();
    constexpr size_t kCount = 4096;
    std::vector<double> x(kCount), y(kCount), z(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < kCount; ++i) {
            x[i] = points[i & 63].y;
            y[i] = points[i & 63].x;
            z[i] = points[i & 63].z;
        }
        state.ResumeTiming();
        proj_trans_generic(pj, PJ_FWD, x.data(), sizeof(double), kCount, y.data(),
                           sizeof(double), kCount, z.data(), sizeof(double), kCount, nullptr, 0,
                           0);
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["per_point"] = benchmark::Counter(
        kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    proj_destroy(pj);
    proj_context_destroy(context);
}

void BM_proj_trans_generic_GK3_to_UTM32(benchmark::State &state) {
    proj_generic(state, kProjGk3ToUtm32, gk3_points());
}
BENCHMARK(BM_proj_trans_generic_GK3_to_UTM32)->Unit(benchmark::kMicrosecond);

void BM_proj_trans_generic_Soldner_to_GK4(benchmark::State &state) {
    proj_generic(state, kProjSoldnerToGk4, soldner_points());
}
BENCHMARK(BM_proj_trans_generic_Soldner_to_GK4)->Unit(benchmark::kMicrosecond);

void BM_proj_trans_GK3_to_UTM32(benchmark::State &state) {
    proj(state, kProjGk3ToUtm32, gk3_points());
}
BENCHMARK(BM_proj_trans_GK3_to_UTM32);

void BM_proj_trans_Soldner_to_GK4(benchmark::State &state) {
    proj(state, kProjSoldnerToGk4, soldner_points());
}
BENCHMARK(BM_proj_trans_Soldner_to_GK4);

void BM_proj_trans_geographic_to_geocentric(benchmark::State &state) {
    proj(state, kProjGeographicToGeocentric, geographic_points());
}
BENCHMARK(BM_proj_trans_geographic_to_geocentric);

#endif

}  // namespace
