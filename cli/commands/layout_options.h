// The options that say how a text file of points is laid out, which
// transform and detect both take: --columns, --order and --decimal.
#ifndef LAGETRANS_CLI_COMMANDS_LAYOUT_OPTIONS_H
#define LAGETRANS_CLI_COMMANDS_LAYOUT_OPTIONS_H

#include <string>

#include "app/arguments.h"
#include "text/point_records.h"

// Reads them from parsed into rules; false with error set for a wrong one.
bool read_layout_options(ParsedArguments &parsed, LayoutRules *rules, std::string *error);

#endif
