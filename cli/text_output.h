// Text between the tool (UTF-8) and the library (16-bit units standing for
// Latin-1 characters, or UTF-16 in the message texts).
//
// The library keeps only the low 8 bits of every unit it is given, so paths
// go to it byte by byte: each byte of the path (UTF-8 on the command line)
// becomes one unit, and reaches the file system as that same byte. The
// names it reads from its files come back as units 0 to 255, Latin-1.
#ifndef LAGETRANS_CLI_TEXT_OUTPUT_H
#define LAGETRANS_CLI_TEXT_OUTPUT_H

#include <string>
#include <vector>

#include "lagetrans.h"

// UTF-8 of Latin-1 bytes.
std::string latin1_to_utf8(const std::string &latin1);

// Text of unknown encoding (a line of the user's file, a path) made UTF-8:
// unchanged when it is valid UTF-8, else read as Latin-1.
std::string text_to_utf8(const std::string &text);

// UTF-8 of a zero-terminated text of 16-bit units, read as UTF-16; a lone
// surrogate becomes U+FFFD.
std::string units_to_utf8(const lagetrans_char *units);

// The bytes of a zero-terminated text of units (the low 8 bits of each,
// as the library reads them).
std::string units_to_bytes(const lagetrans_char *units);

// Zero-terminated units, one per byte of text, for texts that the library
// passes to the file system.
std::vector<lagetrans_char> bytes_to_units(const std::string &bytes);

// Zero-terminated UTF-16 of UTF-8 text, for texts that only appear in a
// message; a byte that is not part of valid UTF-8 is taken as Latin-1.
std::vector<lagetrans_char> utf8_to_utf16(const std::string &utf8);

// Number of characters (code points) of UTF-8 text, for column widths.
int utf8_length(const std::string &utf8);

#endif
