// Helpers shared by the fuzz targets: a scratch directory of the process,
// files written from the fuzzer's bytes, wide text, and output buffers with
// guard zones whose contents tell what the library wrote.
#ifndef LAGETRANS_FUZZ_SUPPORT_H
#define LAGETRANS_FUZZ_SUPPORT_H

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lagetrans.h"

// A violated contract aborts, so that libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                       \
    do {                                                                            \
        if (!(condition)) {                                                         \
            std::fprintf(stderr, "contract violated: %s (%s:%d)\n", #condition,     \
                         __FILE__, __LINE__);                                       \
            std::abort();                                                           \
        }                                                                           \
    } while (0)

namespace fuzz {

// Removes the scratch directory and what the targets put there. Runs at
// normal exit; a crashed run leaves its directory for inspection.
struct ScratchDirectory {
    std::string path;
    std::vector<std::string> files;
    ScratchDirectory() {
        // TMPDIR lets a run put the files on a memory file system.
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") +
                              "/lagetrans-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchDirectory() {
        for (const std::string &file : files) unlink(file.c_str());
        rmdir(path.c_str());
    }
};

// The process's own directory: libFuzzer's -jobs and -fork run several
// processes at once, each with its own files.
inline ScratchDirectory &scratch() {
    static ScratchDirectory directory;
    return directory;
}

inline const std::string &scratch_dir() { return scratch().path; }

// Writes bytes to name in the scratch directory, exactly as given.
inline void write_scratch_file(const std::string &name, const void *bytes, std::size_t size) {
    const std::string path = scratch_dir() + "/" + name;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) std::abort();
    std::fclose(file);
    for (const std::string &known : scratch().files)
        if (known == path) return;
    scratch().files.push_back(path);
}

inline void write_scratch_file(const std::string &name, const std::string &bytes) {
    write_scratch_file(name, bytes.data(), bytes.size());
}

// Removes name from the scratch directory, if it is there.
inline void remove_scratch_file(const std::string &name) {
    std::remove((scratch_dir() + "/" + name).c_str());
}

// Wide text of an 8-bit Latin-1 string, terminated.
inline std::vector<lagetrans_char> wide(const std::string &text) {
    std::vector<lagetrans_char> out;
    for (unsigned char c : text) out.push_back(static_cast<lagetrans_char>(c));
    out.push_back(0);
    return out;
}

// An output array of count elements of T between two guard zones. The
// array starts filled with a sentinel pattern, so that untouched elements
// can be told from written ones.
template <typename T>
class Guarded {
public:
    static constexpr std::size_t kGuard = 32;
    static constexpr unsigned char kGuardByte = 0xA5;
    static constexpr unsigned char kSentinelByte = 0x5C;

    explicit Guarded(std::size_t count) : count_(count), bytes_(sizeof(T) * (count + 2 * kGuard)) {
        std::memset(bytes_.data(), kGuardByte, sizeof(T) * kGuard);
        std::memset(bytes_.data() + sizeof(T) * kGuard, kSentinelByte, sizeof(T) * count);
        std::memset(bytes_.data() + sizeof(T) * (kGuard + count), kGuardByte, sizeof(T) * kGuard);
    }

    T *data() { return reinterpret_cast<T *>(bytes_.data() + sizeof(T) * kGuard); }
    const T *data() const { return reinterpret_cast<const T *>(bytes_.data() + sizeof(T) * kGuard); }
    std::size_t size() const { return count_; }

    // Nothing was written before or after the array.
    bool guards_intact() const {
        const std::size_t zone = sizeof(T) * kGuard;
        const unsigned char *after = bytes_.data() + zone + sizeof(T) * count_;
        for (std::size_t i = 0; i < zone; ++i)
            if (bytes_[i] != kGuardByte || after[i] != kGuardByte) return false;
        return true;
    }

    // Element i still holds the sentinel pattern.
    bool untouched(std::size_t i) const {
        const unsigned char *element = bytes_.data() + sizeof(T) * (kGuard + i);
        for (std::size_t k = 0; k < sizeof(T); ++k)
            if (element[k] != kSentinelByte) return false;
        return true;
    }

    bool all_untouched() const {
        for (std::size_t i = 0; i < count_; ++i)
            if (!untouched(i)) return false;
        return true;
    }

    bool none_untouched() const {
        for (std::size_t i = 0; i < count_; ++i)
            if (untouched(i)) return false;
        return true;
    }

private:
    std::size_t count_;
    std::vector<unsigned char> bytes_;
};

// Length of a wide text that must end within size units; -1 if it does not.
inline int terminated_length(const lagetrans_char *text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (text[i] == 0) return static_cast<int>(i);
    return -1;
}

// 8-bit text of a terminated wide text (low bytes).
inline std::string narrow(const lagetrans_char *text) {
    std::string out;
    for (; *text != 0; ++text) out.push_back(static_cast<char>(*text & 0xFF));
    return out;
}

}  // namespace fuzz

#endif
