// What every command reports: its exit status and its messages, which go
// to standard error as "lagetrans COMMAND: message".
#ifndef LAGETRANS_CLI_APP_REPORT_H
#define LAGETRANS_CLI_APP_REPORT_H

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // some point or item failed
constexpr int kExitUsage = 2;    // wrong arguments, or nothing could be set up

// "lagetrans COMMAND: message", with its line feed, to out.
void report_to(std::FILE *out, const char *command, const std::string &message);

// The same to standard error.
void report_error(const char *command, const std::string &message);

// Writes the error and a pointer to the command's help; returns kExitUsage.
int usage_error(const char *command, const std::string &message);

// "1 point", "2 points".
std::string counted(std::int64_t count, const char *one, const char *many);

#endif
