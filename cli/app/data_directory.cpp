/*
 * Finds, checks and loads the directory of reference systems for a command. A directory named by
 * the user goes straight to the length and content checks; without one, a path relative to the
 * running executable is tried and passes the same checks. Loading then turns exceptions into a
 * reported error and an empty result, so callers test the optional instead of catching.
 */
#include "app/data_directory.h"

#include <cstdio>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <unistd.h>
#endif

#include "app/report.h"
#include "text_encoding.h"

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool is_separator(char c) {
#if defined(_WIN32)
    // Windows accepts both characters in a path, so both count when trimming and splitting.
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

bool has_catalogue(const std::string &directory) {
    // Being able to open the file for reading is the whole test; its content is not looked at.
    std::FILE *file = std::fopen((directory + kSeparator + "DEFAULT").c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

std::string executable_directory() {
    char path[4096];
#if defined(_WIN32)
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that does not fit is cut to the buffer and its size returned, so a full buffer is
    // treated as a failure.
    if (length == 0 || length >= sizeof path) return std::string();
    std::string text(path, length);
#elif defined(__linux__)
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts a long path silently and adds no terminator. A completely filled buffer may
    // therefore be cut and is refused, and the text is built from the length.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return std::string();
    std::string text(path, static_cast<size_t>(length));
#else
    (void)path;
    std::string text;
#endif
    // end stops just behind the last separator, which substr then drops: "/usr/bin/tool" gives end
    // 9 and the text "/usr/bin".
    size_t end = text.size();
    while (end > 0 && !is_separator(text[end - 1])) --end;
    if (end == 0) return std::string();
    return text.substr(0, end - 1);
}

std::string default_data_directory() {
    // The data beside the executable, where it is installed or, in a build
    // tree, copied by the build: never a path of the machine that built it.
#if defined(LAGETRANS_RELATIVE_DATA_DIR)
    const std::string beside = executable_directory();
    if (!beside.empty()) {
        // The executable's directory is a real one (the link resolved), so
        // "bin/.." can be taken out by the letters: a shorter path for the
        // library's 99 bytes.
        const std::string data = (std::filesystem::path(beside) / LAGETRANS_RELATIVE_DATA_DIR)
                                     .lexically_normal()
                                     .string();
        if (has_catalogue(data)) return data;
    }
#endif
    return std::string();
}

bool library_directory(const std::string &given, std::string *directory, std::string *error) {
    std::string text = given;
    while (text.size() > 1 && is_separator(text.back())) text.pop_back();
    if (text.empty()) {
        *error = "the directory is empty";
        return false;
    }
    // std::string can hold a NUL, but a reader of C strings would stop there and see a different,
    // shorter path.
    if (text.find('\0') != std::string::npos) {
        *error = "the directory contains a NUL byte";
        return false;
    }
    // The length is measured after trimming, so trailing separators do not count; exactly
    // kMaxDirectoryBytes is still accepted.
    if (text.size() > lagetrans::kMaxDirectoryBytes) {
        *error = "the directory \"" + text + "\" is " + std::to_string(text.size()) +
                 " bytes long; the library takes at most " +
                 std::to_string(lagetrans::kMaxDirectoryBytes) +
                 " (use a shorter or relative path)";
        return false;
    }
    *directory = text;
    return true;
}

bool choose_directory(const std::string *given, std::string *directory, std::string *error) {
    // An empty text given by the user is an error here and does not fall back to the default.
    if (given != nullptr) return library_directory(*given, directory, error);
    const std::string found = default_data_directory();
    if (found.empty()) {
        *error = "no directory of reference systems found; give one with -d DIR";
        return false;
    }
    return library_directory(found, directory, error);
}

void report_load_notes(const char *command, const lagetrans::Directory &directory) {
    for (const lagetrans::LoadNote &note : directory.notes()) {
        std::string where = lagetrans::encoding::text_to_utf8(note.file);
        // A line number of 0 or less is left out, and the note names the file alone.
        if (note.line > 0) where += ", line " + std::to_string(note.line);
        report_error(command, where + ": " + note.text);
    }
}

std::optional<lagetrans::Directory> load_directory(const char *command,
                                                   const std::string &directory) {
    try {
        lagetrans::Directory loaded(directory);
        // Notes do not stop the load: they are reported and the directory is still returned.
        report_load_notes(command, loaded);
        return loaded;
    } catch (const std::exception &failure) {
        report_error(command, failure.what());
        return std::nullopt;
    }
}
