#include "errors/messages.h"
#include "lagetrans.h"

// The message is composed straight into the caller's buffer, whose size the
// caller guarantees for the code it passes.
extern "C" void transfm_dll(int32_t code, const lagetrans_char *file_name,
                            lagetrans_char *message) {
    compose_message(code, file_name, message);
}
