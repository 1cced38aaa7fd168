// lagetrans scramble / unscramble: between plain and scrambled definition
// files.
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "app/arguments.h"
#include "commands/commands.h"
#include "commands/scrambling.h"

namespace {

const char *const kScrambleHelp =
    "Usage: lagetrans scramble KEY IN OUT\n"
    "\n"
    "Writes IN scrambled with KEY (an integer of at least 1) to OUT, as a\n"
    "\".tr0\" file: the key on the first line, then every line with each\n"
    "character shifted by its position from the line's first non-blank one.\n"
    "Line feeds stay; carriage returns before them are dropped. A character\n"
    "that KEY would store as a line feed, NUL, Ctrl-Z or line-ending carriage\n"
    "return is refused with its line and column: choose another key. \"-\" is\n"
    "standard input or output.\n"
    "\n"
    "Exit status: 0 written, 1 IN cannot be scrambled with KEY, 2 wrong\n"
    "arguments or a file that cannot be read or written.\n";

const char *const kUnscrambleHelp =
    "Usage: lagetrans unscramble IN OUT\n"
    "\n"
    "Writes the plain text of the scrambled file IN (a \".tr0\" file with its\n"
    "key on the first line) to OUT, as the library reads it. \"-\" is standard\n"
    "input or output.\n"
    "\n"
    "Exit status: 0 written, 1 IN is not a scrambled file, 2 wrong arguments or\n"
    "a file that cannot be read or written.\n";

// Reads the whole input into bytes without changing any of them; false when it cannot be opened or
// a read fails.
bool read_all(const std::string &path, std::string *bytes) {
    std::FILE *file;
    if (path == "-") {
#if defined(_WIN32)
        // Text mode on Windows would turn CR LF into LF and stop at Ctrl-Z, but the bytes must
        // arrive unchanged.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        file = stdin;
    } else {
        file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
    }
    bytes->clear();
    std::vector<char> buffer(1 << 16);
    size_t read;
    // fread returns 0 at the end of the file and on an error alike, so ferror has to tell them
    // apart afterwards, before the file is closed.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        bytes->append(buffer.data(), read);
    }
    const bool failed = std::ferror(file) != 0;
    if (file != stdin) std::fclose(file);
    return !failed;
}

// Opening with "wb" empties an existing file at once, so the callers come here only when the
// complete result is ready.
bool write_all(const std::string &path, const std::string &bytes) {
    std::FILE *file;
    if (path == "-") {
#if defined(_WIN32)
        // In text mode Windows would write a carriage return before each line feed and so alter
        // the stored bytes.
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        file = stdout;
    } else {
        file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == stdout) {
        // Output is buffered, so a full disk may show only at the flush or close. That call stands
        // to the left of && so that it is made even after a short write; otherwise the file would
        // stay open.
        ok = std::fflush(file) == 0 && ok;
    } else {
        ok = std::fclose(file) == 0 && ok;
    }
    return ok;
}

// Returns -1 when the arguments are right, else the exit status.
int read_arguments(const char *command, const char *help, const std::vector<std::string> &args,
                   size_t expected, std::vector<std::string> *positionals) {
    // Shared by both commands. Since help ends the run with status 0, success needs a value
    // outside the exit statuses, and the callers go on only when the result is negative.
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, {}, &parsed, &error)) return usage_error(command, error);
    if (parsed.help) {
        std::fputs(help, stdout);
        return kExitSuccess;
    }
    if (parsed.positionals.size() < expected) return usage_error(command, "missing arguments");
    if (parsed.positionals.size() > expected) {
        // The index expected is that of the first surplus argument.
        return usage_error(command, "too many arguments: \"" + parsed.positionals[expected] + "\"");
    }
    for (const std::string &name : parsed.positionals) {
        if (name.empty()) return usage_error(command, "a file name is empty");
    }
    *positionals = parsed.positionals;
    return -1;
}

}  // namespace

// Reads IN completely, scrambles it in memory and opens OUT last. A refused text thus leaves an
// existing OUT as it was, and IN and OUT may be the same file.
int run_scramble(const std::vector<std::string> &args) {
    const char *command = "scramble";
    std::vector<std::string> positionals;
    const int status = read_arguments(command, kScrambleHelp, args, 3, &positionals);
    if (status >= 0) return status;
    std::int32_t key;
    // Key 0 is refused here, although unscramble_text accepts it in a file and takes the text
    // after it as plain.
    if (!parse_int32(positionals[0], &key) || key < 1) {
        return usage_error(command, "the key \"" + positionals[0] +
                                        "\" is not an integer of at least 1");
    }
    std::string plain;
    if (!read_all(positionals[1], &plain)) {
        report_error(command, "cannot read \"" + positionals[1] + "\"");
        return kExitUsage;
    }
    std::string scrambled;
    ScrambleFault fault;
    // On failure fault gives the place and the reason, counted in lines and columns of the input
    // from 1.
    if (!scramble_text(plain, key, &scrambled, &fault)) {
        report_error(command, positionals[1] + ", line " + std::to_string(fault.line) +
                                  ", column " + std::to_string(fault.column) + ": " +
                                  fault.reason + "; nothing written");
        // A text that the key cannot scramble gives 1; files that cannot be read or written give
        // 2, as do wrong arguments.
        return kExitFailure;
    }
    if (!write_all(positionals[2], scrambled)) {
        report_error(command, "cannot write \"" + positionals[2] + "\"");
        return kExitUsage;
    }
    return kExitSuccess;
}

// Follows the same order as run_scramble: OUT is opened only after the whole text has been
// decoded, so a file without a usable key leaves it untouched.
int run_unscramble(const std::vector<std::string> &args) {
    const char *command = "unscramble";
    std::vector<std::string> positionals;
    const int status = read_arguments(command, kUnscrambleHelp, args, 2, &positionals);
    if (status >= 0) return status;
    std::string scrambled;
    if (!read_all(positionals[0], &scrambled)) {
        report_error(command, "cannot read \"" + positionals[0] + "\"");
        return kExitUsage;
    }
    std::string plain;
    // unscramble_text also hands back the key it found, which this command does not print.
    std::int32_t key;
    std::string error;
    if (!unscramble_text(scrambled, &plain, &key, &error)) {
        report_error(command, positionals[0] + ": " + error + "; nothing written");
        return kExitFailure;
    }
    if (!write_all(positionals[1], plain)) {
        report_error(command, "cannot write \"" + positionals[1] + "\"");
        return kExitUsage;
    }
    return kExitSuccess;
}
