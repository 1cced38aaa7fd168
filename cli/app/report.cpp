/*
 * Builds a command's messages in one form: usage_error goes through report_error and that through
 * report_to, so the prefix is set in a single place.
 */
#include "app/report.h"

void report_to(std::FILE *out, const char *command, const std::string &message) {
    std::fprintf(out, "lagetrans %s: %s\n", command, message.c_str());
}

void report_error(const char *command, const std::string &message) {
    report_to(stderr, command, message);
}

int usage_error(const char *command, const std::string &message) {
    report_error(command, message);
    std::fprintf(stderr, "Try 'lagetrans %s --help'.\n", command);
    return kExitUsage;
}

std::string counted(std::int64_t count, const char *one, const char *many) {
    // Only exactly 1 takes the singular, so 0 gives "0 points".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
