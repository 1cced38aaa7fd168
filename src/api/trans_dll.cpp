#include "lagetrans.h"

// The point driver is not available yet: nothing is written.
extern "C" int32_t trans_dll(double, double, double, int32_t, int32_t, const lagetrans_char *,
                             const void *, double *, lagetrans_char *, int32_t *,
                             lagetrans_char *, lagetrans_char *, lagetrans_char *,
                             lagetrans_char *, lagetrans_char *) {
    return 93;
}
