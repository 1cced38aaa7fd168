/*
 * Converts text between Latin-1 bytes, UTF-8 and zero-terminated 16-bit units. Two helpers carry
 * the UTF-8 work: one appends a code point as bytes, the other validates and decodes one sequence,
 * returning length 0 as the signal to fall back to Latin-1. That fallback is per byte when
 * producing UTF-16 but covers the whole text when producing UTF-8. The functions share no state,
 * and those reading units rely on a terminating zero, since they take no length.
 */
#include "text_encoding.h"

namespace lagetrans::encoding {

namespace {

// Does no range check: callers pass at most 0x10FFFF and replace lone surrogates first. For
// example, 0xE4 takes the two-byte branch and gives C3 A4.
void append_utf8(std::string *out, unsigned long code_point) {
    if (code_point < 0x80) {
        out->push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when
// the bytes there are not valid UTF-8 (overlong forms and surrogates
// included).
std::size_t decode_utf8(const std::string &text, std::size_t i, unsigned long *code_point) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    unsigned long value;
    unsigned long smallest;
    if (lead < 0x80) {
        *code_point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The smallest value that needs this length exposes overlong forms: C0 80 decodes to 0,
        // below 0x80, and is refused at the end.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; checking here keeps the loop below
    // within the string.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code_point = value;
    return length;
}

}  // namespace

std::string latin1_to_utf8(const std::string &latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) append_utf8(&out, c);
    return out;
}

std::vector<lagetrans_char> utf8_to_utf16(const std::string &text) {
    std::vector<lagetrans_char> units;
    units.reserve(text.size() + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned long code_point;
        std::size_t length = decode_utf8(text, i, &code_point);
        // Consuming exactly one byte keeps the loop advancing and lets a valid sequence right
        // after the bad byte still be decoded.
        if (length == 0) {
            code_point = static_cast<unsigned char>(text[i]);
            length = 1;
        }
        // Zero is the terminator of the result, so text after an embedded zero byte is dropped.
        if (code_point == 0) break;
        if (code_point >= 0x10000) {
            // The 20 bits left are split in two halves: U+1F600 gives v = 0xF600, hence D83D and
            // DE00.
            const unsigned long v = code_point - 0x10000;
            units.push_back(static_cast<lagetrans_char>(0xD800 + (v >> 10)));
            units.push_back(static_cast<lagetrans_char>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<lagetrans_char>(code_point));
        }
        i += length;
    }
    units.push_back(0);
    return units;
}

std::string text_to_utf8(const std::string &text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned long code_point;
        const std::size_t length = decode_utf8(text, i, &code_point);
        // A single invalid sequence makes the whole text Latin-1, so valid multi-byte sequences
        // before it are also re-encoded byte by byte.
        if (length == 0) return latin1_to_utf8(text);
        i += length;
    }
    return text;
}

std::optional<std::string> units_to_bytes(const lagetrans_char *units) {
    std::string out;
    for (std::size_t i = 0; units[i] != 0; ++i) {
        if (units[i] > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(units[i]));
    }
    return out;
}

std::vector<lagetrans_char> bytes_to_units(const std::string &bytes) {
    std::vector<lagetrans_char> out;
    out.reserve(bytes.size() + 1);
    // The unsigned loop variable keeps bytes from 0x80 up in 128 to 255 instead of turning
    // negative.
    for (unsigned char c : bytes) out.push_back(static_cast<lagetrans_char>(c));
    out.push_back(0);
    return out;
}

int utf8_length(const std::string &utf8) {
    int count = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes are left out, so C3 A4 counts once; the input is not validated.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string utf16_to_utf8(const lagetrans_char *units) {
    std::string out;
    for (std::size_t i = 0; units[i] != 0; ++i) {
        const unsigned long unit = static_cast<unsigned long>(units[i]) & 0xFFFF;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The unit at i is not zero, so the next one exists and is at worst the terminator,
            // which fails the low surrogate test.
            const unsigned long low = static_cast<unsigned long>(units[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(&out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
            // The following unit is not consumed; the next round handles it on its own.
            append_utf8(&out, 0xFFFD);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            append_utf8(&out, 0xFFFD);
        } else {
            append_utf8(&out, unit);
        }
    }
    return out;
}

}  // namespace lagetrans::encoding
