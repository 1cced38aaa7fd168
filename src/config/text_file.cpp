#include "config/text_file.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

std::FILE *open_text_file(const char *path) {
    std::FILE *file = std::fopen(path, "r");
#if !defined(_WIN32)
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

#if defined(_WIN32)
// The library keeps no state: loading and unloading only report success.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
