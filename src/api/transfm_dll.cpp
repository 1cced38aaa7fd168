#include "lagetrans.h"

// The message table is not available yet: every code gives the empty text.
extern "C" void transfm_dll(int32_t, const lagetrans_char *, lagetrans_char *message) {
    message[0] = 0;
}
