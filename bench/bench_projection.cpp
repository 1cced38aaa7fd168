// The four projections at a typical point, 52 degrees north and 1.5 degrees
// east of the central meridian, on the Bessel ellipsoid with the core's
// tolerances; beside GeographicLib's transverse Mercator (exact and series)
// and Cassini-Soldner projections at the same point.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "projection/projections.h"

#ifdef LAGETRANS_HAVE_GEOGRAPHICLIB
#include <GeographicLib/CassiniSoldner.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#endif

namespace {

// The semi-axes are in metres and the angles below in degrees. The library's own functions get the
// angles multiplied by kDegree, while GeographicLib takes them in degrees as they stand.
constexpr double kA = 6377397.155;
constexpr double kB = 6356078.962818;
constexpr double kDegree = 0.0174532925199433;
constexpr double kLat = 52.0;
constexpr double kLon0 = 9.0;
constexpr double kLon = 10.5;
// The test point at 52.0 lies 0.4 degrees south of this origin and, with kLon - kLon0 = 1.5, east
// of its meridian, so neither plane coordinate is trivially zero.
constexpr double kSoldnerLat0 = 52.4;  // origin of the Soldner system

void BM_GeographicToConformal(benchmark::State &state) {
    double out[2];
    for (auto _ : state) {
        // The latitude is set anew in each pass and handed to DoNotOptimize, so the compiler must
        // treat it as unknown. With constants alone it could compute the projection once and move
        // it out of the loop.
        double phi = kLat * kDegree;
        benchmark::DoNotOptimize(phi);
        benchmark::DoNotOptimize(
            geographic_to_conformal(kA, kB, phi, kLon * kDegree, 0.0, kLon0 * kDegree, out, 1e-4, 1e-12));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GeographicToConformal);

void BM_ConformalToGeographic(benchmark::State &state) {
    double plane[2];
    // The plane input comes from the forward projection of the same point, so both directions are
    // measured at one place. It runs once before the loop and is not timed; a nonzero code leaves
    // no usable input, so the program stops.
    if (geographic_to_conformal(kA, kB, kLat * kDegree, kLon * kDegree, 0.0, kLon0 * kDegree, plane,
                                1e-4, 1e-12) != 0) {
        std::abort();
    }
    double out[2];
    for (auto _ : state) {
        // Making one of the two coordinates opaque is enough, since the result depends on both.
        double y = plane[0];
        benchmark::DoNotOptimize(y);
        // No central meridian is passed here, whereas the Soldner inverse below takes both origin
        // angles.
        benchmark::DoNotOptimize(conformal_to_geographic(kA, kB, y, plane[1], 0.0, out, 1e-10, 1e-12));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ConformalToGeographic);

void BM_GeographicToSoldner(benchmark::State &state) {
    double out[2];
    for (auto _ : state) {
        double phi = kLat * kDegree;
        benchmark::DoNotOptimize(phi);
        // Unlike the conformal call, this one also needs the latitude of the origin, and it takes
        // three tolerances instead of two.
        benchmark::DoNotOptimize(geographic_to_soldner(kA, kB, phi, kLon * kDegree, kSoldnerLat0 * kDegree,
                                                       kLon0 * kDegree, out, 1e-10, 1e-4, 1e-12));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GeographicToSoldner);

void BM_SoldnerToGeographic(benchmark::State &state) {
    double plane[2];
    // The origin and the tolerances must match those of the timed inverse call, otherwise the loop
    // would start from a point of another system.
    if (geographic_to_soldner(kA, kB, kLat * kDegree, kLon * kDegree, kSoldnerLat0 * kDegree,
                              kLon0 * kDegree, plane, 1e-10, 1e-4, 1e-12) != 0) {
        std::abort();
    }
    double out[2];
    for (auto _ : state) {
        double y = plane[0];
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(soldner_to_geographic(kA, kB, y, plane[1], kSoldnerLat0 * kDegree,
                                                       kLon0 * kDegree, out, 1e-10, 1e-4, 1e-12));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SoldnerToGeographic);

#ifdef LAGETRANS_HAVE_GEOGRAPHICLIB

// GeographicLib describes an ellipsoid by its equatorial radius and flattening instead of two
// semi-axes. Here 21318.192 / 6377397.155 gives about 0.0033428, or 1/299.15.
const double kFlattening = (kA - kB) / kA;

// The exact and the series class share no base class, but their Forward and Reverse have the same
// signatures, so one template serves both without a virtual call in the timed loop.
template <typename Projection>
void transverse_mercator_forward(benchmark::State &state, const Projection &tm) {
    double x;
    double y;
    for (auto _ : state) {
        double lat = kLat;
        benchmark::DoNotOptimize(lat);
        // The central meridian is an argument of each call, not part of the projection object, and
        // comes before the latitude.
        tm.Forward(kLon0, lat, kLon, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}

template <typename Projection>
void transverse_mercator_reverse(benchmark::State &state, const Projection &tm) {
    double x0;
    double y0;
    // Run once outside the timing, this gives the loop a plane point that belongs to the test
    // latitude and longitude.
    tm.Forward(kLon0, kLat, kLon, x0, y0);
    double lat;
    double lon;
    for (auto _ : state) {
        double x = x0;
        benchmark::DoNotOptimize(x);
        tm.Reverse(kLon0, x, y0, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
}

void BM_GeographicLib_TransverseMercatorExact_Forward(benchmark::State &state) {
    // The scale of 1.0 on the central meridian leaves the projection unreduced. The temporary
    // lives until the helper returns, and its construction falls outside the timed loop.
    transverse_mercator_forward(state, GeographicLib::TransverseMercatorExact(kA, kFlattening, 1.0));
}
BENCHMARK(BM_GeographicLib_TransverseMercatorExact_Forward);

void BM_GeographicLib_TransverseMercatorExact_Reverse(benchmark::State &state) {
    transverse_mercator_reverse(state, GeographicLib::TransverseMercatorExact(kA, kFlattening, 1.0));
}
BENCHMARK(BM_GeographicLib_TransverseMercatorExact_Reverse);

void BM_GeographicLib_TransverseMercator_Forward(benchmark::State &state) {
    transverse_mercator_forward(state, GeographicLib::TransverseMercator(kA, kFlattening, 1.0));
}
BENCHMARK(BM_GeographicLib_TransverseMercator_Forward);

void BM_GeographicLib_TransverseMercator_Reverse(benchmark::State &state) {
    transverse_mercator_reverse(state, GeographicLib::TransverseMercator(kA, kFlattening, 1.0));
}
BENCHMARK(BM_GeographicLib_TransverseMercator_Reverse);

void BM_GeographicLib_CassiniSoldner_Forward(benchmark::State &state) {
    // Geodesic and projection are built before the loop, so their setup does not count towards the
    // time per point.
    const GeographicLib::Geodesic geodesic(kA, kFlattening);
    const GeographicLib::CassiniSoldner cassini(kSoldnerLat0, kLon0, geodesic);
    double x;
    double y;
    for (auto _ : state) {
        double lat = kLat;
        benchmark::DoNotOptimize(lat);
        // The origin was fixed in the constructor, so only the point is passed, latitude first.
        cassini.Forward(lat, kLon, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_GeographicLib_CassiniSoldner_Forward);

void BM_GeographicLib_CassiniSoldner_Reverse(benchmark::State &state) {
    const GeographicLib::Geodesic geodesic(kA, kFlattening);
    const GeographicLib::CassiniSoldner cassini(kSoldnerLat0, kLon0, geodesic);
    double x0;
    double y0;
    // The same object projects forward and back, so the inverse starts from a point in its own
    // system and should return kLat and kLon to within rounding.
    cassini.Forward(kLat, kLon, x0, y0);
    double lat;
    double lon;
    for (auto _ : state) {
        double x = x0;
        benchmark::DoNotOptimize(x);
        cassini.Reverse(x, y0, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
}
BENCHMARK(BM_GeographicLib_CassiniSoldner_Reverse);

#endif

}  // namespace
