// The directory of reference systems: the default one, the checks on a
// directory given by the user, and the paths of the files the library
// reads from it (shown in messages).
#ifndef LAGETRANS_CLI_DATA_DIRECTORY_H
#define LAGETRANS_CLI_DATA_DIRECTORY_H

#include <string>

// The directory used without -d: the installed copy beside the executable
// (<prefix>/bin/../share/lagetrans/systems), else data/systems of the
// source tree this tool was built from, else the installed copy at the
// configured prefix; the first that holds a catalogue "DEFAULT". Empty
// when none does.
std::string default_data_directory();

// The directory text the library receives: trailing separators removed
// (a lone "/" stays). Returns false with an error text when the library
// cannot take it whole (more than 99 bytes, or empty).
bool library_directory(const std::string &given, std::string *directory, std::string *error);

// The directory for a command: given (the -d argument; nullptr when there
// was none) made a library directory, or else the default directory.
// False with an error text when neither works.
bool choose_directory(const std::string *given, std::string *directory, std::string *error);

// The path under which the library opens file_name in directory: the bare
// name for ".", else the directory, the platform's separator and the name.
std::string library_path(const std::string &directory, const std::string &file_name);

// Paths of the catalogue and of a definition file (scrambled_flag 1:
// ".tr0", otherwise ".tra") of a directory.
std::string catalogue_path(const std::string &directory);
std::string definition_path(const std::string &directory, const std::string &base_name,
                            int scrambled_flag);

#endif
