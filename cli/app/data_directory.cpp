#include "app/data_directory.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <unistd.h>
#endif

#include "lagetrans.h"

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool is_separator(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

bool has_catalogue(const std::string &directory) {
    std::FILE *file = std::fopen(catalogue_path(directory).c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// Directory of the running executable, empty where it cannot be found.
std::string executable_directory() {
    char path[4096];
#if defined(_WIN32)
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return std::string();
    std::string text(path, length);
#elif defined(__linux__)
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return std::string();
    std::string text(path, static_cast<size_t>(length));
#else
    (void)path;
    std::string text;
#endif
    size_t end = text.size();
    while (end > 0 && !is_separator(text[end - 1])) --end;
    if (end == 0) return std::string();
    return text.substr(0, end - 1);
}

}  // namespace

std::string default_data_directory() {
    // An installed tool takes the data installed with it; a tool in its
    // build tree finds no share folder beside it and takes the source's.
#if defined(LAGETRANS_INSTALL_RELATIVE_DATA_DIR)
    const std::string beside = executable_directory();
    if (!beside.empty()) {
        const std::string installed = beside + kSeparator + LAGETRANS_INSTALL_RELATIVE_DATA_DIR;
        if (has_catalogue(installed)) return installed;
    }
#endif
#if defined(LAGETRANS_SOURCE_DATA_DIR)
    if (has_catalogue(LAGETRANS_SOURCE_DATA_DIR)) return LAGETRANS_SOURCE_DATA_DIR;
#endif
#if defined(LAGETRANS_INSTALL_DATA_DIR)
    if (has_catalogue(LAGETRANS_INSTALL_DATA_DIR)) return LAGETRANS_INSTALL_DATA_DIR;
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
    if (text.find('\0') != std::string::npos) {
        *error = "the directory contains a NUL byte";
        return false;
    }
    if (text.size() > LAGETRANS_FILE_NAME_SIZE - 1) {
        *error = "the directory \"" + text + "\" is " + std::to_string(text.size()) +
                 " bytes long; the library takes at most " +
                 std::to_string(LAGETRANS_FILE_NAME_SIZE - 1) +
                 " (use a shorter or relative path)";
        return false;
    }
    *directory = text;
    return true;
}

bool choose_directory(const std::string *given, std::string *directory, std::string *error) {
    if (given != nullptr) return library_directory(*given, directory, error);
    const std::string found = default_data_directory();
    if (found.empty()) {
        *error = "no directory of reference systems found; give one with -d DIR";
        return false;
    }
    return library_directory(found, directory, error);
}

std::string library_path(const std::string &directory, const std::string &file_name) {
    if (directory == ".") return file_name;
    return directory + kSeparator + file_name;
}

std::string catalogue_path(const std::string &directory) {
    return library_path(directory, "DEFAULT");
}

std::string definition_path(const std::string &directory, const std::string &base_name,
                            int scrambled_flag) {
    return library_path(directory, base_name + (scrambled_flag == 1 ? ".tr0" : ".tra"));
}
