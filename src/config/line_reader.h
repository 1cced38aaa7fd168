// The line reader shared by every file reader of the library.
//
// Files are line-oriented text in which blank lines and lines whose first
// non-blank character is '#' carry no data. A scrambled file begins with an
// integer key on a line of its own; every byte s at position p of a later
// significant line (position 0 is its first non-blank character) stands for
// (s + (p mod K) - K + 1) mod 256, the line feed excepted.
#ifndef LAGETRANS_CONFIG_LINE_READER_H
#define LAGETRANS_CONFIG_LINE_READER_H

#include <cstdint>
#include <cstdio>

// Size of every line buffer: at most 999 characters and the terminator.
constexpr int kLineBufferSize = 1000;

// What read_config_line delivered.
enum LineKind : int {
    kCommentLine = 0,     // nothing delivered; ask again
    kDataLine = 1,        // a data line
    kQuotedDataLine = 2,  // a data line beginning with a double quote
    kEndOfFile = 100      // end of file, failed read or negative key
};

// Delivers the next significant line of file into line (kLineBufferSize
// bytes), descrambled with config_key (0 plain, 1 or more scrambled, negative
// fails every read). The line starts at its first non-blank character and
// keeps its line feed when it fits; a physical line longer than 999
// characters is delivered in parts.
int read_config_line(std::FILE *file, char *line, std::int32_t config_key);

// Passes over the line that read_config_line(file, line, config_key) would
// deliver next and returns what it would have returned, except that both
// kinds of data line are reported as kDataLine. Lines are divided exactly
// as read_config_line divides them, but only the first character of a
// line is decoded: forward-only readers use it to pass over lines whose
// contents they do not need.
int skip_config_line(std::FILE *file, std::int32_t config_key);

// Copies the text between the first two double quotes of text into
// destination, which holds capacity bytes. Returns the number of characters
// copied (1 to capacity - 1), or 0 when the text holds no such quoted text,
// the quoted text is empty or does not fit. On failure destination may hold
// a partial, unterminated copy.
int extract_quoted(const char *text, char *destination, int capacity);

// Reads the key header of a scrambled file: a decimal integer as "%d" reads
// it, and the one character after it. Returns false when no integer can be
// read or the file ends right after it.
bool read_config_key(std::FILE *file, std::int32_t *config_key);

#endif
