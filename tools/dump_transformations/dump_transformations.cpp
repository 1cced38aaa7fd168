// dump_transformations: every result of trans_dll over all pairs of the
// systems of a directory, as hexadecimal doubles, so that two builds of the
// library (two compilers, two sets of flags) can be compared bit for bit.
//
//   dump_transformations DIRECTORY > results.txt
//       For each source system, points over Germany (a grid in ETRS89
//       geographic coordinates carried into the source system and rounded
//       there to 1 km or 0.01 degree, so that every build starts from the
//       same input), each transformed into every target system with
//       ellipsoidal and with normal heights. One line per call:
//       source target mode point result out0 out1 out2 out3.
//
//   dump_transformations --fast DIRECTORY > results.txt
//       The same calls through prepared transformations in the fast
//       evaluation (lagetrans/prepared.hpp), whose builds agree within a
//       nanometre rather than to the last bit.
//
//   dump_transformations --compare A B
//       Pairs the lines of two dumps and counts the calls whose result codes
//       or outputs differ, with the largest difference of an output in
//       units in the last place and in absolute value. Exits 1 when a line
//       of one dump is missing from the other, a result code differs, or an
//       output differs by more than its last bits: more than kLastBitsUlps
//       units in the last place and more than kNegligible in absolute value
//       (metres or degrees; a value near 0 has tiny units).
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "lagetrans/prepared.hpp"

namespace {

constexpr std::int32_t kSeedSystem = 910;  // ETRS89 geographic in data/systems
constexpr std::uint64_t kLastBitsUlps = 16;
constexpr double kNegligible = 1e-9;

std::vector<lagetrans_char> wide(const std::string &text) {
    std::vector<lagetrans_char> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

std::string narrow(const lagetrans_char *text) {
    std::string out;
    for (; *text != 0; ++text) out.push_back(static_cast<char>(*text & 0xFF));
    return out;
}

std::vector<std::int32_t> catalogue_systems(const std::string &directory) {
    std::int32_t flag = 0;
    std::int32_t count = 0;
    std::vector<std::int32_t> lagestatus(LAGETRANS_MAX_SYSTEMS);
    std::vector<std::int32_t> entry_codes(LAGETRANS_MAX_SYSTEMS);
    std::vector<lagetrans_char> names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE);
    const std::int32_t result = translD_dll(wide(directory).data(), &flag, &count,
                                            lagestatus.data(), entry_codes.data(), names.data());
    if (result != 0) {
        throw std::runtime_error("cannot read the catalogue of " + directory + " (result " +
                                 std::to_string(result) + ")");
    }
    lagestatus.resize(static_cast<size_t>(count));
    return lagestatus;
}

struct Result {
    std::int32_t code = 0;
    double out[4] = {};
    std::string target_type;
};

Result transform(const std::string &directory, const double *in, std::int32_t source,
                 std::int32_t target, char mode) {
    const std::vector<lagetrans_char> dir = wide(directory);
    const char height_mode[2] = {mode, 0};
    lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE] = {};
    std::int32_t entry_codes[2];
    Result r;
    r.code = trans_dll(in[0], in[1], in[2], source, target, dir.data(), height_mode, r.out,
                       names[0], entry_codes, names[1], names[2], names[3], names[4], names[5]);
    r.target_type = narrow(names[5]);
    return r;
}

// The grid in ETRS89 geographic coordinates: latitude, longitude, height.
std::vector<std::vector<double>> seed_points() {
    std::vector<std::vector<double>> points;
    int i = 0;
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 10; ++column) {
            points.push_back({47.3 + 0.7 * row, 6.1 + 0.9 * column, 50.0 + 25.0 * (i++ % 20)});
        }
    }
    return points;
}

// The seed points in the coordinates of system, rounded to 0.01 degree
// (geographic), 1 km (plane and geocentric coordinates) and 1 m (heights).
std::vector<std::vector<double>> points_in(const std::string &directory, std::int32_t system) {
    std::vector<std::vector<double>> points;
    for (const std::vector<double> &seed : seed_points()) {
        const Result r = transform(directory, seed.data(), kSeedSystem, system, 'E');
        if (r.code >= 1 && r.code < 1000) continue;
        const bool geographic = r.target_type.rfind("Geographisch", 0) == 0;
        const bool geocentric = r.target_type.rfind("Geozentrisch", 0) == 0;
        std::vector<double> point(3);
        for (int k = 0; k < 2; ++k) {
            point[k] = geographic ? std::round(r.out[k] * 100.0) / 100.0
                                  : std::round(r.out[k] / 1000.0) * 1000.0;
        }
        point[2] = geocentric ? std::round(r.out[2] / 1000.0) * 1000.0 : std::round(r.out[2]);
        points.push_back(point);
    }
    return points;
}

int dump(const std::string &directory, bool fast) {
    const std::vector<std::int32_t> systems = catalogue_systems(directory);
    const lagetrans::Directory loaded(directory);
    for (std::int32_t source : systems) {
        const std::vector<std::vector<double>> points = points_in(directory, source);
        for (std::int32_t target : systems) {
            for (char mode : {'E', 'N'}) {
                // The seven parameters, as trans_dll, whatever grids.txt says.
                lagetrans::TransformationOptions options;
                options.heights =
                    mode == 'N' ? lagetrans::HeightMode::normal : lagetrans::HeightMode::ellipsoidal;
                options.evaluation = lagetrans::Evaluation::fast;
                options.grids = std::vector<std::string>();
                const lagetrans::Transformation prepared(loaded, source, target, options);
                for (size_t i = 0; i < points.size(); ++i) {
                    Result r;
                    if (fast) {
                        r.code = prepared.transform(points[i][0], points[i][1], points[i][2],
                                                    r.out);
                    } else {
                        r = transform(directory, points[i].data(), source, target, mode);
                    }
                    std::printf("%" PRId32 " %" PRId32 " %c %zu %" PRId32 " %a %a %a %a\n", source,
                                target, mode, i, r.code, r.out[0], r.out[1], r.out[2], r.out[3]);
                }
            }
        }
    }
    return 0;
}

// ------------------------------------------------------------------ compare

struct Line {
    std::int32_t code = 0;
    double out[4] = {};
};

std::map<std::string, Line> read_dump(const std::string &path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::map<std::string, Line> lines;
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream words(text);
        std::string source, target, mode, point, code, value[4];
        if (!(words >> source >> target >> mode >> point >> code >> value[0] >> value[1] >>
              value[2] >> value[3])) {
            throw std::runtime_error(path + ": unreadable line: " + text);
        }
        Line line;
        line.code = static_cast<std::int32_t>(std::strtol(code.c_str(), nullptr, 10));
        for (int k = 0; k < 4; ++k) line.out[k] = std::strtod(value[k].c_str(), nullptr);
        lines[source + " " + target + " " + mode + " " + point] = line;
    }
    return lines;
}

// Position of x on the line of all doubles, so that neighbours differ by 1.
std::int64_t ordered(double x) {
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? INT64_MIN - bits : bits;
}

bool same_bits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Distance of two doubles in units in the last place.
std::uint64_t ulps_between(double x, double y) {
    const std::uint64_t ox = static_cast<std::uint64_t>(ordered(x));
    const std::uint64_t oy = static_cast<std::uint64_t>(ordered(y));
    return ordered(x) > ordered(y) ? ox - oy : oy - ox;
}

int compare(const std::string &path_a, const std::string &path_b) {
    const std::map<std::string, Line> a = read_dump(path_a);
    const std::map<std::string, Line> b = read_dump(path_b);
    long calls = 0, calls_differing = 0, values_differing = 0, codes_differing = 0, missing = 0;
    long beyond_last_bits = 0;
    std::uint64_t largest_ulps = 0;
    double largest_absolute = 0.0;
    std::string largest_where;
    for (const auto &[key, line_a] : a) {
        const auto found = b.find(key);
        if (found == b.end()) {
            ++missing;
            continue;
        }
        const Line &line_b = found->second;
        ++calls;
        if (line_a.code != line_b.code) {
            ++codes_differing;
            std::printf("result differs: %s: %d and %d\n", key.c_str(), line_a.code, line_b.code);
            continue;
        }
        bool differs = false;
        for (int k = 0; k < 4; ++k) {
            const double x = line_a.out[k];
            const double y = line_b.out[k];
            if (same_bits(x, y)) continue;
            differs = true;
            ++values_differing;
            const std::uint64_t ulps = ulps_between(x, y);
            if (ulps > largest_ulps) {
                largest_ulps = ulps;
                largest_where = key + " out" + std::to_string(k);
            }
            if (std::fabs(x - y) > largest_absolute) largest_absolute = std::fabs(x - y);
            if (ulps > kLastBitsUlps && !(std::fabs(x - y) <= kNegligible)) {
                ++beyond_last_bits;
                std::printf("beyond the last bits: %s out%d: %a and %a\n", key.c_str(), k, x, y);
            }
        }
        if (differs) ++calls_differing;
    }
    missing += static_cast<long>(b.size()) - calls;
    std::printf("calls compared: %ld\n", calls);
    std::printf("calls whose outputs differ: %ld (%ld of %ld values, %ld beyond the last bits)\n",
                calls_differing, values_differing, 4 * calls, beyond_last_bits);
    std::printf("result codes differing: %ld\nlines of one dump only: %ld\n", codes_differing,
                missing);
    if (values_differing > 0) {
        std::printf("largest difference: %" PRIu64 " units in the last place (at %s), %.3g"
                    " absolute\n",
                    largest_ulps, largest_where.c_str(), largest_absolute);
    }
    return codes_differing > 0 || missing > 0 || beyond_last_bits > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    try {
        if (argc == 2 && std::strcmp(argv[1], "--compare") != 0) return dump(argv[1], false);
        if (argc == 3 && std::strcmp(argv[1], "--fast") == 0) return dump(argv[2], true);
        if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return compare(argv[2], argv[3]);
        std::fprintf(stderr, "usage: dump_transformations [--fast] DIRECTORY\n"
                             "       dump_transformations --compare A B\n");
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dump_transformations: %s\n", e.what());
        return 2;
    }
}
