// Test fixtures: temporary directories, files and wide text.
#ifndef LAGETRANS_TESTS_SUPPORT_FIXTURES_H
#define LAGETRANS_TESTS_SUPPORT_FIXTURES_H

#include <string>
#include <vector>

#include "lagetrans.h"

namespace fixtures {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // Full path of a file in the directory.
    std::string file(const std::string &name) const;
    // Writes bytes to name in the directory (binary, exactly as given).
    void write(const std::string &name, const std::string &bytes) const;

private:
    std::string path_;
};

// Writes bytes to path exactly as given.
void write_file(const std::string &path, const std::string &bytes);

// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::string &path);

// Copies every file of directory from into directory to.
void copy_directory(const std::string &from, const std::string &to);

// Wide text of an 8-bit Latin-1 string, terminated.
std::vector<lagetrans_char> wide(const std::string &text);

// 8-bit text of a terminated wide buffer (low bytes).
std::string narrow(const lagetrans_char *text);

// Stores text as a scrambled file with key (key header included): the exact
// inverse of the line reader's descrambling.
std::string scramble(const std::string &text, int key);

// Replaces every "\n" by "\r\n".
std::string crlf(const std::string &text);

// Runs a test body with the working directory set to dir.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string &dir);
    ~ScopedWorkingDirectory();

private:
    std::string previous_;
};

}  // namespace fixtures

#endif
