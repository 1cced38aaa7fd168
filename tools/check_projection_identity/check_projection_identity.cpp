// Runs the four projections of this tree and of a baseline revision (built
// into namespace baseline) on the same random points and counts the results
// that differ in any bit, result codes included.
//
//   check_projection_identity [points]     (default 1000000)
//
// The points cover both ellipsoids of the test suite and random ones,
// latitudes of ±80 degrees, up to 6 degrees and within 1e-4 degrees of the
// central meridian; one call in ten takes random tolerances instead of the
// core's, so that the series and iterations end after other numbers of
// terms. The inverse operations start from the forward results.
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
    long differing = 0;
    long failures = 0;  // calls with a non-zero result code
};

// Counts a call pair; the outputs start equal so that unwritten ones match.
void compare(Tally *tally, std::int32_t current, std::int32_t earlier, const double *out,
             const double *earlier_out) {
    if (current != 0) ++tally->failures;
    if (current != earlier || std::memcmp(out, earlier_out, 2 * sizeof(double)) != 0) ++tally->differing;
}

}  // namespace

int main(int argc, char **argv) {
    const long points = argc > 1 ? std::atol(argv[1]) : 1000000;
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

    long differing = 0;
    for (const Tally &t : tallies) {
        std::printf("%-24s %ld points, %ld differing, %ld with a result code\n", t.name, points,
                    t.differing, t.failures);
        differing += t.differing;
    }
    return differing == 0 ? 0 : 1;
}
