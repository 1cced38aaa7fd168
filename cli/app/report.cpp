#include <cstdio>

#include "commands/commands.h"

void report_error(const char *command, const std::string &message) {
    std::fprintf(stderr, "lagetrans %s: %s\n", command, message.c_str());
}

int usage_error(const char *command, const std::string &message) {
    report_error(command, message);
    std::fprintf(stderr, "Try 'lagetrans %s --help'.\n", command);
    return kExitUsage;
}
