// The datum-grid options of the commands that prepare a transformation:
// --grid FILE (repeatable, in priority order), --no-grid and
// --grid-fallback, and the lines of help that describe them.
#ifndef LAGETRANS_CLI_APP_GRID_OPTIONS_H
#define LAGETRANS_CLI_APP_GRID_OPTIONS_H

#include <string>
#include <vector>

#include "app/arguments.h"
#include "lagetrans/prepared.hpp"

// A command's own option specs with the three options added.
std::vector<OptionSpec> with_grid_options(std::vector<OptionSpec> own);

// Writes a command's help to standard output: the text before the option
// lines of the grids, those lines, the text after them.
void print_help_with_grid_options(const char *before, const char *after);

// Sets options->grids and options->grid_fallback from the parsed
// arguments. false with an error text for --grid beside --no-grid, an empty
// grid file name, or --grid-fallback without any grid (with --no-grid).
bool read_grid_options(const ParsedArguments &parsed, lagetrans::TransformationOptions *options,
                       std::string *error);

#endif
