// compute_undulation on a 0.1 degree height model over 5 to 16 E and 47 to
// 56 N (111 x 91 values, 1443 grid lines): a point in the south reads a
// few grid lines, a point in the north nearly all of them. Every call
// opens, reads and closes the file, so this is the cost per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "height/undulation.h"

namespace {

constexpr double kDegree = 0.0174532925199433;

// Key and lines 1 to 29 of the shipped model: the real datum
// transformation and fundamental point, so that every step runs.
std::string shipped_head() {
    std::ifstream in(std::string(LAGETRANS_DATA_DIR) + "/systems/hoehe.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    size_t pos = text.find('\n') + 1;
    int significant = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#' && ++significant == 30) break;
        pos = end + 1;
    }
    return text.substr(0, pos);
}

// A directory holding the 0.1 degree model, removed at exit.
class FineModel {
public:
    FineModel() {
        char name[] = "/tmp/lagetrans_bench_height_XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        dir_ = name;
        std::ofstream out(dir_ + "/hoehe.ini", std::ios::binary);
        out << shipped_head() << "5 16 0.1 Laenge\n47 56 0.1 Breite\n";
        int m = 0;
        char value[32];
        for (int row = 0; row <= 90; ++row) {
            for (int column = 0; column <= 110; ++column) {
                // A smooth surface of geoid-like heights, metres.
                const double lat = 47.0 + 0.1 * row, lon = 5.0 + 0.1 * column;
                std::snprintf(value, sizeof value, "%.4f",
                              40.0 + 8.0 * std::sin(lon * 0.3) * std::cos(lat * 0.2));
                out << value << (++m % 7 == 0 ? "\n" : " ");
            }
        }
        out << "\n";
    }
    ~FineModel() { std::filesystem::remove_all(dir_); }
    const char *dir() const { return dir_.c_str(); }

private:
    std::string dir_;
};

const FineModel &fine_model() {
    static const FineModel model;
    return model;
}

void run(benchmark::State &state, const char *dir, double lon_deg, double lat_deg) {
    double n = 0.0;
    for (auto _ : state) {
        const std::int32_t code = compute_undulation(dir, lon_deg * kDegree, lat_deg * kDegree, &n);
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(n);
        if (code != 0) {
            state.SkipWithError("compute_undulation failed");
            break;
        }
    }
}

void BM_compute_undulation_fine_grid_south(benchmark::State &state) {
    run(state, fine_model().dir(), 10.0, 47.4);
}
void BM_compute_undulation_fine_grid_north(benchmark::State &state) {
    run(state, fine_model().dir(), 10.0, 55.6);
}
// The shipped 0.25 degree EGM96 model, for comparison.
void BM_compute_undulation_shipped_model_north(benchmark::State &state) {
    static const std::string dir = std::string(LAGETRANS_DATA_DIR) + "/systems";
    run(state, dir.c_str(), 10.0, 55.6);
}

BENCHMARK(BM_compute_undulation_fine_grid_south)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_compute_undulation_fine_grid_north)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_compute_undulation_shipped_model_north)->Unit(benchmark::kMicrosecond);

}  // namespace
