// Reading one system definition file: every trans_dll call reads two of
// them, so their cost is paid twice per transformed point.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lagetrans.h"

namespace {

// A Gauss-Krueger system of the Bessel datum with the comments a real
// definition file carries: forty significant lines.
std::string definition_text() {
    std::string text =
        "# Lagestatus 100: DHDN, Gauss-Krueger, 3-Grad-Streifen\n"
        "100 Lagestatus\n"
        "\"DHDN Gauss-Krueger Streifen 4\"\n"
        "\"Bessel\"\n"
        "\"Gauss-Krueger\"\n"
        "# Nullpunkt\n"
        "0.0 Grad\n"
        "12.0 4\n"
        "# ebene Koordinaten\n"
        "500000.0 m\n"
        "0.0 m\n"
        "0.0 m\n"
        "1.0\n"
        "0.0 m\n"
        "0.0 m\n"
        "0.0\n"
        "0.0 m\n"
        "0.0 m\n"
        "0.0 m\n"
        "0.0 m\n"
        "1.0\n"
        "# Ellipsoid\n"
        "6377397.155 m\n"
        "6356078.963 m\n"
        "# Datum: Quelle Ziel\n"
        "598.1 -598.1 m\n"
        "73.7 -73.7 m\n"
        "418.2 -418.2 m\n"
        "0.202 -0.202\n"
        "0.045 -0.045\n"
        "-2.455 2.455\n"
        "6.7 -6.7 ppm\n"
        "0.0 0.0 m\n"
        "0.0 0.0 m\n"
        "0.0 0.0 m\n"
        "# Zwischensystem\n";
    for (int i = 0; i < 10; ++i) text += (i == 6 ? "1.0 1.0\n" : "0.0 0.0\n");
    return text;
}

// The stored form of text with key (key >= 1): the inverse of the line
// reader's descrambling, a stored byte s at position p standing for
// (s + (p mod K) - K + 1) mod 256; leading blanks count as position 0.
std::string scramble(const std::string &text, int key) {
    std::string out = std::to_string(key) + "\n";
    long position = 0;
    bool leading = true;
    for (const char ch : text) {
        if (ch == '\n') {
            out.push_back('\n');
            position = 0;
            leading = true;
            continue;
        }
        if (leading && ch != ' ' && ch != '\t') leading = false;
        const long p = leading ? 0 : position++;
        long s = (static_cast<unsigned char>(ch) - (p % key) + key - 1) % 256;
        if (s < 0) s += 256;
        if (s == '\n' || s == '\r') std::abort();  // not storable with this key
        out.push_back(static_cast<char>(s));
    }
    return out;
}

// A directory holding "system.tra" and "system.tr0"; removed when the
// object goes.
class DefinitionDirectory {
public:
    DefinitionDirectory() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("lagetrans-bench-def-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                    .string();
        // Directory texts reach the library cut to 99 characters.
        if (path_.size() > 99) std::abort();
        std::filesystem::create_directories(path_);
        write("system.tra", definition_text());
        write("system.tr0", scramble(definition_text(), 7));
        for (unsigned char c : path_) wide_path_.push_back(static_cast<lagetrans_char>(c));
        wide_path_.push_back(0);
    }
    ~DefinitionDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const lagetrans_char *wide_path() const { return wide_path_.data(); }

private:
    void write(const std::string &name, const std::string &bytes) const {
        std::FILE *f = std::fopen((path_ + "/" + name).c_str(), "wb");
        if (f == nullptr) std::abort();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::string path_;
    std::vector<lagetrans_char> wide_path_;
};

void read_definition(benchmark::State &state, int32_t scrambled_flag) {
    const DefinitionDirectory dir;
    const lagetrans_char name[] = {'s', 'y', 's', 't', 'e', 'm', 0};
    lagetrans_char system_name[LAGETRANS_SYSTEM_NAME_SIZE];
    lagetrans_char ellipsoid_name[LAGETRANS_ELLIPSOID_NAME_SIZE];
    lagetrans_char projection_type[LAGETRANS_PROJECTION_TYPE_SIZE];
    double record[LAGETRANS_RECORD_SIZE];
    for (auto _ : state) {
        const int32_t result = transla_dll(dir.wide_path(), name, scrambled_flag, 100, system_name,
                                           ellipsoid_name, projection_type, record);
        if (result != 0) {
            state.SkipWithError("transla_dll failed");
            break;
        }
        benchmark::DoNotOptimize(record);
        benchmark::ClobberMemory();
    }
}

void BM_transla_dll_plain(benchmark::State &state) { read_definition(state, 0); }
void BM_transla_dll_scrambled(benchmark::State &state) { read_definition(state, 1); }

BENCHMARK(BM_transla_dll_plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_transla_dll_scrambled)->Unit(benchmark::kMicrosecond);

}  // namespace
