// German message texts of the result codes.
#ifndef LAGETRANS_ERRORS_MESSAGES_H
#define LAGETRANS_ERRORS_MESSAGES_H

#include <cstdint>

#include "lagetrans.h"

// Writes the message text of code into message (wide text), with file_name
// where the text names a file; unknown codes give the empty text.
void compose_message(std::int32_t code, const lagetrans_char *file_name,
                     lagetrans_char *message);

#endif
