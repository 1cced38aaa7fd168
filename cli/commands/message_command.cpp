// lagetrans message: the library's German text of a result code.
#include <cstdio>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "commands/commands.h"
#include "lagetrans/prepared.hpp"

namespace {

const char *const kHelp =
    "Usage: lagetrans message CODE [FILE]\n"
    "\n"
    "Prints the message text of result code CODE, as the library composes it,\n"
    "naming FILE where the text names a file (the catalogue for 1, 2, 600-799,\n"
    "a definition file for 7-89 and 100, hoehe.ini from 1000 on).\n"
    "\n"
    "Exit status: 0 printed, 1 the code has no text, 2 wrong arguments.\n";

}  // namespace

// Turns CODE into its text and prints it; wrong arguments give kExitUsage, a well-formed code
// without a text gives kExitFailure.
int run_message(const std::vector<std::string> &args) {
    const char *command = "message";
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, {}, &parsed, &error)) return usage_error(command, error);
    if (parsed.help) {
        std::fputs(kHelp, stdout);
        return kExitSuccess;
    }
    if (parsed.positionals.empty()) return usage_error(command, "the result code is missing");
    if (parsed.positionals.size() > 2) {
        // Index 2 is the first argument too many, after CODE and FILE, so that is the one named.
        return usage_error(command, "too many arguments: \"" + parsed.positionals[2] + "\"");
    }
    std::int32_t code;
    if (!parse_int32(parsed.positionals[0], &code)) {
        return usage_error(command,
                           "the result code \"" + parsed.positionals[0] + "\" is not an integer");
    }
    // FILE is optional; without it the library gets an empty name to put into the text.
    const std::string file = parsed.positionals.size() == 2 ? parsed.positionals[1] : "";
    const std::string text = lagetrans::message(code, file);
    // An empty text is how a code without a message is recognised. It is reported as an error, so
    // that a script never takes an empty line for an answer.
    if (text.empty()) {
        report_error(command, "code " + std::to_string(code) + " has no message text");
        return kExitFailure;
    }
    std::printf("%s\n", text.c_str());
    return kExitSuccess;
}
