// The library's German message text of a result code, in UTF-8, as the
// prepared interface composes it.
#ifndef LAGETRANS_CLI_FAILURE_MESSAGE_H
#define LAGETRANS_CLI_FAILURE_MESSAGE_H

#include <cstdint>
#include <string>

// transfm_dll's text for code, naming file (UTF-8) where the text names a
// file. Empty for a code without a text.
std::string failure_message(std::int32_t code, const std::string &file);

// "code N: text" or, for a code without a text, "code N".
std::string describe_failure(std::int32_t code, const std::string &file);

#endif
