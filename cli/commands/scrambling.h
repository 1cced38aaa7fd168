// Scrambled definition files (".tr0") as whole texts: the key header, then
// every line stored by the library's own scrambling (config/scrambling.h),
// with the checks that the reader will get each byte back.
#ifndef LAGETRANS_CLI_SCRAMBLING_H
#define LAGETRANS_CLI_SCRAMBLING_H

#include <cstdint>
#include <string>

// The longest line (from its first non-blank character) that the line
// reader takes in one piece.
constexpr std::int64_t kLongestScrambledLine = 999;

// Where and why a text cannot be scrambled.
struct ScrambleFault {
    std::int64_t line = 0;    // counted from 1
    std::int64_t column = 0;  // byte in the line, counted from 1
    std::string reason;
};

// Scrambles plain text (carriage returns before line feeds dropped, as the
// library's text mode drops them) with key, key header included. Refuses a
// character whose stored byte the reader would not get back: a line feed
// (it would end the line), a NUL (it would end the line's text), a
// Ctrl-Z (26, the end of a file in the text mode of Windows) or a carriage
// return directly before the line's end (text mode would drop it); and a
// line longer than kLongestScrambledLine, which the reader would split.
bool scramble_text(const std::string &plain, std::int32_t key, std::string *scrambled,
                   ScrambleFault *fault);

// Reads the key header of a scrambled text (an integer as "%d" reads it,
// and the one character after it) and descrambles the rest as the
// library's line reader does. A key of 0 leaves the rest as it is. False
// with an error text when there is no key, the text ends right after it,
// or the key is negative (the reader then reads no line at all).
bool unscramble_text(const std::string &scrambled, std::string *plain, std::int32_t *key,
                     std::string *error);

#endif
