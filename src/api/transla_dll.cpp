#include "lagetrans.h"

// Reading of system definition files is not available yet: nothing is
// written and the file counts as one that cannot be opened.
extern "C" int32_t transla_dll(const lagetrans_char *, const lagetrans_char *, int32_t, int32_t,
                               lagetrans_char *, lagetrans_char *, lagetrans_char *, double *) {
    return 7;
}

extern "C" int32_t translz_dll(const lagetrans_char *, const lagetrans_char *, int32_t, int32_t,
                               lagetrans_char *, lagetrans_char *, lagetrans_char *, int32_t *,
                               double *) {
    return 7;
}
