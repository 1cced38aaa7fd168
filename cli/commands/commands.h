// The subcommands of the tool. Each takes the arguments after its name and
// returns the process's exit status.
#ifndef LAGETRANS_CLI_COMMANDS_H
#define LAGETRANS_CLI_COMMANDS_H

#include <string>
#include <vector>

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // some point or item failed
constexpr int kExitUsage = 2;    // wrong arguments, or nothing could be set up

int run_transform(const std::vector<std::string> &args);
int run_list(const std::vector<std::string> &args);
int run_show(const std::vector<std::string> &args);
int run_message(const std::vector<std::string> &args);
int run_scramble(const std::vector<std::string> &args);
int run_unscramble(const std::vector<std::string> &args);

// Writes "lagetrans COMMAND: message" to standard error.
void report_error(const char *command, const std::string &message);

// Writes the error and a pointer to the command's help; returns kExitUsage.
int usage_error(const char *command, const std::string &message);

#endif
