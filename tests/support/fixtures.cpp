/*
 * Gives tests scratch directories, files written byte for byte, conversion between 8-bit and wide
 * text, and text in scrambled or CRLF form. A temporary directory and a changed working directory
 * last as long as the object that holds them: the constructor throws if the setup fails, and the
 * destructor undoes it without throwing.
 */
#include "support/fixtures.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "config/scrambling.h"

namespace fixtures {

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place with the name it chose, so it needs a mutable
    // buffer, and path_ is taken only after it succeeds.
    std::string pattern = (std::filesystem::temp_directory_path() / "lagetrans-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code, remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string &name) const { return path_ + "/" + name; }

void TempDir::write(const std::string &name, const std::string &bytes) const {
    write_file(file(name), bytes);
}

void write_file(const std::string &path, const std::string &bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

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

std::vector<lagetrans_char> wide(const std::string &text) {
    std::vector<lagetrans_char> out;
    // Going through unsigned char keeps bytes above 0x7F positive: 0xE4 becomes 228, not a
    // sign-extended value.
    for (unsigned char c : text) out.push_back(static_cast<lagetrans_char>(c));
    out.push_back(0);
    return out;
}

std::string narrow(const lagetrans_char *text) {
    std::string out;
    for (; *text != 0; ++text) out.push_back(static_cast<char>(*text & 0xFF));
    return out;
}

// Each line is scrambled on its own and the line feeds stay plain, so "ab\ncd" gives the key line,
// two scrambled characters, a line feed and two more.
std::string scramble(const std::string &text, int key) {
    std::string out = std::to_string(key) + "\n";
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(i, end - i);
        scramble_line(line.data(), line.size(), key, &line[0]);
        for (size_t k = 0; k < line.size(); ++k) {
            // A stored line feed would end the line, and a stored carriage
            // return before the line end would be dropped in text mode: such
            // a character cannot be scrambled with this key at this position.
            if (line[k] == '\n' || (line[k] == '\r' && k + 1 == line.size()))
                throw std::runtime_error("character cannot be scrambled");
        }
        out += line;
        if (end < text.size()) out.push_back('\n');
        // Steps over the line feed; after a last line without one, this passes text.size() and
        // ends the loop.
        i = end + 1;
    }
    return out;
}

std::string crlf(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string &dir) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr) throw std::runtime_error("getcwd failed");
    previous_ = buffer;
    // If this throws, the destructor does not run, and the working directory is still the old one.
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir failed");
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
}

}  // namespace fixtures
