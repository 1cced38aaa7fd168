// The directory text of the exports written as on Windows: backslashes
// inside, at the end, doubled, before the file name. Every reader (the
// catalogue, the definition files in both roles, the height model) reaches
// the same files as with '/', on every platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/height_model_fixture.h"
#include "core/test_records.h"
#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

using fixtures::wide;

constexpr int kGeographic = 10;  // Lagestatus of the one system, Bessel "Geographisch"

std::string definition() {
    std::string t = std::to_string(kGeographic) +
                    "\n\"DHDN geographisch\"\n\"Bessel\"\n\"Geographisch\"\n0\n0\n0\n0\n0\n1\n";
    t += "0\n0\n0\n0\n0\n0\n0\n1\n";
    t += height_fixture::number(records::kBesselA) + "\n" +
         height_fixture::number(records::kBesselB) + "\n";
    for (int line = 21; line <= 40; ++line) t += (line == 27 || line == 37) ? "1 1\n" : "0 0\n";
    return t;
}

std::string with_backslashes(std::string path) {
    for (char &c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// What each reader gives for one directory text.
struct Codes {
    int catalogue;
    int source;  // transla_dll
    int target;  // translz_dll
    int height;  // transr_dll with normal heights in and out
    int whole;   // trans_dll with normal heights

    bool operator==(const Codes &o) const {
        return catalogue == o.catalogue && source == o.source && target == o.target &&
               height == o.height && whole == o.whole;
    }
};

std::ostream &operator<<(std::ostream &out, const Codes &c) {
    return out << "{catalogue " << c.catalogue << ", source " << c.source << ", target "
               << c.target << ", height " << c.height << ", whole " << c.whole << "}";
}

constexpr Codes kReached = {0, 0, 0, 0, 0};

// The point of the normal-height calls, and its ellipsoidal height with the
// undulation of 42 m of the height model.
const double kPoint[3] = {52.0, 13.0, 100.0};
constexpr double kEllipsoidalHeight = 142.0;

// A tree data/systems with the catalogue, the definition file and the height
// model, which is the working directory during each test.
class DirectoryText : public ::testing::Test {
protected:
    fixtures::TempDir root;
    std::string systems;
    double record[LAGETRANS_RECORD_SIZE] = {};

    void SetUp() override {
        systems = root.path() + "/data/systems";
        std::filesystem::create_directories(systems);
        fixtures::write_file(systems + "/DEFAULT", "1 0\n10 4314\n\"geo\"\n");
        fixtures::write_file(systems + "/geo.tra", definition());
        fixtures::write_file(systems + "/hoehe.ini", height_fixture::Model().text());
        lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE];
        lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
        lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
        ASSERT_EQ(transla_dll(wide(systems).data(), wide("geo").data(), 0, kGeographic, name,
                              ellipsoid, type, record),
                  0);
    }

    Codes codes(const std::string &directory) {
        const std::vector<lagetrans_char> dir = wide(directory);
        Codes c{};
        std::int32_t flag = 0;
        std::int32_t count = 0;
        std::int32_t lagestatus[LAGETRANS_MAX_SYSTEMS];
        std::int32_t entry_codes[LAGETRANS_MAX_SYSTEMS];
        std::vector<lagetrans_char> file_names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE);
        c.catalogue = translD_dll(dir.data(), &flag, &count, lagestatus, entry_codes,
                                  file_names.data());
        if (c.catalogue == 0) {
            EXPECT_EQ(count, 1) << directory;
        }

        lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE];
        lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
        lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
        double read[LAGETRANS_RECORD_SIZE];
        c.source = transla_dll(dir.data(), wide("geo").data(), 0, kGeographic, name, ellipsoid,
                               type, read);
        std::int32_t zone = -1;
        c.target = translz_dll(dir.data(), wide("geo").data(), 0, kGeographic, name, ellipsoid,
                               type, &zone, read);

        double out[4] = {};
        c.height = transr_dll(kPoint, wide("Geographisch").data(), wide("Geographisch").data(),
                              out, wide("Bessel").data(), record, wide("Bessel").data(), record,
                              0, -1, -1, dir.data());
        if (c.height == 0) {
            EXPECT_EQ(out[2], kEllipsoidalHeight) << directory;
        }

        std::int32_t entries[2];
        lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
        c.whole = trans_dll(kPoint[0], kPoint[1], kPoint[2], kGeographic, kGeographic, dir.data(),
                            "N", out, names[0], entries, names[1], names[2], names[3], names[4],
                            names[5]);
        if (c.whole == 0) {
            EXPECT_EQ(out[2], kEllipsoidalHeight) << directory;
        }
        return c;
    }
};

TEST_F(DirectoryText, BackslashesReachTheSameFilesAsSlashes) {
    const fixtures::ScopedWorkingDirectory cwd(root.path());
    struct Case {
        std::string directory;
        Codes expected;
    };
    const Case cases[] = {
        {"data/systems", kReached},
        {"data\\systems", kReached},             // inside
        {"data\\systems\\", kReached},           // trailing
        {"data\\\\systems\\\\", kReached},       // doubled
        {"data/systems\\", kReached},            // mixed
        {".\\data\\systems", kReached},          // from the current directory
        {with_backslashes(systems), kReached},   // from the root, as \tmp\...\data\systems
        {"data\\nowhere", {1, 7, 7, 1110, 1}},   // a directory that does not exist
        {"data\\systems\\geo.tra", {1, 7, 7, 1110, 1}},  // a file, not a directory
    };
    for (const Case &c : cases) EXPECT_EQ(codes(c.directory), c.expected) << c.directory;
}

TEST_F(DirectoryText, DotAndEmptyTextKeepTheirMeaning) {
    const fixtures::ScopedWorkingDirectory cwd(systems);
    // "." is the current directory for every file.
    EXPECT_EQ(codes("."), kReached);
    // Empty text: the catalogue and the definition files are joined to it
    // (and so looked for at the root of the file system), the height model
    // is looked for in the current directory.
    EXPECT_EQ(codes(""), (Codes{1, 7, 7, 0, 1}));
}

}  // namespace
