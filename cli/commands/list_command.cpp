// lagetrans list: the catalogue of a directory as a table.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/data_directory.h"
#include "app/table.h"
#include "commands/commands.h"
#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace {

const char *const kHelp =
    "Usage: lagetrans list [-d DIR]\n"
    "\n"
    "Lists the systems of the catalogue DEFAULT of DIR (default: the tool's\n"
    "data/systems): Lagestatus, entry code, definition file, system name,\n"
    "ellipsoid and projection type, the names read from each definition file.\n"
    "\n"
    "  -d, --dir DIR   directory of reference systems\n"
    "  -h, --help      this text\n"
    "\n"
    "Exit status: 0 listed, 1 some definition file could not be read, 2 wrong\n"
    "arguments or the catalogue cannot be read.\n";

}  // namespace

// Prints one row per system of the catalogue, including those whose definition file failed, so
// that the table shows the whole catalogue even when the exit status is kExitFailure.
int run_list(const std::vector<std::string> &args) {
    const char *command = "list";
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, {{"dir", 'd', true}}, &parsed, &error)) {
        return usage_error(command, error);
    }
    if (parsed.help) {
        std::fputs(kHelp, stdout);
        return kExitSuccess;
    }
    if (!parsed.positionals.empty()) {
        return usage_error(command, "unexpected argument \"" + parsed.positionals[0] + "\"");
    }
    std::string directory;
    const auto given = parsed.values.find("dir");
    if (!choose_directory(given == parsed.values.end() ? nullptr : &given->second, &directory,
                          &error)) {
        return usage_error(command, error);
    }

    const std::optional<lagetrans::Directory> loaded = load_directory(command, directory);
    // Only the status is set here; load_directory was given the command's name for its messages.
    if (!loaded) return kExitUsage;

    std::vector<std::vector<std::string>> rows = {
        {"Lagestatus", "Entry", "File", "System", "Ellipsoid", "Projection"}};
    // The extension is not part of file_name. It is chosen once, as the scrambled flag holds for
    // the whole directory.
    const char *extension = loaded->scrambled_flag() == 1 ? ".tr0" : ".tra";
    int status = kExitSuccess;
    for (const lagetrans::System &system : loaded->systems()) {
        // Code 0 means that the definition file was read; with any other code the name, ellipsoid
        // and type are replaced by placeholders below.
        const bool read = system.code == 0;
        if (!read) {
            report_error(command, lagetrans::describe_code(system.code, system.path));
            // The loop goes on after a failure, so that one run reports every unreadable file.
            status = kExitFailure;
        }
        rows.push_back({std::to_string(system.lagestatus),
                        system.entry_code == -1 ? "-" : std::to_string(system.entry_code),
                        lagetrans::encoding::latin1_to_utf8(system.file_name) + extension,
                        read ? system.name : "(unreadable)", read ? system.ellipsoid : "-",
                        read ? system.type : "-"});
    }
    // Lagestatus and entry code are numbers and stand right-aligned. The table goes to standard
    // output and the errors to standard error, so redirected output holds just the table.
    std::fputs(format_table(rows, {true, true, false, false, false, false}).c_str(), stdout);
    return status;
}
