// The message texts: the input is a result code and a file name,
//   bytes 0-3  the code (int32); with the top bit clear it is folded into
//              -50 to 1249, where the codes with texts lie
//   the rest   the file name, 16-bit units, ended by the input or a 0 unit
// The message buffer is exactly as large as the interface asks for: 129
// units, or 91 plus the file name's length when that is more.
//
// Contracts checked on every input:
// - the text ends within the buffer, and nothing is written beyond it;
// - codes outside the ranges that have texts give the empty text;
// - the text of a code whose message names no file does not depend on the
//   file name (checked against a second call with another name).
#include "fuzz_support.h"

namespace {

// The codes that have a text.
bool has_text(int32_t c) {
    return c == 1 || c == 2 || (c >= 7 && c <= 48) || (c >= 70 && c <= 90) || c == 92 || c == 93 || c == 100 ||
           (c >= 112 && c <= 114) || c == 127 || c == 128 || (c >= 201 && c <= 208) ||
           (c >= 301 && c <= 305) || (c >= 401 && c <= 405) || (c >= 501 && c <= 503) ||
           (c >= 600 && c <= 799) || (c >= 1027 && c <= 1050) || c == 1090 ||
           (c >= 1100 && c <= 1110) || c == 1127 || c == 1128 || (c >= 1149 && c <= 1152) ||
           (c >= 1156 && c <= 1161);
}

// Codes whose text is a fixed text without the file name.
bool names_no_file(int32_t c) {
    return c == 90 || c == 92 || c == 93 || (c >= 201 && c <= 208) || (c >= 301 && c <= 305) ||
           (c >= 401 && c <= 405) || (c >= 501 && c <= 503) || c == 1090 || c == 1108;
}

std::vector<lagetrans_char> message_of(int32_t code, const std::vector<lagetrans_char> &file_name) {
    const std::size_t name_length = file_name.size() - 1;
    const std::size_t size = name_length + 91 > 129 ? name_length + 91 : 129;
    fuzz::Guarded<lagetrans_char> message(size);
    transfm_dll(code, file_name.data(), message.data());
    FUZZ_CHECK(message.guards_intact());
    const int length = fuzz::terminated_length(message.data(), size);
    FUZZ_CHECK(length >= 0);
    return std::vector<lagetrans_char>(message.data(), message.data() + length + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint32_t raw = 0;
    std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
    const int32_t code = (raw & 0x80000000u) == 0 ? static_cast<int32_t>(raw % 1300) - 50
                                                  : static_cast<int32_t>(raw);
    std::vector<lagetrans_char> file_name;
    for (std::size_t i = sizeof raw; i + 1 < size; i += 2) {
        lagetrans_char unit;
        std::memcpy(&unit, data + i, sizeof unit);
        if (unit == 0) break;
        file_name.push_back(unit);
    }
    file_name.push_back(0);

    const std::vector<lagetrans_char> message = message_of(code, file_name);
    if (!has_text(code)) FUZZ_CHECK(message.size() == 1);
    if (names_no_file(code)) FUZZ_CHECK(message == message_of(code, fuzz::wide("DEFAULT")));
    return 0;
}
