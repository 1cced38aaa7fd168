// What a reference system is, as the transformation sees it: the kind of
// its coordinates from its projection type, and whether its ellipsoid is
// the Bessel ellipsoid of the hub datum.
#ifndef LAGETRANS_CORE_SYSTEM_TYPE_H
#define LAGETRANS_CORE_SYSTEM_TYPE_H

// Kind of coordinates, recognised by the leading characters of the
// projection type: "Soldner" (7), "Gauss-Krueger" (13), "Geographisch" (12),
// "Geozentrisch" (12). Anything else is kUnknownCoordinates.
enum CoordinateKind : int {
    kSoldnerCoordinates,
    kGaussKruegerCoordinates,
    kGeographicCoordinates,
    kGeocentricCoordinates,
    kUnknownCoordinates
};

CoordinateKind coordinate_kind(const char *projection_type);

// True when the ellipsoid name begins with the 6 characters "Bessel": the
// system is in the hub datum of every datum shift.
bool is_bessel_ellipsoid(const char *ellipsoid_name);

// True when the two ellipsoid names are equal in full (case-sensitive).
bool same_ellipsoid(const char *first, const char *second);

#endif
