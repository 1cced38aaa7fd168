// Text between the library's files (Latin-1 bytes), its message texts
// (UTF-16 units) and the callers of the prepared interface (UTF-8).
#ifndef LAGETRANS_PREPARED_TEXT_ENCODING_H
#define LAGETRANS_PREPARED_TEXT_ENCODING_H

#include <string>
#include <vector>

#include "lagetrans.h"

namespace lagetrans::detail {

// UTF-8 of Latin-1 bytes.
std::string latin1_to_utf8(const std::string &latin1);

// Zero-terminated UTF-16 of text that is UTF-8 where it is valid; every
// byte that is not part of a valid UTF-8 sequence is taken as Latin-1.
std::vector<lagetrans_char> utf8_to_utf16(const std::string &text);

// UTF-8 of zero-terminated UTF-16 units; a lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(const lagetrans_char *units);

}  // namespace lagetrans::detail

#endif
