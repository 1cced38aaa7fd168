/*
 * Derives each flag from its own side's coordinate kind; normal_heights affects the source flag
 * alone.
 */
#include "core/height_flags.h"

#include "core/system_type.h"

void choose_height_flags(bool normal_heights, const char *source_type, const char *target_type,
                         std::int32_t *source_height_flag, std::int32_t *target_height_flag) {
    // With normal heights, a geocentric source and a non-geocentric target give 0 and -1.
    const bool source_geocentric = coordinate_kind(source_type) == kGeocentricCoordinates;
    const bool target_geocentric = coordinate_kind(target_type) == kGeocentricCoordinates;
    *source_height_flag = (normal_heights && !source_geocentric) ? -1 : 0;
    *target_height_flag = target_geocentric ? 0 : -1;
}
