// Undulation of the Bessel datum from the height model file "hoehe.ini".
#ifndef LAGETRANS_HEIGHT_UNDULATION_H
#define LAGETRANS_HEIGHT_UNDULATION_H

#include <cstdint>

// Undulation (height anomaly) of the Bessel datum at the point (longitude,
// latitude), radians on the Bessel ellipsoid, in metres: ellipsoidal height =
// normal height + undulation. directory is 8-bit text; "" and "." mean the
// working directory. *undulation is 0 on every failure.
// Result 0, 27 to 48, 90, 100 to 110, 127, 128.
std::int32_t compute_undulation(const char *directory, double longitude, double latitude,
                                double *undulation);

#endif
