// The transformation of the tool against trans_dll: for every pair of the
// example systems, both height modes and points across Germany, every
// output double and every result code must be the same to the last bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_directory.h"
#include "lagetrans.h"
#include "run_tool.h"
#include "scrambling.h"
#include "support/fixtures.h"
#include "system_pair.h"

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

// What trans_dll gives for one point: its result code and the four output doubles that the tool
// must match.
struct LibraryResult {
    std::int32_t code;
    double out[4];
};

// Calls trans_dll with the directory and the height mode converted to its character type, the mode
// as a one-character string ended by 0. The name buffers and entry codes are there because the
// call takes them; their contents are dropped, and only the code and the coordinates are returned.
LibraryResult library_transform(const std::string &directory, const double *in,
                                std::int32_t source, std::int32_t target, char mode) {
    const std::vector<lagetrans_char> dir = fixtures::wide(directory);
    const lagetrans_char height_mode[2] = {static_cast<lagetrans_char>(mode), 0};
    lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
    std::int32_t entry_codes[2];
    LibraryResult result;
    result.code = trans_dll(in[0], in[1], in[2], source, target, dir.data(), height_mode,
                            result.out, names[0], entry_codes, names[1], names[2], names[3],
                            names[4], names[5]);
    return result;
}

// The Lagestatus numbers in catalogue order, a number listed twice appearing twice. A catalogue
// that can't be read is reported as a test failure, but the function still returns what it has.
std::vector<std::int32_t> example_lagestatus() {
    Catalogue catalogue;
    EXPECT_EQ(read_catalogue(example_systems(), &catalogue), 0);
    std::vector<std::int32_t> numbers;
    for (const CatalogueEntry &entry : catalogue.entries) numbers.push_back(entry.lagestatus);
    return numbers;
}

// The seed points in the coordinates of system, where they reach it.
std::vector<std::vector<double>> points_in(const std::string &directory, std::int32_t system) {
    std::vector<std::vector<double>> points;
    for (const auto &seed : kSeedPoints) {
        const LibraryResult r = library_transform(directory, seed, kSeedSystem, system, 'E');
        // Codes from 1 to 999 drop the seed point for this system. Code 0, negative codes and
        // codes from 1000 upwards keep it, as their coordinates are still used as input.
        if (r.code >= 1 && r.code < 1000) continue;
        points.push_back({r.out[0], r.out[1], r.out[2]});
    }
    return points;
}

// Compares the tool's transformation with trans_dll's over every pair of
// systems of directory; returns the number of points compared.
int compare_all_pairs(const std::string &directory) {
    // Every system serves as source and as target, so the pairs include each system with itself
    // and both directions between two systems.
    const std::vector<std::int32_t> systems = example_lagestatus();
    int compared = 0;
    for (std::int32_t source : systems) {
        // The input points depend on the source alone, so they are computed once here and shared
        // by all targets and both height modes.
        const std::vector<std::vector<double>> points = points_in(directory, source);
        // At least half of the eight seed points must reach the source system; otherwise its pairs
        // would be compared on too few points, or on none, and still pass.
        EXPECT_GE(points.size(), 4u) << "source " << source;
        for (std::int32_t target : systems) {
            for (char mode : {'E', 'N'}) {
                // A mismatch deep in these loops is reported with its source, target and mode,
                // since the failing line alone would not tell the pair.
                SCOPED_TRACE("source " + std::to_string(source) + " target " +
                             std::to_string(target) + " mode " + mode);
                SystemPair pair;
                SetupFailure failure;
                const HeightMode height = mode == 'N' ? HeightMode::normal : HeightMode::ellipsoidal;
                // The pair is opened once and then used for all points, while library_transform
                // passes directory and systems anew for each point. A pair that can't be set up is
                // a failure, but the loop goes on with the next mode or target.
                if (open_system_pair(directory, source, target, height, &pair, &failure) != 0) {
                    ADD_FAILURE() << "set-up failed with " << failure.code;
                    continue;
                }
                for (const std::vector<double> &point : points) {
                    const LibraryResult expected =
                        library_transform(directory, point.data(), source, target, mode);
                    double out[4] = {-1, -1, -1, -1};
                    const std::int32_t code = transform_point(pair, point.data(), out);
                    EXPECT_EQ(code, expected.code);
                    // memcmp compares the bits, which is stricter than ==: 0.0 and -0.0 differ
                    // here. The values are printed only as a help, and two that differ in their
                    // last bits may look the same in the message.
                    EXPECT_EQ(std::memcmp(out, expected.out, sizeof out), 0)
                        << out[0] << " " << out[1] << " " << out[2] << " " << out[3] << " vs "
                        << expected.out[0] << " " << expected.out[1] << " " << expected.out[2]
                        << " " << expected.out[3];
                    ++compared;
                }
            }
        }
    }
    return compared;
}

TEST(SystemPair, EveryPairOfTheExampleSystemsGivesTransDllsResultsBitForBit) {
    const int compared = compare_all_pairs(example_systems());
    // Guards against a run that passes because it compared next to nothing. With eight systems and
    // all eight points in each, the count is 8 * 8 pairs * 2 modes * 8 points = 1024.
    EXPECT_GT(compared, 1000);
}

TEST(SystemPair, ScrambledDefinitionFilesGiveTheSameResults) {
    // The example systems scrambled with the tool, under a catalogue whose
    // flag is 1: the same points, the same bits as from the plain files.
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    Catalogue catalogue;
    ASSERT_EQ(read_catalogue(example_systems(), &catalogue), 0);
    // The first line of the catalogue holds the number of entries, then the flag 1, then a free
    // text. The loop below adds two lines for each entry, the Lagestatus and the quoted file name
    // without its extension.
    std::string listing = std::to_string(catalogue.entries.size()) + " 1 scrambled\n";
    // scramble_text can refuse a key for a given text, so the loop below counts upwards until one
    // is accepted. Adding 7 after each file gives every file a different key: if 3 is accepted for
    // the first file, the second starts at 10.
    std::int32_t key = 3;
    for (const CatalogueEntry &entry : catalogue.entries) {
        std::string scrambled;
        ScrambleFault fault;
        const std::string plain = read_file(example_systems() + "/" + entry.file_name + ".tra");
        while (!scramble_text(plain, key, &scrambled, &fault)) ++key;
        dir.write(entry.file_name + ".tr0", scrambled);
        // With the plain copy gone, the set-up below can't succeed by reading the .tra file in
        // place of the scrambled one.
        std::remove(dir.file(entry.file_name + ".tra").c_str());
        listing += std::to_string(entry.lagestatus) + "\n\"" + entry.file_name + "\"\n";
        key += 7;
    }
    dir.write("DEFAULT", listing);

    // Gauss-Krueger coordinates for system 103, in the order northing, easting, height.
    const double point[3] = {5650000.0, 3500000.0, 100.0};
    for (char mode : {'E', 'N'}) {
        SystemPair pair;
        SetupFailure failure;
        ASSERT_EQ(open_system_pair(dir.path(), 103, 432,
                                   mode == 'N' ? HeightMode::normal : HeightMode::ellipsoidal,
                                   &pair, &failure),
                  0)
            << failure.code << " " << failure.file;
        double out[4];
        ASSERT_EQ(transform_point(pair, point, out), 0);
        // The expected values come from the unscrambled example systems, so any change the
        // scrambling made to a definition would show in the bits.
        const LibraryResult plain = library_transform(example_systems(), point, 103, 432, mode);
        EXPECT_EQ(std::memcmp(out, plain.out, sizeof out), 0);
    }
}

// The source flag is -1 only in normal mode with a source that is not geocentric. The target flag
// ignores the mode: it is 0 for a geocentric target and -1 for the others. So 103 to 911 gives 0,
// 0 in ellipsoidal mode and -1, 0 in normal mode.
TEST(SystemPair, HeightFlagsFollowTheModeAndTheGeocentricTest) {
    struct Case {
        std::int32_t source, target;
        HeightMode mode;
        std::int32_t source_flag, target_flag;
    };
    // 911 is geocentric, 103 Gauss-Krueger, 910 geographic.
    const Case cases[] = {
        {103, 911, HeightMode::ellipsoidal, 0, 0},  {911, 911, HeightMode::ellipsoidal, 0, 0},
        {103, 910, HeightMode::ellipsoidal, 0, -1}, {911, 103, HeightMode::ellipsoidal, 0, -1},
        {911, 911, HeightMode::normal, 0, 0},       {911, 103, HeightMode::normal, 0, -1},
        {103, 911, HeightMode::normal, -1, 0},      {103, 910, HeightMode::normal, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.target));
        SystemPair pair;
        SetupFailure failure;
        ASSERT_EQ(open_system_pair(example_systems(), c.source, c.target, c.mode, &pair, &failure),
                  0);
        EXPECT_EQ(pair.source_height_flag, c.source_flag);
        EXPECT_EQ(pair.target_height_flag, c.target_flag);
    }
}

TEST(SystemPair, SetUpFailuresNameTheirCodeAndFile) {
    const std::string systems = example_systems();
    SystemPair pair;
    SetupFailure failure;

    // An unknown Lagestatus gives code 93, and the failure names both the number looked for and
    // the catalogue that lacks it.
    EXPECT_EQ(open_system_pair(systems, 4711, 432, HeightMode::normal, &pair, &failure), 93);
    EXPECT_EQ(failure.lagestatus, 4711);
    EXPECT_EQ(failure.file, systems + "/DEFAULT");
    EXPECT_EQ(pair.source_entry_code, -1);

    // The failure is reset before each further call, so that values left by the previous one can't
    // satisfy the checks.
    failure = SetupFailure();
    EXPECT_EQ(open_system_pair(systems, 103, 4712, HeightMode::normal, &pair, &failure), 93);
    EXPECT_EQ(failure.lagestatus, 4712);
    // The source was already looked up when the target failed: its entry code is set, while the
    // target's stays at -1.
    EXPECT_EQ(pair.source_entry_code, 31467);
    EXPECT_EQ(pair.target_entry_code, -1);

    fixtures::TempDir empty;
    failure = SetupFailure();
    // A directory without a catalogue gives code 1, unlike the 93 for a catalogue that lacks the
    // number.
    EXPECT_EQ(open_system_pair(empty.path(), 103, 432, HeightMode::normal, &pair, &failure), 1);
    EXPECT_EQ(failure.file, empty.path() + "/DEFAULT");

    // A target whose file is missing: the file is named, the source was read.
    fixtures::TempDir broken;
    copy_directory(systems, broken.path());
    std::remove(broken.file("etrs89_utm32.tra").c_str());
    failure = SetupFailure();
    EXPECT_EQ(open_system_pair(broken.path(), 103, 432, HeightMode::normal, &pair, &failure), 7);
    EXPECT_EQ(failure.file, broken.path() + "/etrs89_utm32.tra");
}

TEST(SystemPair, TheFirstEntryOfATwiceListedLagestatusIsUsed) {
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    // Both files declare their own Lagestatus in line 1; the first entry
    // names the zone 3 file, so the zone 4 file is never opened.
    dir.write("DEFAULT", "3 0\n103 1\n\"dhdn_gk3\"\n103 2\n\"dhdn_gk4\"\n432\n\"etrs89_utm32\"\n");
    SystemPair pair;
    SetupFailure failure;
    ASSERT_EQ(open_system_pair(dir.path(), 103, 103, HeightMode::ellipsoidal, &pair, &failure), 0);
    // The entry code is the second number of the entry line: "103 1" gives 1, where the second
    // entry, "103 2", would give 2. The zone number below shows that the definition file was also
    // taken from the first entry.
    EXPECT_EQ(pair.source_entry_code, 1);
    EXPECT_EQ(pair.target_entry_code, 1);
    EXPECT_EQ(pair.target.zone_number, 3);
}

}  // namespace
