// Conversion of a double to a 32-bit integer, truncating toward zero.
#ifndef LAGETRANS_CORE_TRUNCATION_H
#define LAGETRANS_CORE_TRUNCATION_H

#include <cstdint>

// trunc(v) for zone numbers, zone widths and base meridians. A value outside
// the 32-bit range, or NaN, gives INT32_MIN, the value the x86-64 conversion
// instruction produces, instead of the undefined behaviour of a plain cast;
// such a value only arises from coordinates far outside any zone.
inline std::int32_t truncate_to_int32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

#endif
