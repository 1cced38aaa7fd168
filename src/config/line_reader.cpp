#include "config/line_reader.h"

#include <climits>

#include "config/text_file.h"

namespace {

// Blank characters of the C locale.
inline bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The byte that a stored byte s at position p stands for, key K >= 1.
inline unsigned char descramble(unsigned char s, std::int64_t p, std::int32_t key) {
    const std::int64_t value = static_cast<std::int64_t>(s) + (p % key) - key + 1;
    return static_cast<unsigned char>(((value % 256) + 256) % 256);
}

// Reads the rest of a line as fgets would into line[start...], up to and
// including the line feed, until the buffer holds 999 characters. Returns
// the number of characters stored from start on.
int read_rest_of_line(std::FILE *file, char *line, int start) {
    int n = start;
    while (n < kLineBufferSize - 1) {
        const int c = text_getc(file);
        if (c == EOF) break;
        line[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[n] = '\0';
    return n - start;
}

}  // namespace

int read_config_line(std::FILE *file, char *line, std::int32_t config_key) {
    if (config_key < 0) return kEndOfFile;

    int c;
    for (;;) {
        c = text_getc(file);
        if (c == EOF) return kEndOfFile;
        // In a scrambled file every byte before the first significant one is
        // decoded as if it stood at position 0; line feeds stay.
        if (config_key > 0 && c != '\n') c = descramble(static_cast<unsigned char>(c), 0, config_key);
        if (!is_blank(c)) break;
    }

    if (c == '#') {
        // The comment's text is not used; a read that yields nothing fails.
        return read_rest_of_line(file, line, 0) == 0 ? kEndOfFile : kCommentLine;
    }

    line[0] = static_cast<char>(c);
    read_rest_of_line(file, line, 1);

    if (config_key > 0) {
        for (int p = 1; line[p] != '\0' && line[p] != '\n'; ++p) {
            line[p] = static_cast<char>(descramble(static_cast<unsigned char>(line[p]), p, config_key));
        }
    }
    return c == '"' ? kQuotedDataLine : kDataLine;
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
