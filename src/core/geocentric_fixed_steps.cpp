/*
 * Converts geocentric points to geographic coordinates with a pass count that each single-point
 * function fixes and the block function takes from its caller. Single points travel as a block of
 * one, so they run the same kernel as larger blocks, in whichever compilation of the lanes the
 * macro selects. No state is kept between calls.
 */
#include "core/geocentric_fixed_steps.h"

#include <cmath>
#include <limits>

#include "core/bowring_lanes.h"
#include "core/geocentric.h"
#include "projection/lane_target.h"

namespace {

// One point by bowring_block (bowring_lanes.h).
std::int32_t bowring(int passes, bool angles, double a, double b, double x, double y, double z,
                     double *plh, GeographicSines *sines) {
    const double xyz[3] = {x, y, z};
    std::int32_t code = 0;
    geocentric_to_geographic_block(passes, angles, a, b, 1, xyz, plh, sines, &code);
    return code;
}

}  // namespace

std::int32_t geocentric_to_geographic_fixed(double a, double b, double x, double y, double z,
                                            double *plh) {
    // The kernel takes a place for the sines in any case; here they are dropped on return.
    GeographicSines sines;
    return bowring(kBowringPasses, true, a, b, x, y, z, plh, &sines);
}

std::int32_t geocentric_to_geographic_fixed_sines(double a, double b, double x, double y,
                                                  double z, double *plh, GeographicSines *sines) {
    return bowring(kBowringPasses, true, a, b, x, y, z, plh, sines);
}

std::int32_t geocentric_to_geographic_near_surface(double a, double b, double x, double y,
                                                   double z, double *plh,
                                                   GeographicSines *sines) {
    return bowring(kNearSurfacePasses, true, a, b, x, y, z, plh, sines);
}

std::int32_t geocentric_to_height_and_sines(double a, double b, double x, double y, double z,
                                            double *h, GeographicSines *sines) {
    // With angles false the first two values are not numbers, so the triple stays local and only
    // the height goes out.
    double plh[3];
    const std::int32_t code = bowring(kBowringPasses, false, a, b, x, y, z, plh, sines);
    // After a nonzero code, such as 90, plh is still uninitialised; the test keeps it from being
    // read and leaves *h as it was.
    if (code == 0) *h = plh[2];
    return code;
}

void geocentric_to_geographic_block(int passes, bool angles, double a, double b, int count,
                                    const double *xyz, double *plh, GeographicSines *sines,
                                    std::int32_t *codes) {
    // count is not checked here, so callers must split longer runs into blocks of at most
    // kPointBlock.
    LAGETRANS_LANES_CALL(bowring_block, passes, angles, a, b, count, xyz, plh, sines, codes);
}
