#include "run_tool.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/fixtures.h"

ToolRun run_tool(const std::string &arguments, const std::string &stdin_path) {
    fixtures::TempDir capture;
    const std::string out = capture.file("out");
    const std::string err = capture.file("err");
    std::string command = std::string("'") + LAGETRANS_CLI_PATH + "' " + arguments;
    command += stdin_path.empty() ? " < /dev/null" : " < '" + stdin_path + "'";
    command += " > '" + out + "' 2> '" + err + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
}

std::string example_systems() { return LAGETRANS_SYSTEMS_WITHOUT_GRIDS; }

std::string shipped_systems() { return std::string(LAGETRANS_DATA_DIR) + "/systems"; }

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

int count_of(const std::string &text, const std::string &needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}
