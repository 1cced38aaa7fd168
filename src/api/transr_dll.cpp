#include "lagetrans.h"

// The transformation core is not available yet: nothing is written.
extern "C" int32_t transr_dll(const double *, const lagetrans_char *, const lagetrans_char *,
                              double *, const lagetrans_char *, const double *,
                              const lagetrans_char *, const double *, int32_t, int32_t, int32_t,
                              const lagetrans_char *) {
    return 112;
}
