// Texts handed to the callers of the C interface: into their buffers, cut
// at a character boundary, with the size the whole text needs.
#ifndef LAGETRANS_PREPARED_C_TEXT_OUTPUT_H
#define LAGETRANS_PREPARED_C_TEXT_OUTPUT_H

#include <cstdint>
#include <string>

#include "lagetrans.h"

namespace lagetrans::c_interface {

// Writes utf8 into text (size bytes, terminator included) and the size it
// needs into *needed (may be null). Returns 0, LAGETRANS_ERROR_TEXT_TRUNCATED
// or LAGETRANS_ERROR_INVALID_ARGUMENT (text null or size negative).
std::int32_t write_text(const std::string &utf8, char *text, std::int32_t size,
                        std::int32_t *needed) noexcept;

// The same as UTF-16 units. Throws std::bad_alloc.
std::int32_t write_text(const std::string &utf8, lagetrans_char *text, std::int32_t size,
                              std::int32_t *needed);

// A caller's UTF-16 text (null for "") as UTF-8.
std::string utf8_of(const lagetrans_char *units);

}  // namespace lagetrans::c_interface

#endif
