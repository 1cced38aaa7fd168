/*
 * Turns a result code and a file name into UTF-8 text by having transfm_dll fill a UTF-16 buffer
 * sized for the name.
 */
#include "failure_message.h"

#include <vector>

#include "lagetrans.h"
#include "text_output.h"

std::string failure_message(std::int32_t code, const std::string &file) {
    const std::vector<lagetrans_char> name = utf8_to_utf16(file);
    // A text with a file name needs 91 units beside the name; one without
    // needs at most 129.
    const size_t size = name.size() + 91 > LAGETRANS_MESSAGE_SIZE ? name.size() + 91
                                                                  : LAGETRANS_MESSAGE_SIZE;
    // Zeros throughout, so a call that writes nothing reads back as an empty string.
    std::vector<lagetrans_char> message(size, 0);
    transfm_dll(code, name.data(), message.data());
    return units_to_utf8(message.data());
}

std::string describe_failure(std::int32_t code, const std::string &file) {
    const std::string text = failure_message(code, file);
    // An empty text leaves the number alone, without a dangling colon.
    if (text.empty()) return "code " + std::to_string(code);
    return "code " + std::to_string(code) + ": " + text;
}
