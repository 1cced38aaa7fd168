#include "text/decimal_number.h"

#include <charconv>
#include <cmath>

namespace {

// Longest number text read through a copy (a decimal comma is turned into
// a point there); longer texts are no coordinates.
constexpr size_t kLongestCommaNumber = 128;

bool parse_with_point(const char *first, const char *last, double *value) {
    // from_chars takes a minus sign but no plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return false;
    }
    const std::from_chars_result result = std::from_chars(first, last, *value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(*value);
}

}  // namespace

bool parse_decimal(std::string_view text, char decimal_mark, double *value) {
    if (decimal_mark == '.') {
        return parse_with_point(text.data(), text.data() + text.size(), value);
    }
    if (text.size() > kLongestCommaNumber) return false;
    char copy[kLongestCommaNumber];
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') return false;
        copy[i] = text[i] == ',' ? '.' : text[i];
    }
    return parse_with_point(copy, copy + text.size(), value);
}

bool reads_with_mark(std::string_view text, char decimal_mark) {
    double ignored;
    return text.find(decimal_mark) != std::string_view::npos &&
           parse_decimal(text, decimal_mark, &ignored);
}

void append_decimal(std::string *text, double value, int decimals, char decimal_mark) {
    char buffer[400];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::fixed, decimals);
    if (decimal_mark != '.') {
        for (char *c = buffer; c != result.ptr; ++c) {
            if (*c == '.') *c = decimal_mark;
        }
    }
    text->append(buffer, result.ptr);
}
