// The two height flags with which the point driver calls the
// transformation, from the height mode and the kinds of both systems.
#ifndef LAGETRANS_CORE_HEIGHT_FLAGS_H
#define LAGETRANS_CORE_HEIGHT_FLAGS_H

#include <cstdint>

// normal_heights: the input heights are normal heights. A geocentric source
// carries a Z coordinate, not a height, so its flag stays 0; a geocentric
// target has no normal height to give. Flags are -1 or 0.
void choose_height_flags(bool normal_heights, const char *source_type, const char *target_type,
                         std::int32_t *source_height_flag, std::int32_t *target_height_flag);

#endif
