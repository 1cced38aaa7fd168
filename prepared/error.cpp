// Failures of the prepared interface, the German message texts and what a
// result code means for its point.
#include <vector>

#include "errors/messages.h"
#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace lagetrans {

namespace {

// The datum grids' codes, which the exports do not know.
constexpr const char *kOutsideGridsText =
    "Punkt außerhalb aller Gitter der Datumsverschiebung (NTv2)";
constexpr const char *kGridNoConvergenceText =
    "Keine Konvergenz bei der Umkehrung der Datumsverschiebung mit dem Gitter (NTv2)";
constexpr const char *kGridFallbackText =
    "Punkt außerhalb aller Gitter der Datumsverschiebung (NTv2), mit den sieben Parametern "
    "transformiert";

std::string library_message(std::int32_t code, const std::string &file) {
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

}  // namespace

std::string message(std::int32_t code, const std::string &file) {
    if (code == kOutsideGrids) return kOutsideGridsText;
    if (code == kGridNoConvergence) return kGridNoConvergenceText;
    if (is_grid_fallback(code)) {
        const std::int32_t rest = without_grid_fallback(code);
        if (rest == 0) return kGridFallbackText;
        // Only the height model's codes come with a complete point.
        if (rest < 1000 || is_grid_fallback(rest)) return "";
        const std::string height = library_message(rest, file);
        return height.empty() ? "" : std::string(kGridFallbackText) + "; " + height;
    }
    return library_message(code, file);
}

GridError::GridError(std::string file, std::string reason)
    : std::runtime_error(file + ": " + reason),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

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
    // A point marked for the seven parameters' fallback is what its code
    // without the mark says; the mark itself is is_grid_fallback's.
    code = without_grid_fallback(code);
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
