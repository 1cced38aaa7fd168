/*
 * Both loops store a unit before testing it for zero, so a text that ends early is already
 * terminated; only narrow_copy adds a terminator after a cut.
 */
#include "api/text_copy.h"

void narrow_copy(const lagetrans_char *source, char *destination, int capacity) {
    if (capacity <= 0) return;
    int i = 0;
    for (; i < capacity - 1; ++i) {
        const char byte = static_cast<char>(static_cast<unsigned>(source[i]) & 0xFFu);
        destination[i] = byte;
        if (byte == '\0') return;
    }
    // Capacity 4 cuts "ABCDE" to "ABC".
    destination[i] = '\0';
}

void wide_copy(const char *source, lagetrans_char *destination, int capacity) {
    for (int i = 0; i < capacity; ++i) {
        const unsigned char byte = static_cast<unsigned char>(source[i]);
        destination[i] = static_cast<lagetrans_char>(byte);
        if (byte == 0) return;
    }
}
