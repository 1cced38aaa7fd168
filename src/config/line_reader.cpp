#include "config/line_reader.h"

#include <climits>

#include "config/scrambling.h"
#include "config/text_file.h"

namespace {

// Blank characters of the C locale.
inline bool is_blank(int c) { return c != EOF && is_scrambling_blank(static_cast<unsigned char>(c)); }

// Reads the rest of a line as fgets would into line[start...], up to and
// including the line feed, until the buffer holds 999 characters. Returns
// false when nothing could be read.
bool read_rest_of_line(std::FILE *file, char *line, int start) {
    if (text_gets(line + start, kLineBufferSize - start, file) != nullptr) return true;
    line[start] = '\0';
    return false;
}

}  // namespace

namespace {

// Reads up to the first significant character of the next line: blank
// characters, blank lines and, in a scrambled file, every byte before it
// decoded as if at position 0. Returns it, or EOF.
int first_significant_character(std::FILE *file, std::int32_t config_key) {
    for (;;) {
        int c = text_getc(file);
        if (c == EOF) return EOF;
        if (config_key > 0 && c != '\n') c = descramble_byte(static_cast<unsigned char>(c), 0, config_key);
        if (!is_blank(c)) return c;
    }
}

}  // namespace

int read_config_line(std::FILE *file, char *line, std::int32_t config_key) {
    if (config_key < 0) return kEndOfFile;

    const int c = first_significant_character(file, config_key);
    if (c == EOF) return kEndOfFile;

    if (c == '#') {
        // The comment's text is not used; a read that yields nothing fails.
        return read_rest_of_line(file, line, 0) ? kCommentLine : kEndOfFile;
    }

    line[0] = static_cast<char>(c);
    read_rest_of_line(file, line, 1);

    if (config_key > 0) {
        for (int p = 1; line[p] != '\0' && line[p] != '\n'; ++p) {
            line[p] = static_cast<char>(descramble_byte(static_cast<unsigned char>(line[p]), p, config_key));
        }
    }
    return c == '"' ? kQuotedDataLine : kDataLine;
}

int skip_config_line(std::FILE *file, std::int32_t config_key) {
    if (config_key < 0) return kEndOfFile;

    const int c = first_significant_character(file, config_key);
    if (c == EOF) return kEndOfFile;

    // The rest of the line as read_config_line would read it: up to 999
    // characters after '#', 998 after the first character of a data line.
    char rest[kLineBufferSize];
    if (c == '#') return read_rest_of_line(file, rest, 0) ? kCommentLine : kEndOfFile;
    read_rest_of_line(file, rest, 1);
    return kDataLine;
}

int extract_quoted(const char *text, char *destination, int capacity) {
    if (text[0] == '\0') return 0;
    const char *p = text;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '\0') return 0;
    ++p;
    int copied = 0;
    for (; *p != '\0'; ++p) {
        if (*p == '"') {
            if (copied == 0) return 0;
            destination[copied] = '\0';
            return copied;
        }
        if (copied >= capacity - 1) return 0;
        destination[copied++] = *p;
    }
    return 0;
}

bool read_config_key(std::FILE *file, std::int32_t *config_key) {
    // As "%d": leading blanks, an optional sign, at least one digit. The
    // character that ends the number is the one consumed after it.
    int c = text_getc(file);
    while (c != EOF && is_blank(c)) c = text_getc(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = (c == '-');
        c = text_getc(file);
    }
    if (c < '0' || c > '9') return false;
    // Accumulate as strtol does for a 64-bit long, saturating on overflow;
    // the conversion to the 32-bit key then keeps the low bits.
    long long value = 0;
    bool overflow = false;
    while (c >= '0' && c <= '9') {
        const int digit = c - '0';
        if (!overflow) {
            if (value > (LLONG_MAX - digit) / 10) overflow = true;
            else value = value * 10 + digit;
        }
        c = text_getc(file);
    }
    if (overflow) value = negative ? LLONG_MIN : LLONG_MAX;
    else if (negative) value = -value;
    if (c == EOF) return false;
    *config_key = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
    return true;
}
