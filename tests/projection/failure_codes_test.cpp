// Every result code of the four projections: each case makes exactly one
// series or iteration miss its tolerance, and out must stay as it was; the
// same for values that are not numbers.
//
// A tolerance of 0 or below is never reached by a series whose terms do not
// vanish, nor by an iteration that has not reached its fixed point to the
// last bit. Where two loops share a tolerance, the cases use a very flat
// unit ellipsoid (e² = 0.9), whose series converge slowly enough to part:
// with tol = 3.4e-5, about twice the hundredth c_n, the factor sum S still
// converges, while E(φ) near the pole, with its larger terms, does not.
#include <cmath>
#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "projection/projections.h"
#include "projection_cases.h"

namespace {

using projection_cases::kBessel;
using projection_cases::kDegree;

constexpr double kA = kBessel.a;
constexpr double kB = kBessel.b;
const double kFlatB = std::sqrt(0.1);      // a = 1, e² = 0.9
const double kEccentricB = std::sqrt(0.9);  // a = 1, e² = 0.1
constexpr double kFlatTol = 3.4e-5;

const double kPhi0 = 52.4 * kDegree;
const double kLambda0 = 9.0 * kDegree;
const double kPhi = 52.0 * kDegree;
const double kLambda = 10.5 * kDegree;
constexpr double kY = 102000.0;  // a Soldner or Gauss-Krueger point 1.5 degrees east
constexpr double kX = -44000.0;

struct FailureCase {
    const char *name;
    std::int32_t (*call)(double *out);
    std::int32_t code;
};

std::ostream &operator<<(std::ostream &os, const FailureCase &c) { return os << c.name; }

const FailureCase kCases[] = {
    // geographic_to_conformal
    {"ConformalForwardIteration",
     [](double *out) { return geographic_to_conformal(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, -1.0, 1e-12); },
     501},
    {"ConformalForwardArcFactor",
     [](double *out) { return geographic_to_conformal(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, 1e-4, 0.0); },
     502},
    {"ConformalForwardMeridianArc",
     [](double *out) { return geographic_to_conformal(1.0, kFlatB, 0.5, 0.6, 1.5, 0.5, out, 1e-4, kFlatTol); },
     503},
    // conformal_to_geographic
    {"ConformalInverseArcFactor",
     [](double *out) { return conformal_to_geographic(kA, kB, kY, kX, kPhi0, out, 1e-10, 0.0); },
     301},
    {"ConformalInverseMeridianArc",
     [](double *out) { return conformal_to_geographic(1.0, kFlatB, 0.1, 0.1, 1.5, out, 1e-10, kFlatTol); },
     302},
    // Near the pole |sin p| is close to 1 and the complex terms fall slower
    // than the c_n.
    {"ConformalInverseComplexSeries",
     [](double *out) { return conformal_to_geographic(1.0, kFlatB, 0.0, 1.0, 0.0, out, 1e-10, kFlatTol); },
     303},
    // Far out (y = 1.5 a) the complex fixed point repels while its series
    // still converge.
    {"ConformalInverseComplexIteration",
     [](double *out) { return conformal_to_geographic(1.0, kEccentricB, 1.5, 0.0, 0.0, out, 1e-10, 1e-12); },
     304},
    {"ConformalInverseLatitude",
     [](double *out) { return conformal_to_geographic(kA, kB, kY, kX, kPhi0, out, -1.0, 1e-12); },
     305},
    // geographic_to_soldner
    {"SoldnerForwardArcFactor",
     [](double *out) { return geographic_to_soldner(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, 1e-10, 1e-4, 0.0); },
     401},
    {"SoldnerForwardMeridianArc",
     [](double *out) { return geographic_to_soldner(1.0, kFlatB, 0.5, 0.6, 1.5, 0.5, out, 1e-10, 1e-4, kFlatTol); },
     402},
    {"SoldnerForwardFootpoint",
     [](double *out) { return geographic_to_soldner(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, -1.0, 1e-4, 1e-12); },
     403},
    // The footpoint iteration reaches its fixed point exactly; the ordinate
    // series' terms never vanish.
    {"SoldnerForwardOrdinate",
     [](double *out) { return geographic_to_soldner(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, 1e-10, 0.0, 1e-12); },
     404},
    {"SoldnerForwardFootpointArc",
     [](double *out) { return geographic_to_soldner(1.0, kFlatB, 1.4, 0.6, 0.0, 0.5, out, 1e-10, 1e-4, kFlatTol); },
     405},
    // soldner_to_geographic
    {"SoldnerInverseArcFactor",
     [](double *out) { return soldner_to_geographic(kA, kB, kY, kX, kPhi0, kLambda0, out, 1e-10, 1e-4, 0.0); },
     201},
    {"SoldnerInverseMeridianArc",
     [](double *out) { return soldner_to_geographic(1.0, kFlatB, 0.1, 0.1, 1.5, 0.5, out, 1e-10, 1e-4, kFlatTol); },
     202},
    {"SoldnerInverseFootpointArc",
     [](double *out) { return soldner_to_geographic(1.0, kFlatB, 0.1, 1.0, 0.0, 0.5, out, 1e-10, 1e-4, kFlatTol); },
     203},
    {"SoldnerInverseFootpoint",
     [](double *out) { return soldner_to_geographic(kA, kB, kY, kX, kPhi0, kLambda0, out, -1.0, 1e-4, 1e-12); },
     204},
    {"SoldnerInverseTotalArc",
     [](double *out) { return soldner_to_geographic(kA, kB, kY, kX, kPhi0, kLambda0, out, 1e-10, 0.0, 1e-12); },
     205},
    // With the footpoint on the equator (x = 0, φ0 = 0) the footpoint
    // iteration is skipped, and on the flat ellipsoid the arc parameter
    // iteration contracts by only about 0.7 a pass.
    {"SoldnerInverseArcParameter",
     [](double *out) { return soldner_to_geographic(1.0, kFlatB, 0.5, 0.0, 0.0, 0.0, out, 1e-8, 1e-2, 1.0); },
     206},
    // The iterations reach their fixed points exactly; the longitude
    // series' terms never vanish.
    {"SoldnerInversePointLongitude",
     [](double *out) { return soldner_to_geographic(kA, kB, kY, kX, kPhi0, kLambda0, out, 0.0, 1e-4, 1e-12); },
     207},
    // West of the central meridian the arc parameter is small, so the
    // point's longitude terms (with a factor σ) converge where the
    // footpoint's (with π/2) do not.
    {"SoldnerInverseFootpointLongitude",
     [](double *out) { return soldner_to_geographic(1.0, kFlatB, -0.5, 0.0, 0.0, 0.0, out, 1e-8, 1e-2, 1.0); },
     208},
};

// Values that are not numbers: at a singular point of a formula, beyond the
// working range, or in an argument. They never satisfy a stop test, so the
// loop that meets them runs to its limit and reports its own code instead
// of a result 0 with coordinates that are not numbers.
constexpr double kBesselQuarterMeridian = 10000855.7644;  // metres
const FailureCase kNotANumberCases[] = {
    // On the equator the footpoint quotient sin β / sin β_f is 0/0, also on
    // the central meridian, inside the band of the short series.
    {"SoldnerForwardOnTheEquator",
     [](double *out) { return geographic_to_soldner(kA, kB, 0.0, kLambda, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     403},
    {"SoldnerForwardOnTheEquatorAtTheCentralMeridian",
     [](double *out) { return geographic_to_soldner(kA, kB, 0.0, kLambda0, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     403},
    // 91 degrees from the central meridian the fixed point runs away.
    {"ConformalForward91DegreesOut",
     [](double *out) { return geographic_to_conformal(kA, kB, 0.0, 100.0 * kDegree, 0.0, kLambda0, out, 1e-4, 1e-12); },
     501},
    // |sin p| far above 1: the complex series overflows.
    {"ConformalInverseFarEast",
     [](double *out) { return conformal_to_geographic(kA, kB, 3e7, 0.0, 0.0, out, 1e-10, 1e-12); },
     303},
    {"ConformalInverseFarWest",
     [](double *out) { return conformal_to_geographic(kA, kB, -3e7, 0.0, 0.0, out, 1e-10, 1e-12); },
     303},
    // At the pole sin z = 1 makes the isometric latitude 0/0.
    {"ConformalInverseAtThePole",
     [](double *out) { return conformal_to_geographic(kA, kB, 0.0, kBesselQuarterMeridian, 0.0, out, 1e-10, 1e-12); },
     305},
    // Half a turn of the great circle out (|y| = L/2) the arc sine of the
    // spherical longitude gets an argument below −1.
    {"SoldnerInverseHalfATurnWest",
     [](double *out) { return soldner_to_geographic(kA, kB, -19988728.85, 1000.0, 0.9, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     207},
    {"SoldnerInverseHalfATurnEast",
     [](double *out) { return soldner_to_geographic(kA, kB, 19988728.85, 1000.0, 0.9, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     207},
    // Arguments that are not numbers, each met first by another loop.
    {"ConformalForwardLatitude",
     [](double *out) { return geographic_to_conformal(kA, kB, NAN, kLambda, kPhi0, kLambda0, out, 1e-4, 1e-12); },
     501},
    {"ConformalForwardLatitudeOfOrigin",
     [](double *out) { return geographic_to_conformal(kA, kB, kPhi, kLambda, NAN, kLambda0, out, 1e-4, 1e-12); },
     503},
    {"ConformalInverseEasting",
     [](double *out) { return conformal_to_geographic(kA, kB, NAN, kX, kPhi0, out, 1e-10, 1e-12); },
     303},
    {"ConformalInverseLatitudeOfOrigin",
     [](double *out) { return conformal_to_geographic(kA, kB, kY, kX, NAN, out, 1e-10, 1e-12); },
     302},
    {"SoldnerForwardLatitude",
     [](double *out) { return geographic_to_soldner(kA, kB, NAN, kLambda, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     403},
    {"SoldnerForwardLatitudeOfOrigin",
     [](double *out) { return geographic_to_soldner(kA, kB, kPhi, kLambda, NAN, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     402},
    {"SoldnerInverseOrdinate",
     [](double *out) { return soldner_to_geographic(kA, kB, NAN, kX, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     206},
    {"SoldnerInverseAbscissa",
     [](double *out) { return soldner_to_geographic(kA, kB, kY, NAN, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     203},
    {"SoldnerInverseLatitudeOfOrigin",
     [](double *out) { return soldner_to_geographic(kA, kB, kY, kX, NAN, kLambda0, out, 1e-10, 1e-4, 1e-12); },
     202},
};

class ProjectionFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ProjectionFailure, ReturnsItsCodeAndLeavesOutAlone) {
    double out[2] = {-7.5, 8.25};
    EXPECT_EQ(GetParam().call(out), GetParam().code);
    EXPECT_EQ(out[0], -7.5);
    EXPECT_EQ(out[1], 8.25);
}

INSTANTIATE_TEST_SUITE_P(Codes, ProjectionFailure, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(NotANumber, ProjectionFailure, ::testing::ValuesIn(kNotANumberCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Near the footpoint at high latitudes rounding can carry the arc sine of
// the spherical longitude beyond 1, so the rigorous longitude of the point
// is not a number; within 200 m of the central meridian the short series
// gives the longitude instead, and the point is sound.
TEST(ProjectionNotANumber, UnusedRigorousLongitudeInsideTheShortSeriesBand) {
    for (int i = 0; i < 200; ++i) {
        const double y = (i - 100) * 1e-4;
        double out[2];
        ASSERT_EQ(soldner_to_geographic(kA, kB, y, 1000.0 * i, 80.0 * kDegree, kLambda0, out, 1e-10, 1e-4, 1e-12), 0) << y;
        EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1])) << y;
        // λ − λ0 ≈ y/(N·cos φ), N within 0.4 % of a here.
        EXPECT_NEAR(out[1] - kLambda0, y / (kA * std::cos(out[0])), 1e-10) << y;
    }
}

// The same point with the core's tolerances succeeds, so each case above
// fails only by its tolerance.
TEST(ProjectionFailureBase, SucceedsWithTheCoreTolerances) {
    double out[2];
    EXPECT_EQ(geographic_to_conformal(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, 1e-4, 1e-12), 0);
    EXPECT_EQ(conformal_to_geographic(kA, kB, kY, kX, kPhi0, out, 1e-10, 1e-12), 0);
    EXPECT_EQ(geographic_to_soldner(kA, kB, kPhi, kLambda, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12), 0);
    EXPECT_EQ(soldner_to_geographic(kA, kB, kY, kX, kPhi0, kLambda0, out, 1e-10, 1e-4, 1e-12), 0);
}

}  // namespace
