// The directory of reference systems: the default one, the checks on a
// directory given by the user, and its loading for a command.
#ifndef LAGETRANS_CLI_DATA_DIRECTORY_H
#define LAGETRANS_CLI_DATA_DIRECTORY_H

#include <optional>
#include <string>

#include "lagetrans/prepared.hpp"

// The directory used without -d: the example systems found relative to
// the executable, as installed (<prefix>/bin/../share/lagetrans/systems)
// or as the build copies them beside the tool in its build tree, when they
// hold a catalogue "DEFAULT". Empty when they do not.
std::string default_data_directory();

// The directory of the running executable, empty where it cannot be found.
std::string executable_directory();

// The directory text the library receives: trailing separators removed
// (a lone "/" stays). Returns false with an error text when the library
// cannot take it whole (longer than lagetrans::kMaxDirectoryBytes, or empty).
bool library_directory(const std::string &given, std::string *directory, std::string *error);

// The directory for a command: given (the -d argument; nullptr when there
// was none) made a library directory, or else the default directory.
// False with an error text when neither works.
bool choose_directory(const std::string *given, std::string *directory, std::string *error);

// Loads the directory for command and reports what the load passed over
// (Directory::notes). When it cannot be loaded, reports why and gives
// nothing.
std::optional<lagetrans::Directory> load_directory(const char *command,
                                                   const std::string &directory);

// Reports the load notes of directory for command, one message each.
void report_load_notes(const char *command, const lagetrans::Directory &directory);

#endif
