/*
 * Sorts systems by plain, case-sensitive comparison of their names, which must be null-terminated.
 */
#include "core/system_type.h"

#include <cstring>

CoordinateKind coordinate_kind(const char *projection_type) {
    if (std::strncmp(projection_type, "Soldner", 7) == 0) return kSoldnerCoordinates;
    if (std::strncmp(projection_type, "Gauss-Krueger", 13) == 0) return kGaussKruegerCoordinates;
    if (std::strncmp(projection_type, "Geographisch", 12) == 0) return kGeographicCoordinates;
    if (std::strncmp(projection_type, "Geozentrisch", 12) == 0) return kGeocentricCoordinates;
    return kUnknownCoordinates;
}

bool is_bessel_ellipsoid(const char *ellipsoid_name) {
    return std::strncmp(ellipsoid_name, "Bessel", 6) == 0;
}

bool same_ellipsoid(const char *first, const char *second) {
    // Stricter than the prefix test above: "Bessel" and "Bessel 1841" both count as Bessel, yet
    // they are not the same ellipsoid here.
    return std::strcmp(first, second) == 0;
}
