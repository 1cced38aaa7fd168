// The tool against trans_dll: for every pair of the example systems, both
// height modes and points across Germany, every output line must be the
// line that trans_dll's four doubles and code give, printed with printf,
// so the tool's transformation is trans_dll's to the last printed digit;
// and a scrambled directory gives the same lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "lagetrans/prepared.hpp"
#include "run_tool.h"
#include "commands/scrambling.h"
#include "support/fixtures.h"
#include "support/trans_dll_call.h"

namespace {

// ETRS89 geographic (Lagestatus 910): latitude, longitude, height.
const double kSeedPoints[][3] = {
    {47.99, 7.85, 280.0},   // Freiburg
    {54.32, 10.13, 20.0},   // Kiel
    {50.11, 8.68, 110.0},   // Frankfurt
    {52.52, 13.40, 80.0},   // Berlin
    {48.14, 11.58, 560.0},  // Muenchen
    {51.34, 12.37, 160.0},  // Leipzig
    {53.55, 9.99, 50.0},    // Hamburg
    {49.45, 11.08, 350.0},  // Nuernberg
};
constexpr std::int32_t kSeedSystem = 910;

struct LibraryResult {
    std::int32_t code;
    double out[4];
    bool geographic_target;
    lagetrans::HeightDependence dependence;  // heights marked for codes from 1000 on
};

LibraryResult library_transform(const std::string &directory, const double *in,
                                std::int32_t source, std::int32_t target, char mode) {
    const fixtures::TransDllResult call =
        fixtures::call_trans_dll(directory, in[0], in[1], in[2], source, target, mode);
    LibraryResult result;
    result.code = call.code;
    for (int k = 0; k < 4; ++k) result.out[k] = call.out[k];
    result.geographic_target = call.target_type.rfind("Geographisch", 0) == 0;
    if (result.code >= 1000) {
        const lagetrans::Directory loaded(directory);
        result.dependence = lagetrans::Transformation(loaded, source, target,
                                                      mode == 'N' ? lagetrans::HeightMode::normal
                                                                  : lagetrans::HeightMode::ellipsoidal)
                                .height_dependence();
    }
    return result;
}

// The tool's line for a result.
std::string expected_line(int index, const LibraryResult &r) {
    char text[400];
    if (r.code >= 1 && r.code < 1000) {
        std::snprintf(text, sizeof text, "P%d error %d", index, r.code);
    } else {
        const char *format = r.geographic_target ? "P%d %.9f %.9f %.4f %.4f"
                                                 : "P%d %.4f %.4f %.4f %.4f";
        std::snprintf(text, sizeof text, format, index, r.out[0], r.out[1], r.out[2], r.out[3]);
    }
    std::string line = text;
    if (r.code >= 1000) {
        // The heights no height model stands behind are marked, the code
        // follows.
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string word; words >> word;) fields.push_back(word);
        if (r.dependence.ellipsoidal_height) fields[3] = "n/a";
        if (r.dependence.normal_height) fields[4] = "n/a";
        fields.push_back(std::to_string(r.code));
        line.clear();
        for (const std::string &field : fields) line += (line.empty() ? "" : " ") + field;
    }
    return line;
}

std::vector<std::int32_t> example_lagestatus() {
    const lagetrans::Directory directory(example_systems());
    std::vector<std::int32_t> numbers;
    for (const lagetrans::System &system : directory.systems()) numbers.push_back(system.lagestatus);
    return numbers;
}

// The seed points in the coordinates of system, where they reach it.
std::vector<std::vector<double>> points_in(std::int32_t system) {
    std::vector<std::vector<double>> points;
    for (const auto &seed : kSeedPoints) {
        const LibraryResult r = library_transform(example_systems(), seed, kSeedSystem, system, 'E');
        if (r.code >= 1 && r.code < 1000) continue;
        points.push_back({r.out[0], r.out[1], r.out[2]});
    }
    return points;
}

// Runs the tool over every pair of systems of directory and compares each
// line; returns the number of points compared.
int compare_all_pairs(const std::string &directory) {
    const std::vector<std::int32_t> systems = example_lagestatus();
    fixtures::TempDir scratch;
    int compared = 0;
    for (std::int32_t source : systems) {
        const std::vector<std::vector<double>> points = points_in(source);
        EXPECT_GE(points.size(), 4u) << "source " << source;
        std::string input;
        for (size_t i = 0; i < points.size(); ++i) {
            char line[200];
            std::snprintf(line, sizeof line, "P%zu %.17g %.17g %.17g\n", i, points[i][0],
                          points[i][1], points[i][2]);
            input += line;
        }
        const std::string file = scratch.file("points_" + std::to_string(source) + ".txt");
        fixtures::write_file(file, input);
        for (std::int32_t target : systems) {
            for (char mode : {'E', 'N'}) {
                SCOPED_TRACE("source " + std::to_string(source) + " target " +
                             std::to_string(target) + " mode " + mode);
                // Points everywhere, in and outside the systems' areas.
                const ToolRun run = run_tool("transform -q --force -d '" + directory + "' -s " +
                                             std::to_string(source) + " -t " +
                                             std::to_string(target) + " --height " +
                                             static_cast<char>(mode + 'a' - 'A') + " '" + file + "'");
                const std::vector<std::string> lines = lines_of(run.out);
                EXPECT_EQ(lines.size(), points.size()) << run.err;
                if (lines.size() != points.size()) continue;
                for (size_t i = 0; i < points.size(); ++i) {
                    const LibraryResult expected =
                        library_transform(directory, points[i].data(), source, target, mode);
                    EXPECT_EQ(lines[i], expected_line(static_cast<int>(i), expected));
                    ++compared;
                }
            }
        }
    }
    return compared;
}

TEST(ToolPairs, EveryPairOfTheExampleSystemsGivesTransDllsResults) {
    const int compared = compare_all_pairs(example_systems());
    EXPECT_GT(compared, 1000);
}

TEST(ToolPairs, ScrambledDefinitionFilesGiveTheSameLines) {
    // The example systems scrambled with the tool, under a catalogue whose
    // flag is 1: the same lines as from the plain files.
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    const lagetrans::Directory plain(example_systems());
    std::string listing = std::to_string(plain.systems().size()) + " 1 scrambled\n";
    std::int32_t key = 3;
    for (const lagetrans::System &system : plain.systems()) {
        std::string scrambled;
        ScrambleFault fault;
        const std::string text = read_file(example_systems() + "/" + system.file_name + ".tra");
        while (!scramble_text(text, key, &scrambled, &fault)) ++key;
        dir.write(system.file_name + ".tr0", scrambled);
        std::remove(dir.file(system.file_name + ".tra").c_str());
        listing += std::to_string(system.lagestatus) + "\n\"" + system.file_name + "\"\n";
        key += 7;
    }
    dir.write("DEFAULT", listing);
    dir.write("in.txt", "P1 5650000 3500000 100\nP2 5400000 3600000 250\n");
    for (const char *mode : {"e", "n"}) {
        const std::string arguments =
            std::string(" -s 103 -t 432 --height ") + mode + " '" + dir.file("in.txt") + "'";
        const ToolRun scrambled = run_tool("transform -q -d '" + dir.path() + "'" + arguments);
        const ToolRun from_plain = run_tool("transform -q -d '" + example_systems() + "'" + arguments);
        EXPECT_EQ(scrambled.status, 0) << scrambled.err;
        EXPECT_EQ(scrambled.out, from_plain.out);
        EXPECT_EQ(count_of(scrambled.out, "\n"), 2);
    }
}

}  // namespace
