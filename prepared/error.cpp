// Failures of the prepared interface, the German message texts and what a
// result code means for its point.
#include <vector>

#include "errors/messages.h"
#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace lagetrans {

std::string message(std::int32_t code, const std::string &file) {
    const std::vector<lagetrans_char> name = encoding::utf8_to_utf16(file);
    // A text that names a file needs at most 91 units beside the name; one
    // without needs at most 129.
    const std::size_t size = name.size() + 91 > LAGETRANS_MESSAGE_SIZE
                                 ? name.size() + 91
                                 : static_cast<std::size_t>(LAGETRANS_MESSAGE_SIZE);
    std::vector<lagetrans_char> text(size, 0);
    compose_message(code, name.data(), text.data());
    return encoding::utf16_to_utf8(text.data());
}

namespace {

std::string code_with_text(std::int32_t code, const std::string &text) {
    if (text.empty()) return "code " + std::to_string(code);
    return "code " + std::to_string(code) + ": " + text;
}

}  // namespace

std::string describe_code(std::int32_t code, const std::string &file) {
    return code_with_text(code, message(code, file));
}

CodeClass classify_code(std::int32_t code) noexcept {
    if (code < 1) return CodeClass::success;
    if (code < 1000) return CodeClass::failed;
    return CodeClass::height_model_failure;
}

// The text is composed once, for what() and for text().
Error::Error(std::int32_t code, std::string file, std::int32_t lagestatus)
    : Error(code, file, lagestatus, message(code, file)) {}

Error::Error(std::int32_t code, std::string file, std::int32_t lagestatus, std::string text)
    : std::runtime_error(code_with_text(code, text)),
      code_(code),
      file_(std::move(file)),
      lagestatus_(lagestatus),
      text_(std::move(text)) {}

}  // namespace lagetrans
