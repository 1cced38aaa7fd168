// Runs the four projections of this tree and of a baseline revision (built
// into namespace baseline) on the same random points and counts the results
// that differ in any bit, result codes included.
//
//   check_projection_identity [points [wide_points]]
//                              (defaults 1000000 and a tenth of points)
//
// The points cover both ellipsoids of the test suite and random ones,
// latitudes of ±80 degrees, up to 6 degrees and within 1e-4 degrees of the
// central meridian; one call in ten takes random tolerances instead of the
// core's, so that the series and iterations end after other numbers of
// terms. The inverse operations start from the forward results.
//
// The wide points go far beyond any working range: latitudes of ±100
// degrees (every fifth exactly 0), any longitude, plane coordinates up to
// 1e9 m, where the operations fail or give values that are not numbers. A
// baseline result 0 with a coordinate that is not a number, where this tree
// reports a failure code, is counted apart ("not-a-number reported"), not as
// a difference.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "projection/projections.h"

namespace baseline {
std::int32_t geographic_to_conformal(double a, double b, double phi, double lambda, double phi0,
                                     double lambda0, double *out, double tol_xy, double tol);
std::int32_t conformal_to_geographic(double a, double b, double y, double x, double phi0,
                                     double *out, double tol_lat, double tol);
std::int32_t geographic_to_soldner(double a, double b, double phi, double lambda, double phi0,
                                   double lambda0, double *out, double tol_angle,
                                   double tol_length, double tol);
std::int32_t soldner_to_geographic(double a, double b, double y, double x, double phi0,
                                   double lambda0, double *out, double tol_angle,
                                   double tol_length, double tol);
}  // namespace baseline

namespace {

struct Tally {
    const char *name;
    long calls = 0;
    long differing = 0;
    long failures = 0;      // calls with a non-zero result code
    long nan_reported = 0;  // baseline 0 with a coordinate not a number, now a code
};

// Counts a call pair; the outputs start equal so that unwritten ones match.
void compare(Tally *tally, std::int32_t current, std::int32_t earlier, const double *out,
             const double *earlier_out) {
    ++tally->calls;
    if (current != 0) ++tally->failures;
    if (current != earlier || std::memcmp(out, earlier_out, 2 * sizeof(double)) != 0) {
        const bool earlier_nan = std::isnan(earlier_out[0]) || std::isnan(earlier_out[1]);
        if (earlier == 0 && earlier_nan && current != 0) {
            ++tally->nan_reported;
        } else {
            ++tally->differing;
        }
    }
}

void report(const char *range, const Tally *tallies) {
    for (int i = 0; i < 4; ++i) {
        const Tally &t = tallies[i];
        std::printf("%-5s %-24s %ld points, %ld differing, %ld with a result code, "
                    "%ld not-a-number reported\n",
                    range, t.name, t.calls, t.differing, t.failures, t.nan_reported);
    }
}

}  // namespace

int main(int argc, char **argv) {
    const long points = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long wide_points = argc > 2 ? std::atol(argv[2]) : points / 10;
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double degree = 0.0174532925199433;
    Tally tallies[4] = {{"geographic_to_conformal"}, {"conformal_to_geographic"},
                        {"geographic_to_soldner"}, {"soldner_to_geographic"}};

    for (long i = 0; i < points; ++i) {
        double a = 6377397.155;
        double b = 6356078.962818;
        if (i % 3 == 1) {
            a = 6378137.0;
            b = 6356752.314140347;
        } else if (i % 3 == 2) {
            a = 6370000.0 + 10000.0 * unit(random);
            b = a * (1.0 - 1.0 / (280.0 + 30.0 * unit(random)));
        }
        double tol_angle = 1e-10;
        double tol_length = 1e-4;
        double tol = 1e-12;
        if (i % 10 == 9) {
            tol_angle = std::pow(10.0, -6.0 - 8.0 * unit(random));
            tol_length = std::pow(10.0, -2.0 - 8.0 * unit(random));
            tol = std::pow(10.0, -8.0 - 8.0 * unit(random));
        }
        const double phi = (-80.0 + 160.0 * unit(random)) * degree;
        const double lambda0 = (-10.0 + 40.0 * unit(random)) * degree;
        const double phi0 = unit(random) < 0.3 ? 0.0 : (40.0 + 20.0 * unit(random)) * degree;
        const double l = (i % 4 == 0 ? (unit(random) - 0.5) * 2e-4 : (unit(random) - 0.5) * 12.0) * degree;

        double out[2] = {0.0, 0.0};
        double earlier[2] = {0.0, 0.0};
        compare(&tallies[0],
                geographic_to_conformal(a, b, phi, lambda0 + l, phi0, lambda0, out, tol_length, tol),
                baseline::geographic_to_conformal(a, b, phi, lambda0 + l, phi0, lambda0, earlier,
                                                  tol_length, tol),
                out, earlier);
        double y = out[0];
        double x = out[1];
        compare(&tallies[1], conformal_to_geographic(a, b, y, x, phi0, out, tol_angle, tol),
                baseline::conformal_to_geographic(a, b, y, x, phi0, earlier, tol_angle, tol), out,
                earlier);

        compare(&tallies[2],
                geographic_to_soldner(a, b, phi, lambda0 + l, phi0, lambda0, out, tol_angle,
                                      tol_length, tol),
                baseline::geographic_to_soldner(a, b, phi, lambda0 + l, phi0, lambda0, earlier,
                                                tol_angle, tol_length, tol),
                out, earlier);
        y = out[0];
        x = out[1];
        compare(&tallies[3],
                soldner_to_geographic(a, b, y, x, phi0, lambda0, out, tol_angle, tol_length, tol),
                baseline::soldner_to_geographic(a, b, y, x, phi0, lambda0, earlier, tol_angle,
                                                tol_length, tol),
                out, earlier);
    }

    Tally wide[4] = {{"geographic_to_conformal"}, {"conformal_to_geographic"},
                     {"geographic_to_soldner"}, {"soldner_to_geographic"}};
    for (long i = 0; i < wide_points; ++i) {
        const double a = i % 2 ? 6378137.0 : 6377397.155;
        const double b = i % 2 ? 6356752.314140347 : 6356078.962818;
        const double phi = i % 5 == 0 ? 0.0 : (-100.0 + 200.0 * unit(random)) * degree;
        const double lambda0 = (-20.0 + 40.0 * unit(random)) * degree;
        const double lambda = i % 7 == 0 ? lambda0 + (unit(random) - 0.5) * 1e-4
                                         : (-200.0 + 400.0 * unit(random)) * degree;
        const double phi0 = (-90.0 + 180.0 * unit(random)) * degree;
        const double y = (unit(random) - 0.5) * std::pow(10.0, 9.0 * unit(random));
        const double x = (unit(random) - 0.5) * std::pow(10.0, 9.0 * unit(random));

        double out[2] = {0.0, 0.0};
        double earlier[2] = {0.0, 0.0};
        compare(&wide[0], geographic_to_conformal(a, b, phi, lambda, phi0, lambda0, out, 1e-4, 1e-12),
                baseline::geographic_to_conformal(a, b, phi, lambda, phi0, lambda0, earlier, 1e-4,
                                                  1e-12),
                out, earlier);
        out[0] = out[1] = earlier[0] = earlier[1] = 0.0;
        compare(&wide[1], conformal_to_geographic(a, b, y, x, phi0, out, 1e-10, 1e-12),
                baseline::conformal_to_geographic(a, b, y, x, phi0, earlier, 1e-10, 1e-12), out,
                earlier);
        out[0] = out[1] = earlier[0] = earlier[1] = 0.0;
        compare(&wide[2],
                geographic_to_soldner(a, b, phi, lambda, phi0, lambda0, out, 1e-10, 1e-4, 1e-12),
                baseline::geographic_to_soldner(a, b, phi, lambda, phi0, lambda0, earlier, 1e-10,
                                                1e-4, 1e-12),
                out, earlier);
        out[0] = out[1] = earlier[0] = earlier[1] = 0.0;
        compare(&wide[3],
                soldner_to_geographic(a, b, y, x, phi0, lambda0, out, 1e-10, 1e-4, 1e-12),
                baseline::soldner_to_geographic(a, b, y, x, phi0, lambda0, earlier, 1e-10, 1e-4,
                                                1e-12),
                out, earlier);
    }

    report("near", tallies);
    report("wide", wide);
    long differing = 0;
    for (int i = 0; i < 4; ++i) differing += tallies[i].differing + wide[i].differing;
    return differing == 0 ? 0 : 1;
}
