// Reading the catalogue "DEFAULT": every trans_dll call reads it again, so
// its cost is paid once per transformed point.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lagetrans.h"

namespace {

// A directory holding a catalogue of `entries` systems, with the comment
// lines a real catalogue carries; removed when the object goes.
class CatalogueDirectory {
public:
    explicit CatalogueDirectory(int entries) {
        // The entry count and the object's address go into the name, so directories alive at the
        // same time in one process get different paths.
        path_ = (std::filesystem::temp_directory_path() /
                 ("lagetrans-bench-" + std::to_string(entries) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                    .string();
        // Directory texts reach the library cut to 99 characters.
        if (path_.size() > 99) std::abort();
        std::filesystem::create_directories(path_);
        // With entries = 3 the count line reads "3 0 Systeme", followed by the codes 100 to 102,
        // the numbers 0 to 2 and the names "system_0" to "system_2", each entry under its own
        // comment line.
        std::string text = "# Koordinatensysteme\n" + std::to_string(entries) + " 0 Systeme\n";
        for (int i = 0; i < entries; ++i) {
            text += "# System " + std::to_string(i + 1) + "\n";
            text += std::to_string(100 + i) + " " + std::to_string(i) + "\n";
            text += "\"system_" + std::to_string(i) + "\"\n";
        }
        std::FILE *f = std::fopen((path_ + "/DEFAULT").c_str(), "wb");
        if (f == nullptr) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        // Going through unsigned char keeps a path byte above 127 from being sign-extended when it
        // is widened.
        for (unsigned char c : path_) wide_path_.push_back(static_cast<lagetrans_char>(c));
        wide_path_.push_back(0);
    }
    ~CatalogueDirectory() {
        // The overload taking an error_code reports a failed removal there instead of throwing,
        // which would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const lagetrans_char *wide_path() const { return wide_path_.data(); }

private:
    std::string path_;
    std::vector<lagetrans_char> wide_path_;
};

void read_catalogue_of(benchmark::State &state, int entries) {
    const CatalogueDirectory dir(entries);
    int32_t flag = 0;
    int32_t count = 0;
    // The buffers have room for LAGETRANS_MAX_SYSTEMS entries whatever the catalogue's size, so
    // entries must not exceed that limit.
    int32_t lagestatus[LAGETRANS_MAX_SYSTEMS];
    int32_t codes[LAGETRANS_MAX_SYSTEMS];
    lagetrans_char names[LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE];
    for (auto _ : state) {
        const int32_t result = translD_dll(dir.wide_path(), &flag, &count, lagestatus, codes, names);
        // Comparing the count as well keeps a partly read catalogue from being timed as a full
        // one. SkipWithError does not leave the loop, hence the break.
        if (result != 0 || count != entries) {
            state.SkipWithError("translD_dll failed");
            break;
        }
        benchmark::DoNotOptimize(names);
        benchmark::ClobberMemory();
    }
}

// Two sizes help to tell the fixed cost of a call from the cost per entry: the difference between
// the two times covers 97 entries.
void BM_translD_dll_100_entries(benchmark::State &state) { read_catalogue_of(state, 100); }
void BM_translD_dll_3_entries(benchmark::State &state) { read_catalogue_of(state, 3); }

BENCHMARK(BM_translD_dll_100_entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_translD_dll_3_entries)->Unit(benchmark::kMicrosecond);

}  // namespace
