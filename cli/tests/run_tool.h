// Running the built tool as a program, and the example systems.
#ifndef LAGETRANS_CLI_TESTS_RUN_TOOL_H
#define LAGETRANS_CLI_TESTS_RUN_TOOL_H

#include <string>

struct ToolRun {
    int status = -1;     // exit status
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs the tool with arguments (a shell word list, quoted by the caller
// where needed), standard input from the file stdin_path when not empty.
ToolRun run_tool(const std::string &arguments, const std::string &stdin_path = "");

// The directory of the example systems, data/systems of the source tree.
std::string example_systems();

// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::string &path);

// Copies every file of directory from into directory to.
void copy_directory(const std::string &from, const std::string &to);

// Counts the occurrences of needle in text.
int count_of(const std::string &text, const std::string &needle);

#endif
