// Conversion between the caller's 16-bit text and the library's 8-bit text.
//
// Inside the library every text is 8-bit and zero-terminated; a byte and a
// 16-bit unit of the same value stand for the same Latin-1 character.
#ifndef LAGETRANS_API_TEXT_COPY_H
#define LAGETRANS_API_TEXT_COPY_H

#include "lagetrans.h"

// Copies unit by unit, keeping the low 8 bits of each unit, and stops after
// storing a 0 byte (so a unit whose low byte is 0, such as U+0100, ends the
// text). At most capacity - 1 characters are stored, always terminated.
void narrow_copy(const lagetrans_char *source, char *destination, int capacity);

// Copies byte by byte, each byte becoming the unit of the same value, and
// stops after storing the terminator; writes at most capacity units. A
// source that does not end within capacity units is left unterminated, as
// the library's own names always end within their sizes.
void wide_copy(const char *source, lagetrans_char *destination, int capacity);

#endif
