/*
 * Runs the command-line tool through the shell and hands its exit status and captured output to
 * the tests. run_tool redirects both output streams into a temporary directory and reads them back
 * once the command has ended. plain_fields builds on it to turn the tool's own results into a map
 * of named texts, and filled puts those texts into an expected output, so the expected numbers
 * come from a run of the tool.
 */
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
    // Without an input file the tool reads end of file at once instead of waiting on the terminal
    // of the test run.
    command += stdin_path.empty() ? " < /dev/null" : " < '" + stdin_path + "'";
    command += " > '" + out + "' 2> '" + err + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    // A tool ended by a signal has no exit status and is reported as -1, which no normal exit can
    // give.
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
    // The search goes on one character after each hit, so overlapping occurrences count: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

std::map<std::string, std::string> plain_fields(const std::string &points,
                                                const std::string &arguments) {
    fixtures::TempDir dir;
    dir.write("plain.txt", points);
    const ToolRun run = run_tool("transform -q -d '" + example_systems() + "' " + arguments +
                                 " '" + dir.file("plain.txt") + "'");
    if (run.status != 0) throw std::runtime_error("the plain path failed: " + run.err);
    std::map<std::string, std::string> fields;
    std::istringstream lines(run.out);
    std::string line;
    int k = 0;
    while (std::getline(lines, line)) {
        ++k;
        std::istringstream words(line);
        std::string id, x, y, h, H;
        words >> id >> x >> y >> h >> H;
        fields["x" + std::to_string(k)] = x;
        fields["y" + std::to_string(k)] = y;
        fields["h" + std::to_string(k)] = h;
        fields["H" + std::to_string(k)] = H;
    }
    return fields;
}

std::string filled(const std::string &text, const std::map<std::string, std::string> &fields,
                   char mark) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            out.push_back(text[i]);
            continue;
        }
        const size_t close = text.find('}', i);
        // at() throws for a name missing from fields, so a misspelt placeholder stops the test.
        std::string value = fields.at(text.substr(i + 1, close - i - 1));
        for (char &c : value) {
            if (c == '.') c = mark;
        }
        out += value;
        i = close;
    }
    return out;
}
