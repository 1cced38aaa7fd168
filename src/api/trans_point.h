// The point driver: one point from one Lagestatus to another, through the
// catalogue "DEFAULT" and both systems' definition files of a directory.
#ifndef LAGETRANS_API_TRANS_POINT_H
#define LAGETRANS_API_TRANS_POINT_H

#include <cstdint>

// x, y, z: the point in the source system (as transform_point's input).
// directory: 8-bit text of at most 99 characters. height_mode: 'N' or 'n'
// for a normal height, any other byte for an ellipsoidal one.
// out: 4 doubles, written by the transformation only.
// Names (8-bit): source_name and target_name 100 bytes, the types 14, the
// ellipsoids 11; each holds what its definition file gave before a
// failure. entry_codes: 2 integers, the catalogue entry codes of source and
// target, -1 for a system not found or not looked up.
// Result 0, the catalogue's codes (1, 2, 100, 600 + i, 700 + i), 93 (a
// Lagestatus not in the catalogue), the definition files' codes (7 to 89,
// 100), or a positive code of the transformation; a negative one counts as
// success.
std::int32_t trans_point(double x, double y, double z, std::int32_t source_lagestatus,
                         std::int32_t target_lagestatus, const char *directory, char height_mode,
                         double *out, char *source_name, std::int32_t *entry_codes,
                         char *source_type, char *source_ellipsoid, char *target_name,
                         char *target_type, char *target_ellipsoid);

#endif
