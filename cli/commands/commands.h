// The subcommands of the tool. Each takes the arguments after its name and
// returns the process's exit status.
#ifndef LAGETRANS_CLI_COMMANDS_H
#define LAGETRANS_CLI_COMMANDS_H

#include <string>
#include <vector>

#include "app/report.h"

int run_transform(const std::vector<std::string> &args);
int run_list(const std::vector<std::string> &args);
int run_detect(const std::vector<std::string> &args);
int run_show(const std::vector<std::string> &args);
int run_datum(const std::vector<std::string> &args);
int run_message(const std::vector<std::string> &args);
int run_scramble(const std::vector<std::string> &args);
int run_unscramble(const std::vector<std::string> &args);

#endif
