// Text between the tool (UTF-8) and the library (16-bit units standing for
// Latin-1 characters, or UTF-16 in the message texts).
//
// The library keeps only the low 8 bits of every unit it is given, so paths
// go to it byte by byte: each byte of the path (UTF-8 on the command line)
// becomes one unit, and reaches the file system as that same byte. The
// names it reads from its files come back as units 0 to 255, Latin-1. The
// conversions are those of the prepared interface (encoding/text_encoding),
// compiled into the tool as well.
#ifndef LAGETRANS_CLI_TEXT_OUTPUT_H
#define LAGETRANS_CLI_TEXT_OUTPUT_H

#include <string>
#include <vector>

#include "lagetrans.h"
#include "text_encoding.h"

using lagetrans::detail::bytes_to_units;
using lagetrans::detail::latin1_to_utf8;
using lagetrans::detail::text_to_utf8;
using lagetrans::detail::units_to_bytes;
using lagetrans::detail::utf8_length;
using lagetrans::detail::utf8_to_utf16;

// UTF-8 of a zero-terminated text of 16-bit units, read as UTF-16; a lone
// surrogate becomes U+FFFD.
inline std::string units_to_utf8(const lagetrans_char *units) {
    return lagetrans::detail::utf16_to_utf8(units);
}

#endif
