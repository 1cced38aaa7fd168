/*
 * Shifts bytes by key - 1 down to 0, repeating every key positions; scramble_line applies
 * scramble_byte along a line, and descramble_byte undoes it.
 */
#include "config/scrambling.h"

unsigned char scramble_byte(unsigned char c, std::int64_t position, std::int32_t key) {
    const std::int64_t value = static_cast<std::int64_t>(c) - position % key + key - 1;
    return static_cast<unsigned char>(((value % 256) + 256) % 256);
}

unsigned char descramble_byte(unsigned char s, std::int64_t position, std::int32_t key) {
    const std::int64_t value = static_cast<std::int64_t>(s) + position % key - key + 1;
    // The remainder keeps the sign of value, hence the added 256: s = 0 at position 0 with key 5
    // gives -4, then 252.
    return static_cast<unsigned char>(((value % 256) + 256) % 256);
}

bool is_scrambling_blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t scramble_line(const char *line, std::size_t length, std::int32_t key, char *stored) {
    std::size_t first = 0;
    while (first < length && is_scrambling_blank(static_cast<unsigned char>(line[first]))) ++first;
    // first is settled before any byte is written, so stored may overwrite line.
    for (std::size_t i = 0; i < length; ++i) {
        const std::int64_t position = i < first ? 0 : static_cast<std::int64_t>(i - first);
        stored[i] =
            static_cast<char>(scramble_byte(static_cast<unsigned char>(line[i]), position, key));
    }
    return first;
}
