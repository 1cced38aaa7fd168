// Running the built tool as a program, and the example systems.
#ifndef LAGETRANS_CLI_TESTS_RUN_TOOL_H
#define LAGETRANS_CLI_TESTS_RUN_TOOL_H

#include <map>
#include <string>
#include <vector>

#include "support/fixtures.h"

struct ToolRun {
    int status = -1;     // exit status
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs the tool with arguments (a shell word list, quoted by the caller
// where needed), standard input from the file stdin_path when not empty.
ToolRun run_tool(const std::string &arguments, const std::string &stdin_path = "");

// The example systems without their datum grids (a copy of data/systems
// without grids.txt and the grid files, made by the build): every pair takes
// the seven parameters, so that the tool gives trans_dll's results.
std::string example_systems();

// data/systems of the source tree as shipped, with its grids.
std::string shipped_systems();

using fixtures::copy_directory;
using fixtures::read_file;

// The lines of text, without their line feeds.
std::vector<std::string> lines_of(const std::string &text);

// Counts the occurrences of needle in text.
int count_of(const std::string &text, const std::string &needle);

// The plain point-file path's fields of each point of points ("P1 x y h"
// lines) with arguments (systems, heights) on the example systems: "x",
// "y", "h", "H" of point k as "x1", "y1", ...
std::map<std::string, std::string> plain_fields(const std::string &points,
                                                const std::string &arguments);

// template with every "{name}" replaced by the plain field, its decimal
// point written as mark.
std::string filled(const std::string &text, const std::map<std::string, std::string> &fields,
                   char mark);

#endif
