#include "text/decimal_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

namespace {

// The length of the group separator at text[i], 0 when there is none
// there; mark is the decimal mark, which cannot separate groups.
size_t group_separator_at(std::string_view text, size_t i, char mark, bool blank_groups) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c == ' ' && blank_groups) || c == '\'' || c == 0xA0) return 1;
    if ((c == '.' || c == ',') && c != static_cast<unsigned char>(mark)) return 1;
    const std::string_view rest = text.substr(i);
    if (rest.substr(0, 2) == "\xC2\xA0") return 2;
    if (rest.substr(0, 3) == "\xE2\x80\x89" || rest.substr(0, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parse_grouped_decimal(std::string_view text, char decimal_mark, double *value,
                           bool blank_groups) {
    if (parse_decimal(text, decimal_mark, value)) return true;
    if (text.size() > kLongestCommaNumber) return false;
    // The digits with the groups' separators taken out, and a point as the
    // decimal mark.
    char plain[kLongestCommaNumber + 1];
    size_t length = 0;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain[length++] = text[i++];
    size_t group = 0;             // digits of the current group
    std::string_view separator;   // the groups' separator, once seen
    bool first_group = true;
    while (i < text.size() && text[i] != decimal_mark) {
        if (is_digit(text[i])) {
            plain[length++] = text[i++];
            ++group;
            continue;
        }
        const size_t width = group_separator_at(text, i, decimal_mark, blank_groups);
        if (width == 0) return false;
        const std::string_view this_one = text.substr(i, width);
        if (separator.empty()) separator = this_one;
        if (this_one != separator) return false;
        if (first_group ? (group < 1 || group > 3) : group != 3) return false;
        first_group = false;
        group = 0;
        i += width;
    }
    // Grouped at all, and the last group whole.
    if (separator.empty() || group != 3) return false;
    if (i < text.size()) {
        plain[length++] = '.';
        ++i;
        size_t fraction = 0;
        while (i < text.size() && is_digit(text[i])) {
            plain[length++] = text[i++];
            ++fraction;
        }
        if (i != text.size()) return false;
        if (fraction == 0) return false;
    }
    return parse_decimal(std::string_view(plain, length), '.', value);
}

int decimal_marks(std::string_view text, bool blank_groups) {
    double ignored;
    int marks = 0;
    if (parse_grouped_decimal(text, '.', &ignored, blank_groups)) marks |= kPointMark;
    if (parse_grouped_decimal(text, ',', &ignored, blank_groups)) marks |= kCommaMark;
    return marks;
}

namespace {

// 10^k, exact in a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMostQuickDecimals = 15;

// Every integer below 2^52 has at most 16 decimal digits.
constexpr int kDigitsBelow2To52 = 16;

// "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight digits of n (below 10^8), leading zeros included, two at a
// time.
void write_eight_digits(std::uint32_t n, char *out) {
    for (int k = 6; k >= 0; k -= 2) {
        const std::uint32_t pair = n % 100;
        n /= 100;
        std::memcpy(out + k, kDigitPairs + 2 * pair, 2);
    }
}

// The sixteen digits of n (below 10^16), leading zeros included: two
// halves, whose chains of multiplications run side by side.
void write_sixteen_digits(std::uint64_t n, char *out) {
    write_eight_digits(static_cast<std::uint32_t>(n / 100000000), out);
    write_eight_digits(static_cast<std::uint32_t>(n % 100000000), out + 8);
}

// append_decimal for the numbers of coordinates, by integer arithmetic:
// false (nothing written) where it cannot decide the rounding, which
// to_chars then does from the exact binary value. Below 2^52 every half
// k + 1/2 is a double, and the product |value|·10^decimals rounds
// monotonically: the computed product lies on the same side of each half
// as the exact one, or on the half itself, where the exact value decides.
bool append_decimal_quickly(std::string *text, double value, int decimals, char decimal_mark) {
    if (decimals < 0 || decimals > kMostQuickDecimals) return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < 0x1p52)) return false;  // not a number, or too large for the units
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact
    if (fraction == 0.5) return false;
    const std::uint64_t digits =
        static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    char all[kDigitsBelow2To52];
    write_sixteen_digits(digits, all);
    // The leading zeros go, but those before and after the mark that the
    // decimals need.
    int start = 0;
    while (start < kDigitsBelow2To52 - 1 - decimals && all[start] == '0') ++start;
    char buffer[kDigitsBelow2To52 + 2];
    char *end = buffer;
    if (std::signbit(value)) *end++ = '-';
    const int units = kDigitsBelow2To52 - decimals;
    std::memcpy(end, all + start, static_cast<std::size_t>(units - start));
    end += units - start;
    if (decimals > 0) {
        *end++ = decimal_mark;
        std::memcpy(end, all + units, static_cast<std::size_t>(decimals));
        end += decimals;
    }
    text->append(buffer, end);
    return true;
}

}  // namespace

void append_decimal(std::string *text, double value, int decimals, char decimal_mark) {
    if (append_decimal_quickly(text, value, decimals, decimal_mark)) return;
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
