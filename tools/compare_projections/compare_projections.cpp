// The largest differences of the library's Gauss-Krueger and Soldner
// projections from exact references: GeographicLib's TransverseMercatorExact
// (scale 1 on the central meridian) and its CassiniSoldner, which solves the
// geodesics exactly. Where PROJ is present its tmerc (default algorithm and
// +approx) and cass are measured against the same references.
//
// Points lie between 47 and 56 degrees of latitude; Gauss-Krueger out to 6
// degrees from the central meridian, Soldner out to 3 degrees, grouped in
// bands. For each band: forward (plane difference, metres), inverse from the
// exact plane coordinates (angle difference, radians) and, for the library,
// forward then inverse (radians). The library runs with the tolerances that
// the transformation core passes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <GeographicLib/CassiniSoldner.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include "projection/projections.h"

#ifdef LAGETRANS_HAVE_PROJ
#include <proj.h>
#endif

namespace {

// Semi-axes in metres. Both are stored because the library takes a and b; the references want the
// flattening, which each comparison derives as (a - b) / a, about 1/299.15 for Bessel.
struct Ellipsoid {
    const char *name;
    double a;
    double b;
};

constexpr Ellipsoid kEllipsoids[] = {{"Bessel", 6377397.155, 6356078.962818},
                                     {"GRS80", 6378137.0, 6356752.314140347}};
// The PROJ definitions below carry the same meridian as the literal text +lon_0=9, so a change
// here has to be made there too.
constexpr double kLon0 = 9.0;  // central meridian, degrees
// Radians in one degree: multiplying turns degrees into radians, dividing turns them back.
const double kDegree = GeographicLib::Math::degree();

// Largest differences seen in one band, and where.
struct Extremes {
    double forward = 0.0;     // metres
    double inverse = 0.0;     // radians
    double round_trip = 0.0;  // radians
    // Place of the maximum: latitude and offset from the central meridian, both in degrees. It
    // stays 0, 0 while no difference above zero has been seen.
    double forward_lat = 0.0, forward_dl = 0.0;
    double inverse_lat = 0.0, inverse_dl = 0.0;
    int points = 0;
};

// Value and place change together, and only for a strictly larger difference, so among equal ones
// the first point is kept.
void note_forward(Extremes *e, double difference, double lat, double dl) {
    if (difference > e->forward) {
        e->forward = difference;
        e->forward_lat = lat;
        e->forward_dl = dl;
    }
}

void note_inverse(Extremes *e, double difference, double lat, double dl) {
    if (difference > e->inverse) {
        e->inverse = difference;
        e->inverse_lat = lat;
        e->inverse_dl = dl;
    }
}

void print_row(const char *who, const char *band, const Extremes &e, bool with_round_trip) {
    std::printf("  %-18s %-14s %7d  fwd %9.3e m (%.1f, %+.4f)  inv %9.3e rad (%.1f, %+.4f)", who, band,
                e.points, e.forward, e.forward_lat, e.forward_dl, e.inverse, e.inverse_lat,
                e.inverse_dl);
    // The round trip is measured for the library only; printing it for a PROJ row would show the
    // initial 0 as if it were a result.
    if (with_round_trip) std::printf("  there+back %9.3e rad", e.round_trip);
    std::printf("\n");
}

#ifdef LAGETRANS_HAVE_PROJ
// A PROJ projection from its definition; null when PROJ refuses it.
PJ *make_projection(PJ_CONTEXT *context, const std::string &definition) {
    PJ *projection = proj_create(context, definition.c_str());
    if (projection == nullptr) std::fprintf(stderr, "PROJ refuses %s\n", definition.c_str());
    return projection;
}

std::string ellipsoid_parameters(const Ellipsoid &el) {
    char text[128];
    // 17 significant digits bring a double back unchanged, so PROJ computes with exactly the same
    // axes. The leading space lets the text be appended to a definition.
    std::snprintf(text, sizeof text, " +a=%.17g +b=%.17g +units=m +no_defs", el.a, el.b);
    return text;
}
#endif

// Longitude differences (degrees) from the central meridian: 0 and both
// sides in steps of 0.05 degrees out to `limit`, with the short distances
// near the central meridian (given as ordinates in metres at latitude lat).
std::vector<double> longitude_offsets(double limit, double a, double lat) {
    std::vector<double> offsets = {0.0};
    const double ordinates[] = {0.5, 2.0, 10.0, 50.0, 100.0, 150.0, 190.0, 199.0, 199.9, 200.0, 201.0,
                                250.0, 300.0, 500.0, 750.0, 1000.0, 1500.0, 2000.0, 2500.0, 2999.0,
                                3001.0, 4000.0};
    // An ordinate y spans the angle y / (a cos lat) on the parallel: at 47 degrees on Bessel, 200
    // m give about 4.6e-5 rad or 0.00263 degrees. The radius ignores the flattening, so the
    // ordinates are met only approximately.
    for (double y : ordinates) offsets.push_back(y / (a * std::cos(lat * kDegree)) / kDegree);
    // Multiplying i avoids the error that repeated adding would build up, and the 1e-9 keeps the
    // last step (i = 120 for 6 degrees) even if the product rounds to just above the limit.
    for (int i = 1; i * 0.05 <= limit + 1e-9; ++i) offsets.push_back(i * 0.05);
    std::vector<double> both;
    for (double d : offsets) {
        both.push_back(d);
        // Zero has no mirror image and is entered once. A limit of 6 degrees thus gives 1 + 2 *
        // (22 + 120) = 285 offsets, one of 3 degrees 165.
        if (d != 0.0) both.push_back(-d);
    }
    return both;
}

// Measures one ellipsoid over the whole grid, 91 latitudes with 285 offsets each, and prints one
// row per projection and band. The origin latitude is 0 throughout, so northings count from the
// equator as in the reference.
void compare_gauss_krueger(const Ellipsoid &el) {
    const double f = (el.a - el.b) / el.a;
    const GeographicLib::TransverseMercatorExact exact(el.a, f, 1.0);
    const char *bands[] = {"<= 3.5 deg", "3.5 - 6 deg"};
    Extremes ours[2];
#ifdef LAGETRANS_HAVE_PROJ
    PJ_CONTEXT *context = proj_context_create();
    const std::string base = "+proj=tmerc +lat_0=0 +lon_0=9 +k_0=1 +x_0=0 +y_0=0" + ellipsoid_parameters(el);
    PJ *tmerc = make_projection(context, base);
    PJ *tmerc_approx = make_projection(context, base + " +approx");
    Extremes proj[2];
    Extremes proj_approx[2];
#endif
    // A whole-number counter reaches both ends, 47.0 and 56.0, without drift.
    for (int i = 0; i <= 90; ++i) {
        const double lat = 47.0 + 0.1 * i;
        for (double dl : longitude_offsets(6.0, el.a, lat)) {
            // The margin keeps the grid step at 3.5 degrees in the inner band despite rounding.
            const int band = std::fabs(dl) <= 3.5 + 1e-9 ? 0 : 1;
            const double lon = kLon0 + dl;
            double east;
            double north;
            exact.Forward(kLon0, lat, lon, east, north);

            double plane[2];
            double geo[2];
            double back[2];
            // geo starts from the reference's plane coordinates, so it shows the error of the
            // inverse alone; back starts from the library's own and shows whether its two
            // directions agree, even where both deviate from the reference.
            if (geographic_to_conformal(el.a, el.b, lat * kDegree, lon * kDegree, 0.0, kLon0 * kDegree,
                                        plane, 1e-4, 1e-12) != 0 ||
                conformal_to_geographic(el.a, el.b, east, north, 0.0, geo, 1e-10, 1e-12) != 0 ||
                conformal_to_geographic(el.a, el.b, plane[0], plane[1], 0.0, back, 1e-10, 1e-12) != 0) {
                std::printf("  failure at %.2f %+.4f\n", lat, dl);
                // Skips the PROJ part as well, so the rows of a band rest on the same points.
                continue;
            }
            Extremes &e = ours[band];
            ++e.points;
            // The larger of the two coordinate differences, not the distance between the points.
            note_forward(&e, std::fmax(std::fabs(plane[0] - east), std::fabs(plane[1] - north)), lat, dl);
            // conformal_to_geographic is not given a central meridian and returns the longitude
            // relative to it, hence the comparison with dl and not with lon.
            note_inverse(&e, std::fmax(std::fabs(geo[0] - lat * kDegree), std::fabs(geo[1] - dl * kDegree)),
                         lat, dl);
            e.round_trip = std::fmax(e.round_trip, std::fmax(std::fabs(back[0] - lat * kDegree),
                                                             std::fabs(back[1] - dl * kDegree)));
#ifdef LAGETRANS_HAVE_PROJ
            // The two arrays run in parallel: targets[k] collects the results of projections[k]
            // for the current band.
            PJ *projections[] = {tmerc, tmerc_approx};
            Extremes *targets[] = {&proj[band], &proj_approx[band]};
            for (int k = 0; k < 2; ++k) {
                if (projections[k] == nullptr) continue;
                // PROJ takes longitude before latitude, in radians. Where it cannot transform a
                // point it returns HUGE_VAL, which appears in the table as an infinite difference.
                const PJ_COORD xy =
                    proj_trans(projections[k], PJ_FWD, proj_coord(lon * kDegree, lat * kDegree, 0, 0));
                const PJ_COORD lp = proj_trans(projections[k], PJ_INV, proj_coord(east, north, 0, 0));
                ++targets[k]->points;
                note_forward(targets[k], std::fmax(std::fabs(xy.xy.x - east), std::fabs(xy.xy.y - north)),
                             lat, dl);
                // Unlike the library's inverse, PROJ adds lon_0 back, so its longitude is compared
                // with lon.
                note_inverse(targets[k],
                             std::fmax(std::fabs(lp.lp.phi - lat * kDegree),
                                       std::fabs(lp.lp.lam - lon * kDegree)),
                             lat, dl);
            }
#endif
        }
    }
    std::printf("Gauss-Krueger on %s against TransverseMercatorExact (max difference, at lat, dl)\n",
                el.name);
    for (int band = 0; band < 2; ++band) print_row("lagetrans", bands[band], ours[band], true);
#ifdef LAGETRANS_HAVE_PROJ
    for (int band = 0; band < 2; ++band) print_row("PROJ tmerc", bands[band], proj[band], false);
    for (int band = 0; band < 2; ++band) print_row("PROJ tmerc +approx", bands[band], proj_approx[band], false);
    // proj_destroy accepts null, so a refused definition needs no test here. The context goes last
    // because the projections were created in it.
    proj_destroy(tmerc);
    proj_destroy(tmerc_approx);
    proj_context_destroy(context);
#endif
}

// Follows the same scheme as compare_gauss_krueger, with lat0 in degrees as the latitude where the
// northing is zero. All three sides have to get the same origin, or the northings would differ by
// a meridian arc.
void compare_soldner(const Ellipsoid &el, double lat0) {
    const double f = (el.a - el.b) / el.a;
    const GeographicLib::Geodesic geodesic(el.a, f);
    const GeographicLib::CassiniSoldner exact(lat0, kLon0, geodesic);
    const char *bands[] = {"< 3 km", "3 km - 2 deg", "2 - 3 deg"};
    Extremes ours[3];
#ifdef LAGETRANS_HAVE_PROJ
    PJ_CONTEXT *context = proj_context_create();
    char head[96];
    std::snprintf(head, sizeof head, "+proj=cass +lat_0=%.17g +lon_0=9 +x_0=0 +y_0=0", lat0);
    PJ *cass = make_projection(context, head + ellipsoid_parameters(el));
    Extremes proj[3];
#endif
    for (int i = 0; i <= 90; ++i) {
        const double lat = 47.0 + 0.1 * i;
        for (double dl : longitude_offsets(3.0, el.a, lat)) {
            const double lon = kLon0 + dl;
            double east;
            double north;
            exact.Forward(lat, lon, east, north);
            // The inner band goes by the reference's ordinate in metres, the others by the angle.
            // Even the smallest regular step, 0.05 degrees, is over 3.1 km at 56 degrees, so the
            // first band is filled only by the central meridian and the short ordinates.
            const int band = std::fabs(east) < 3000.0 ? 0 : (std::fabs(dl) <= 2.0 + 1e-9 ? 1 : 2);

            double plane[2];
            double geo[2];
            double back[2];
            if (geographic_to_soldner(el.a, el.b, lat * kDegree, lon * kDegree, lat0 * kDegree,
                                      kLon0 * kDegree, plane, 1e-10, 1e-4, 1e-12) != 0 ||
                soldner_to_geographic(el.a, el.b, east, north, lat0 * kDegree, kLon0 * kDegree, geo, 1e-10,
                                      1e-4, 1e-12) != 0 ||
                soldner_to_geographic(el.a, el.b, plane[0], plane[1], lat0 * kDegree, kLon0 * kDegree, back,
                                      1e-10, 1e-4, 1e-12) != 0) {
                std::printf("  failure at %.2f %+.4f\n", lat, dl);
                continue;
            }
            Extremes &e = ours[band];
            ++e.points;
            note_forward(&e, std::fmax(std::fabs(plane[0] - east), std::fabs(plane[1] - north)), lat, dl);
            // soldner_to_geographic is given the central meridian and returns the full longitude,
            // so lon is the value to compare with here, not dl.
            note_inverse(&e, std::fmax(std::fabs(geo[0] - lat * kDegree), std::fabs(geo[1] - lon * kDegree)),
                         lat, dl);
            e.round_trip = std::fmax(e.round_trip, std::fmax(std::fabs(back[0] - lat * kDegree),
                                                             std::fabs(back[1] - lon * kDegree)));
#ifdef LAGETRANS_HAVE_PROJ
            if (cass != nullptr) {
                const PJ_COORD xy = proj_trans(cass, PJ_FWD, proj_coord(lon * kDegree, lat * kDegree, 0, 0));
                const PJ_COORD lp = proj_trans(cass, PJ_INV, proj_coord(east, north, 0, 0));
                ++proj[band].points;
                note_forward(&proj[band], std::fmax(std::fabs(xy.xy.x - east), std::fabs(xy.xy.y - north)),
                             lat, dl);
                note_inverse(&proj[band],
                             std::fmax(std::fabs(lp.lp.phi - lat * kDegree),
                                       std::fabs(lp.lp.lam - lon * kDegree)),
                             lat, dl);
            }
#endif
        }
    }
    std::printf("Soldner on %s, origin latitude %.1f, against CassiniSoldner (max difference, at lat, dl)\n",
                el.name, lat0);
    for (int band = 0; band < 3; ++band) print_row("lagetrans", bands[band], ours[band], true);
#ifdef LAGETRANS_HAVE_PROJ
    // If PROJ refused the definition, these rows still appear, with 0 points and zero differences.
    for (int band = 0; band < 3; ++band) print_row("PROJ cass", bands[band], proj[band], false);
    proj_destroy(cass);
    proj_context_destroy(context);
#endif
}

}  // namespace

// Only prints measurements and sets no limits, so the exit code is 0 however large the differences
// are.
int main() {
    for (const Ellipsoid &el : kEllipsoids) compare_gauss_krueger(el);
    for (const Ellipsoid &el : kEllipsoids) {
        // The origin 52.4 lies inside the latitude range, giving northings of both signs; the
        // origin on the equator makes every meridian arc long.
        for (double lat0 : {52.4, 0.0}) compare_soldner(el, lat0);
    }
    return 0;
}
