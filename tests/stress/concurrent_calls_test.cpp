// Many threads calling the library at once give bit for bit the results of
// one thread calling it alone.
//
// The cases are calls of trans_dll (every pair of the example systems, with
// ellipsoidal and with normal heights, and a Lagestatus the catalogue does
// not know), transr_dll (records of every pair, both height flags),
// transla_dll and translz_dll (every definition file, one missing),
// translD_dll and transfm_dll (a spread of codes). They are run once
// serially for the expected outputs; then 16 threads each make
// LAGETRANS_STRESS_CALLS calls (200 by default; the ThreadSanitizer run of
// scripts/test-sanitizers.sh asks for 10000), walking through the cases in
// different orders, and compare every output byte with the serial run.
//
// The systems are the example directory data/systems (LAGETRANS_SYSTEMS_DIR
// overrides it), copied to a short temporary path. Without a "hoehe.ini"
// there, a small height model is written in its place, so that the height
// steps always read a model.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

using fixtures::wide;

constexpr int kThreads = 16;

std::string systems_source_dir() {
    if (const char *dir = std::getenv("LAGETRANS_SYSTEMS_DIR")) return dir;
    // tests/stress/<this file> -> data/systems
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
            "systems")
        .string();
}

int calls_per_thread() {
    if (const char *calls = std::getenv("LAGETRANS_STRESS_CALLS")) {
        const int n = std::atoi(calls);
        if (n > 0) return n;
    }
    return 200;
}

// A height model over Germany for directories that bring none: Bessel and
// GRS80 axes, the DHDN shift into GRS80, Rauenberg and a 12 x 10 grid.
std::string small_height_model() {
    std::string text =
        "0\n6377397.155\n6356078.96282\n6378137.0\n6356752.31414\n"
        "598.1\n73.7\n418.2\n9.7932e-07\n2.1817e-07\n-1.19021e-05\n1.0000067\n0\n0\n0\n"
        "0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n"
        "13.3852\n52.4180\n2.0\n1.5\n0.0\n"
        "5.0 16.0 1.0\n47.0 56.0 1.0\n";
    for (int m = 0; m < 120; ++m) {
        text += std::to_string(36.0 + 0.8 * (m / 12) + 0.35 * (m % 12));
        text += (m % 7 == 6) ? "\n" : " ";
    }
    return text + "\n";
}

// The outputs of one call, as bytes.
using Outcome = std::vector<unsigned char>;

template <typename T>
void append(Outcome *outcome, const T *values, std::size_t count) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(values);
    outcome->insert(outcome->end(), bytes, bytes + sizeof(T) * count);
}

struct SystemFile {
    int32_t lagestatus;
    std::string base_name;
};

// A definition as transla_dll and translz_dll give it.
struct Definition {
    lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
    lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
    double source_record[LAGETRANS_RECORD_SIZE];
    double target_record[LAGETRANS_RECORD_SIZE];
    int32_t zone_number;
};

class ConcurrentCalls : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string source = systems_source_dir();
        if (!std::filesystem::exists(std::filesystem::path(source) / "DEFAULT"))
            GTEST_SKIP() << "no example systems in " << source;
        for (const auto &entry : std::filesystem::directory_iterator(source)) {
            std::filesystem::copy_file(entry.path(), std::filesystem::path(dir_.path()) / entry.path().filename());
        }
        if (!std::filesystem::exists(dir_.file("hoehe.ini"))) dir_.write("hoehe.ini", small_height_model());
        directory_ = wide(dir_.path());
        read_catalogue();
        build_cases();
    }

    void read_catalogue() {
        int32_t flag = 0;
        int32_t count = 0;
        int32_t lagestatus[LAGETRANS_MAX_SYSTEMS];
        int32_t codes[LAGETRANS_MAX_SYSTEMS];
        std::vector<lagetrans_char> names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE);
        ASSERT_EQ(0, translD_dll(directory_.data(), &flag, &count, lagestatus, codes, names.data()));
        for (int i = 0; i < count; ++i) {
            files_.push_back({lagestatus[i], fixtures::narrow(names.data() + LAGETRANS_FILE_NAME_SIZE * i)});
        }
        ASSERT_GE(files_.size(), 2u);
    }

    // A point of each system: 52.3 N, 13.2 E, 60 m in DHDN geographic
    // coordinates (Lagestatus 900 if the catalogue has it, else the first
    // geographic system) carried into it.
    std::vector<std::vector<double>> points_of_systems() {
        std::vector<Definition> definitions(files_.size());
        int geographic = -1;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            definitions[i] = read_definition(files_[i]);
            if (fixtures::narrow(definitions[i].type).rfind("Geographisch", 0) == 0 &&
                (geographic < 0 || files_[i].lagestatus == 900))
                geographic = static_cast<int>(i);
        }
        std::vector<std::vector<double>> points;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            double point[3] = {52.3, 13.2, 60.0};
            if (geographic >= 0) {
                const Definition &from = definitions[geographic];
                const Definition &to = definitions[i];
                double out[4];
                const std::vector<lagetrans_char> none = wide("");
                if (transr_dll(point, from.type, to.type, out, from.ellipsoid, from.source_record,
                               to.ellipsoid, to.target_record, to.zone_number, 0, 0, none.data()) == 0)
                    std::memcpy(point, out, sizeof point);
            }
            points.push_back({point[0], point[1], point[2]});
        }
        definitions_ = definitions;
        return points;
    }

    Definition read_definition(const SystemFile &file) {
        Definition d;
        lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE];
        const std::vector<lagetrans_char> base = wide(file.base_name);
        EXPECT_EQ(0, transla_dll(directory_.data(), base.data(), 0, file.lagestatus, name, d.ellipsoid,
                                 d.type, d.source_record));
        EXPECT_EQ(0, translz_dll(directory_.data(), base.data(), 0, file.lagestatus, name, d.ellipsoid,
                                 d.type, &d.zone_number, d.target_record));
        return d;
    }

    void build_cases() {
        points_ = points_of_systems();
        const std::vector<std::vector<double>> &points = points_;
        const std::vector<lagetrans_char> &directory = directory_;

        // trans_dll: every pair, both height modes.
        for (std::size_t s = 0; s < files_.size(); ++s) {
            for (std::size_t t = 0; t < files_.size(); ++t) {
                for (const char *mode : {"E", "N"}) {
                    const std::vector<double> p = points[s];
                    const int32_t from = files_[s].lagestatus;
                    const int32_t to = files_[t].lagestatus;
                    cases_.push_back([&directory, p, from, to, mode](Outcome *outcome) {
                        double out[4];
                        int32_t codes[2];
                        lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE] = {};
                        const int32_t result = trans_dll(p[0], p[1], p[2], from, to, directory.data(), mode,
                                                         out, names[0], codes, names[1], names[2],
                                                         names[3], names[4], names[5]);
                        append(outcome, &result, 1);
                        append(outcome, out, 4);
                        append(outcome, codes, 2);
                        append(outcome, &names[0][0], 6 * LAGETRANS_SYSTEM_NAME_SIZE);
                    });
                }
            }
        }
        cases_.push_back([&directory](Outcome *outcome) {
            double out[4];
            int32_t codes[2];
            lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE] = {};
            const int32_t result = trans_dll(1, 2, 3, -12345, 900, directory.data(), "N", out, names[0],
                                             codes, names[1], names[2], names[3], names[4], names[5]);
            append(outcome, &result, 1);
            append(outcome, out, 4);
            append(outcome, codes, 2);
        });

        // transr_dll: every pair with the definitions read above.
        for (std::size_t s = 0; s < files_.size(); ++s) {
            for (std::size_t t = 0; t < files_.size(); ++t) {
                for (int32_t flag : {0, -1}) {
                    const Definition *from = &definitions_[s];
                    const Definition *to = &definitions_[t];
                    const std::vector<double> p = points[s];
                    cases_.push_back([&directory, from, to, p, flag](Outcome *outcome) {
                        double out[4];
                        const int32_t result = transr_dll(p.data(), from->type, to->type, out, from->ellipsoid,
                                                          from->source_record, to->ellipsoid, to->target_record,
                                                          to->zone_number, flag, -1, directory.data());
                        append(outcome, &result, 1);
                        append(outcome, out, 4);
                    });
                }
            }
        }

        // transla_dll and translz_dll: every file, and one that is missing.
        std::vector<SystemFile> files = files_;
        files.push_back({1, "missing"});
        for (const SystemFile &file : files) {
            cases_.push_back([&directory, file](Outcome *outcome) {
                lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE] = {};
                lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE] = {};
                lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE] = {};
                double record[LAGETRANS_RECORD_SIZE] = {};
                const std::vector<lagetrans_char> base = wide(file.base_name);
                const int32_t result = transla_dll(directory.data(), base.data(), 0, file.lagestatus, name,
                                                   ellipsoid, type, record);
                append(outcome, &result, 1);
                append(outcome, name, LAGETRANS_SYSTEM_NAME_SIZE);
                append(outcome, ellipsoid, LAGETRANS_ELLIPSOID_NAME_SIZE);
                append(outcome, type, LAGETRANS_PROJECTION_TYPE_SIZE);
                append(outcome, record, LAGETRANS_RECORD_SIZE);
            });
            cases_.push_back([&directory, file](Outcome *outcome) {
                lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE] = {};
                lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE] = {};
                lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE] = {};
                double record[LAGETRANS_RECORD_SIZE] = {};
                int32_t zone = -7;
                const std::vector<lagetrans_char> base = wide(file.base_name);
                const int32_t result = translz_dll(directory.data(), base.data(), 0, file.lagestatus, name,
                                                   ellipsoid, type, &zone, record);
                append(outcome, &result, 1);
                append(outcome, name, LAGETRANS_SYSTEM_NAME_SIZE);
                append(outcome, &zone, 1);
                append(outcome, record, LAGETRANS_RECORD_SIZE);
            });
        }

        // translD_dll.
        cases_.push_back([&directory](Outcome *outcome) {
            int32_t flag = 1;
            int32_t count = 0;
            int32_t lagestatus[LAGETRANS_MAX_SYSTEMS] = {};
            int32_t codes[LAGETRANS_MAX_SYSTEMS] = {};
            std::vector<lagetrans_char> names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE, 0);
            const int32_t result = translD_dll(directory.data(), &flag, &count, lagestatus, codes, names.data());
            append(outcome, &result, 1);
            append(outcome, &flag, 1);
            append(outcome, &count, 1);
            append(outcome, lagestatus, LAGETRANS_MAX_SYSTEMS);
            append(outcome, codes, LAGETRANS_MAX_SYSTEMS);
            append(outcome, names.data(), names.size());
        });

        // transfm_dll: a spread of codes with and without file names.
        for (int32_t code : {0, 1, 2, 7, 13, 48, 70, 89, 90, 92, 93, 100, 203, 305, 404, 503, 600, 699,
                             745, 1027, 1100, 1108, 1110, 1161}) {
            cases_.push_back([code](Outcome *outcome) {
                lagetrans_char message[LAGETRANS_MESSAGE_SIZE] = {};
                const std::vector<lagetrans_char> file = wide("etrs89_utm.tra");
                transfm_dll(code, file.data(), message);
                append(outcome, message, LAGETRANS_MESSAGE_SIZE);
            });
        }
    }

    fixtures::TempDir dir_;
    std::vector<lagetrans_char> directory_;
    std::vector<SystemFile> files_;
    std::vector<Definition> definitions_;
    std::vector<std::vector<double>> points_;
    std::vector<std::function<void(Outcome *)>> cases_;
};

TEST_F(ConcurrentCalls, SixteenThreadsGiveTheSerialResults) {
    std::vector<Outcome> expected(cases_.size());
    for (std::size_t i = 0; i < cases_.size(); ++i) cases_[i](&expected[i]);

    // The serial run itself must be deterministic, or the comparison means
    // nothing: the same case twice gives the same bytes.
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        Outcome again;
        cases_[i](&again);
        ASSERT_EQ(expected[i], again) << "case " << i;
    }

    const int calls = calls_per_thread();
    std::atomic<long> mismatches{0};
    std::atomic<long> first_mismatch{-1};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the cases with its own stride and start.
            const std::size_t n = cases_.size();
            const std::size_t stride = 1 + 2 * static_cast<std::size_t>(t);
            std::size_t index = (static_cast<std::size_t>(t) * 7919) % n;
            Outcome outcome;
            for (int k = 0; k < calls; ++k) {
                outcome.clear();
                cases_[index](&outcome);
                if (outcome != expected[index]) {
                    ++mismatches;
                    long none = -1;
                    first_mismatch.compare_exchange_strong(none, static_cast<long>(index));
                }
                index = (index + stride) % n;
            }
        });
    }
    for (std::thread &thread : threads) thread.join();

    EXPECT_EQ(0, mismatches.load()) << "first differing case " << first_mismatch.load() << " of "
                                    << cases_.size();
    RecordProperty("cases", static_cast<int>(cases_.size()));
    RecordProperty("calls", kThreads * calls);
}

// The cases cover the five exports, with heights read from the model.
TEST_F(ConcurrentCalls, CasesReachTheHeightModel) {
    bool normal_heights = false;
    for (std::size_t s = 0; s < files_.size(); ++s) {
        for (std::size_t t = 0; t < files_.size(); ++t) {
            double out[4];
            int32_t codes[2];
            lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
            const int32_t result = trans_dll(points_[s][0], points_[s][1], points_[s][2], files_[s].lagestatus,
                                             files_[t].lagestatus, directory_.data(), "E", out, names[0],
                                             codes, names[1], names[2], names[3], names[4], names[5]);
            // An ellipsoidal height in and a plane target: out[3] is the
            // normal height, which differs from out[2] by the undulation.
            if (result == 0 && out[2] != out[3]) normal_heights = true;
        }
    }
    EXPECT_TRUE(normal_heights);
}

}  // namespace
