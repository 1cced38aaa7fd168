#include "text_output.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "lagetrans/prepared.h"
#include "text_encoding.h"

namespace lagetrans::c_interface {

namespace {

std::int32_t clamped_size(std::size_t size) {
    const std::size_t most = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(size, most));
}

// Copies length units (the text without its terminator) into a buffer of
// size units, keeping whole characters: fits(end) tells whether the text
// may be cut before unit end.
template <typename Unit, typename CutsBefore>
std::int32_t copy_units(const Unit *units, std::size_t length, Unit *text, std::int32_t size,
                        std::int32_t *needed, const CutsBefore &cuts_before) {
    if (size < 0 || (size > 0 && text == nullptr)) return LAGETRANS_ERROR_INVALID_ARGUMENT;
    if (needed != nullptr) *needed = clamped_size(length + 1);
    if (static_cast<std::size_t>(size) > length) {
        std::copy(units, units + length, text);
        text[length] = 0;
        return 0;
    }
    if (size > 0) {
        std::size_t end = static_cast<std::size_t>(size) - 1;
        while (end > 0 && cuts_before(units[end])) --end;
        std::copy(units, units + end, text);
        text[end] = 0;
    }
    return LAGETRANS_ERROR_TEXT_TRUNCATED;
}

}  // namespace

std::int32_t write_text(const std::string &utf8, char *text, std::int32_t size,
                        std::int32_t *needed) noexcept {
    // A UTF-8 continuation byte (10xxxxxx) must stay with its lead byte.
    return copy_units(utf8.data(), utf8.size(), text, size, needed, [](char unit) {
        return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
    });
}

std::int32_t write_text(const std::string &utf8, lagetrans_char *text, std::int32_t size,
                              std::int32_t *needed) {
    const std::vector<lagetrans_char> units = encoding::utf8_to_utf16(utf8);
    // A low surrogate must stay with its high surrogate.
    return copy_units(units.data(), units.size() - 1, text, size, needed,
                      [](lagetrans_char unit) {
                          return unit >= 0xDC00 && unit <= 0xDFFF;
                      });
}

std::string utf8_of(const lagetrans_char *units) {
    return units == nullptr ? std::string() : encoding::utf16_to_utf8(units);
}

}  // namespace lagetrans::c_interface
