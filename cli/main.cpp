// lagetrans: the command-line tool over the lagetrans library.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "commands/commands.h"

namespace {

// Goes to stderr with kExitUsage when no command is given, and to stdout with kExitSuccess when
// help is asked for.
const char *const kHelp =
    "Usage: lagetrans COMMAND [ARGUMENTS]\n"
    "\n"
    "Coordinate transformations between the reference systems of German\n"
    "cadastral surveying.\n"
    "\n"
    "Commands:\n"
    "  transform   transform points from one Lagestatus to another\n"
    "  list        list the systems of a catalogue\n"
    "  detect      name the systems whose checks the points of a file pass\n"
    "  show        show one system's definition (with two: as datum)\n"
    "  datum       show the datum step of a pair: seven parameters or grids\n"
    "  message     print the message text of a result code\n"
    "  scramble    write a scrambled definition file (.tr0)\n"
    "  unscramble  write the plain text of a scrambled file\n"
    "\n"
    "'lagetrans COMMAND --help' describes a command.\n";

// run receives the arguments after the command name, and main returns its result as the exit
// status.
struct Command {
    const char *name;
    int (*run)(const std::vector<std::string> &);
};

// Both the normal dispatch and "help COMMAND" search this table. The command list in kHelp is
// separate text, so a new command has to be entered in both.
const Command kCommands[] = {
    {"transform", run_transform}, {"list", run_list},         {"detect", run_detect},
    {"show", run_show},           {"datum", run_datum},       {"message", run_message},
    {"scramble", run_scramble},   {"unscramble", run_unscramble},
};

}  // namespace

int main(int argc, char **argv) {
#if defined(_WIN32)
    // Messages are UTF-8.
    SetConsoleOutputCP(CP_UTF8);
    // Output is the same bytes on every platform: line ends as the input
    // has them (LF for the lines the tool writes), no CR added.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc < 2) {
        std::fputs(kHelp, stderr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
        // "help list" calls run_list with the single argument --help, so the text comes from the
        // command itself. A name that is not in the table falls through to the general help and
        // still ends with kExitSuccess.
        if (name == "help" && argc > 2) {
            for (const Command &command : kCommands) {
                if (std::strcmp(argv[2], command.name) == 0) return command.run({"--help"});
            }
        }
        std::fputs(kHelp, stdout);
        return kExitSuccess;
    }
    // argc is at least 2 here, so argv + 2 is never past argv + argc; "lagetrans list" gives an
    // empty vector.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command &command : kCommands) {
        if (name == command.name) return command.run(args);
    }
    std::fprintf(stderr, "lagetrans: unknown command \"%s\"\n", name.c_str());
    std::fputs("Try 'lagetrans --help'.\n", stderr);
    return kExitUsage;
}
