/*
 * Passes the point straight through, storing z twice, and returns 0.
 */
#include "lagetrans.h"

extern "C" int32_t test_dll(double x, double y, double z, double *out) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = z;
    return 0;
}
