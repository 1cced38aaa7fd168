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

std::string example_systems() { return std::string(LAGETRANS_DATA_DIR) + "/systems"; }

std::string read_file(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void copy_directory(const std::string &from, const std::string &to) {
    for (const auto &entry : std::filesystem::directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

int count_of(const std::string &text, const std::string &needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}
