// Text between the library's files (Latin-1 bytes), its message texts
// (UTF-16 units) and the callers of the prepared interface (UTF-8).
#ifndef LAGETRANS_PREPARED_TEXT_ENCODING_H
#define LAGETRANS_PREPARED_TEXT_ENCODING_H

#include <optional>
#include <string>
#include <vector>

#include "lagetrans.h"

namespace lagetrans::encoding {

// UTF-8 of Latin-1 bytes.
std::string latin1_to_utf8(const std::string &latin1);

// Zero-terminated UTF-16 of text that is UTF-8 where it is valid; every
// byte that is not part of a valid UTF-8 sequence is taken as Latin-1.
std::vector<lagetrans_char> utf8_to_utf16(const std::string &text);

// UTF-8 of zero-terminated UTF-16 units; a lone surrogate becomes U+FFFD.
std::string utf16_to_utf8(const lagetrans_char *units);

// Text of unknown encoding (a line of a user's file, a path) made UTF-8:
// unchanged when it is valid UTF-8, else read as Latin-1.
std::string text_to_utf8(const std::string &text);

// The bytes of zero-terminated units (the low 8 bits of each, as the
// library reads them), and zero-terminated units of bytes, one per byte, for
// texts that the library passes to the file system. units_to_bytes gives
// nothing when a unit lies above 255: its low 8 bits would name another
// file than the caller's (U+0141 "Ł" would become "A").
std::optional<std::string> units_to_bytes(const lagetrans_char *units);
std::vector<lagetrans_char> bytes_to_units(const std::string &bytes);

// Number of characters (code points) of UTF-8 text, for column widths.
int utf8_length(const std::string &utf8);

}  // namespace lagetrans::encoding

#endif
