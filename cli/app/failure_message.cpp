/*
 * Fetches the library's text for a result code and puts the number before it, or gives the number
 * alone when the text is empty.
 */
#include "app/failure_message.h"

#include "lagetrans/prepared.hpp"

std::string failure_message(std::int32_t code, const std::string &file) {
    return lagetrans::message(code, file);
}

std::string describe_failure(std::int32_t code, const std::string &file) {
    const std::string text = failure_message(code, file);
    if (text.empty()) return "code " + std::to_string(code);
    return "code " + std::to_string(code) + ": " + text;
}
