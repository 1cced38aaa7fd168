#include "config/text_file.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

std::FILE *open_text_file(const char *path) {
#if defined(_WIN32)
    std::FILE *file = std::fopen(path, "r");
#else
    // Windows takes the backslash as a separator; here it would be a
    // character of a file name.
    char mapped[kTextFilePathSize];
    int length = 0;
    for (; path[length] != '\0'; ++length) {
        if (length == kTextFilePathSize - 1) return nullptr;
        mapped[length] = path[length] == '\\' ? '/' : path[length];
    }
    mapped[length] = '\0';
    std::FILE *file = std::fopen(mapped, "r");
    // fopen opens directories on POSIX systems; Windows refuses them.
    // Refuse them here too, so that a directory is "cannot be opened"
    // everywhere rather than an empty file.
    if (file != nullptr) {
        struct stat info;
        if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
            std::fclose(file);
            return nullptr;
        }
    }
#endif
    return file;
}

void close_text_file(std::FILE *file) { std::fclose(file); }

char *text_gets(char *buffer, int size, std::FILE *file) {
#if defined(_WIN32)
    // Text mode translates CR LF itself; the stream is locked once per line.
    return std::fgets(buffer, size, file);
#else
#if defined(__GLIBC__)
    if (fgets_unlocked(buffer, size, file) == nullptr) return nullptr;
#else
    if (std::fgets(buffer, size, file) == nullptr) return nullptr;
#endif
    // A NUL byte read from the file ends the text early; what stands after
    // it is never looked at, so a carriage return there does not matter.
    const size_t length = std::strlen(buffer);
    if (length >= 2 && buffer[length - 1] == '\n' && buffer[length - 2] == '\r') {
        // CR LF ends the line as LF.
        buffer[length - 2] = '\n';
        buffer[length - 1] = '\0';
    } else if (size >= 2 && length == static_cast<size_t>(size - 1) && buffer[length - 1] == '\r') {
        // A carriage return in the last place: text mode would have put the
        // line feed there, when one follows.
        const int next = getc_unlocked(file);
        if (next == '\n') {
            buffer[length - 1] = '\n';
        } else if (next != EOF) {
            std::ungetc(next, file);
        }
    }
    return buffer;
#endif
}

#if defined(_WIN32)
// The library keeps no state: loading and unloading only report success.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
