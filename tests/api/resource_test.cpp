// Every reader closes its file on every failing path: after 100,000 calls
// that fail (missing files, a bad line at every position, files that end
// early) the process holds no more open file descriptors than before.
//
// Each call must also give its failure's code; a reader that leaked a
// descriptor per call would run out of them long before the end and then
// answer "cannot open" instead.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

using fixtures::wide;

// Open descriptors of this process, the one that lists them not counted.
int open_descriptors() {
    // Needs a mounted /proc. The -1 returned without it is caught by the test's check that the
    // first count is above zero.
    DIR *dir = opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    int count = 0;
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
    // With descriptors 0, 1 and 2 open, the listing shows ".", "..", 0, 1, 2 and the directory's
    // own 3, so 6 - 3 = 3.
    return count - 3;  // ".", ".." and the directory's own descriptor
}

// The forty significant lines of a valid definition file (ETRS89 UTM with
// a datum line pair on lines 21 to 40), Lagestatus 489.
std::vector<std::string> definition_lines() {
    // Line k of the file is element k - 1. The callers count on exactly 40 elements in this order,
    // because the expected error codes are computed from k.
    std::vector<std::string> lines = {
        "489 Lagestatus", "\"ETRS89 / UTM\"", "\"GRS80\"", "\"Gauss-Krueger\"", "0 deg",
        "417.6 zone code", "500000 m", "0 m", "0 m", "0.9996", "0 m", "0 m", "0", "0 m", "0 m",
        "0 m", "0 m", "1", "6378137 m", "6356752.314140356 m"};
    const char *datum[] = {"-598.1 598.1", "-73.7 73.7", "-418.2 418.2", "0 0", "0 0", "0 0",
                           "1 1", "0 0", "0 0", "0 0"};
    for (const char *line : datum) lines.push_back(line);
    for (int i = 0; i < 10; ++i) lines.push_back(i == 6 ? "1 1" : "0 0");
    return lines;
}

// The 31 value lines of a valid height model over Germany and its grid.
std::vector<std::string> height_model_lines() {
    // These are 4 axes, two groups of ten datum parameters and 7 closing lines, 31 in all.
    // height_line_code depends on this grouping, so a line added or moved here changes the codes
    // expected there.
    std::vector<std::string> lines = {"6377397.155", "6356078.96282", "6378137.0", "6356752.31414",
                                      "598.1", "73.7", "418.2", "9.7932e-07", "2.1817e-07",
                                      "-1.19021e-05", "1.0000067", "0", "0", "0"};
    for (int i = 0; i < 10; ++i) lines.push_back(i == 6 ? "1" : "0");
    for (const char *line : {"13.3852", "52.4180", "2.0", "1.5", "0.0", "5 16 1", "47 56 1"})
        lines.push_back(line);
    return lines;
}

// Writes 120 values, seven to a line, so 17 full lines and one value on the last. That matches the
// ranges "5 16 1" and "47 56 1" of the model: 12 times 10 grid points.
std::string grid_text(const std::string &value) {
    std::string text;
    for (int m = 0; m < 120; ++m) text += value + ((m % 7 == 6) ? "\n" : " ");
    return text + "\n";
}

// Takes the first count lines, each ended by a newline, so a cut falls between lines and never
// inside one. A count of 0 gives an empty text, and a count beyond the end gives all lines.
std::string join(const std::vector<std::string> &lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// What compute_undulation returns for a bad line k (1 to 31) of the model.
int32_t height_line_code(int k) {
    if (k <= 2) return 26 + k;                // Bessel axes: 27, 28
    if (k <= 4) return 124 + k;               // GRS80 axes: 127, 128
    if (k <= 24) return 24 + k;               // datum parameters: 29 to 48
    return 76 + k;                            // Rauenberg 101 to 105, ranges 106, 107
}

// The call runs long after the function that built it has returned, so its closure must own copies
// of its arguments and hold no references to locals.
struct FailingCall {
    std::string what;
    int32_t expected;
    std::function<int32_t()> call;
};

// SetUp writes the faulty files and collects one FailingCall per case in calls_, without running
// them. The test then runs the list, so a new failing path needs just another entry with its
// expected code.
class ResourceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the add functions, as the definition and driver calls copy directory_
        // into their closures.
        directory_ = wide(dir_.path());
        add_catalogue_calls();
        add_definition_calls();
        add_height_model_calls();
        add_driver_calls();
    }

    // Catalogues and height models have fixed file names, DEFAULT and hoehe.ini, so each faulty
    // variant needs a directory of its own.
    std::string subdirectory(const std::string &name) {
        const std::string path = dir_.file(name);
        mkdir(path.c_str(), 0700);
        return path;
    }

    void add_catalogue(const std::string &name, const std::string &text, int32_t expected) {
        const std::string path = subdirectory(name);
        // An absent catalogue and an empty one both come with empty text. The expected code tells
        // them apart: 100 still creates the file, with no content, while 1 leaves it out.
        if (!text.empty() || expected == 100) fixtures::write_file(path + "/DEFAULT", text);
        const std::vector<lagetrans_char> directory = wide(path);
        // The output arrays have room for the largest catalogue. Their content is not looked at,
        // only the returned code counts.
        calls_.push_back({"DEFAULT " + name, expected, [directory] {
                              int32_t flag = 0;
                              int32_t count = 0;
                              int32_t lagestatus[LAGETRANS_MAX_SYSTEMS];
                              int32_t codes[LAGETRANS_MAX_SYSTEMS];
                              lagetrans_char names[LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE];
                              return translD_dll(directory.data(), &flag, &count, lagestatus, codes,
                                                 names);
                          }});
    }

    void add_catalogue_calls() {
        add_catalogue("no_catalogue", "", 1);
        add_catalogue("empty_catalogue", "", 100);
        add_catalogue("bad_header", "# comment\nthree 0\n", 2);
        // Three entries; a bad line or the end of the file at each of them.
        const std::vector<std::string> lines = {"3 0", "1 10", "\"one\"", "2 20", "\"two\"", "3", "\"three\""};
        // Entry i has its numbers in element 1 + 2i and its name in element 2 + 2i. For i = 1
        // these are "2 20" and "two", with codes 601 and 701. The third entry has no second number
        // and must still be accepted, since the bad name after it is expected to give 702.
        for (int i = 0; i < 3; ++i) {
            std::vector<std::string> bad = lines;
            bad[1 + 2 * i] = "x";
            add_catalogue("bad_entry_" + std::to_string(i), join(bad, bad.size()), 600 + i);
            // Starts again from the valid lines, so that the bad number does not hide the bad
            // name.
            bad = lines;
            bad[2 + 2 * i] = "\"\"";
            add_catalogue("bad_name_" + std::to_string(i), join(bad, bad.size()), 700 + i);
        }
        // Stops one short of the full list, which would be a valid catalogue. The cut to nothing
        // is already covered by empty_catalogue.
        for (std::size_t n = 1; n < lines.size(); ++n)
            add_catalogue("cut_" + std::to_string(n), join(lines, n), 100);
    }

    void add_definition(const std::string &base, int32_t source_expected, int32_t target_expected,
                        int32_t flag = 0) {
        // Copies of the member and the converted name are made for the closures below. The base
        // name carries no extension: the cases with flag 0 write a .tra file and those with flag 1
        // a .tr0 file.
        const std::vector<lagetrans_char> directory = directory_;
        const std::vector<lagetrans_char> name = wide(base);
        calls_.push_back({base + " source", source_expected, [directory, name, flag] {
                              lagetrans_char system[LAGETRANS_SYSTEM_NAME_SIZE];
                              lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
                              lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
                              double record[LAGETRANS_RECORD_SIZE];
                              return transla_dll(directory.data(), name.data(), flag, 489, system,
                                                 ellipsoid, type, record);
                          }});
        // The same file is read once more as the target system, because the two readers answer
        // differently for a bad line in the second half.
        calls_.push_back({base + " target", target_expected, [directory, name, flag] {
                              lagetrans_char system[LAGETRANS_SYSTEM_NAME_SIZE];
                              lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
                              lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
                              int32_t zone = 0;
                              double record[LAGETRANS_RECORD_SIZE];
                              return translz_dll(directory.data(), name.data(), flag, 489, system,
                                                 ellipsoid, type, &zone, record);
                          }});
    }

    void add_definition_calls() {
        const std::vector<std::string> lines = definition_lines();
        // No file of this name is written, so both readers must fail on opening it.
        add_definition("missing", 7, 7);
        for (int k = 1; k <= 40; ++k) {
            std::vector<std::string> bad = lines;
            bad[k - 1] = "x";
            const std::string base = "bad_line_" + std::to_string(k);
            dir_.write(base + ".tra", join(bad, bad.size()));
            const int32_t source = k == 1 ? 8 : 8 + k;
            const int32_t target = k <= 20 ? source : 49 + k;
            add_definition(base, source, target);
        }
        // From the empty file to one line short of the whole; all 40 lines would be a valid
        // definition and no failure.
        for (int k = 0; k < 40; ++k) {
            const std::string base = "cut_" + std::to_string(k);
            dir_.write(base + ".tra", join(lines, k));
            add_definition(base, 100, 100);
        }
        // Scrambled files: no key, and a key followed by nothing.
        dir_.write("no_key.tr0", "key\n" + join(lines, lines.size()));
        add_definition("no_key", 100, 100, 1);
        dir_.write("key_only.tr0", "5");
        add_definition("key_only", 100, 100, 1);
    }

    // A Bessel geographic point with the height model of directory:
    // ellipsoidal height in, normal height out, so the whole model is read.
    void add_undulation(const std::string &what, const std::string &directory_path, int32_t expected) {
        const std::vector<lagetrans_char> directory = wide(directory_path);
        calls_.push_back({what, expected, [directory] {
                              // The same record serves as source and target, so the two systems
                              // are equal and the height conversion is what needs the model.
                              double record[LAGETRANS_RECORD_SIZE] = {};
                              record[LAGETRANS_MERIDIAN_SCALE] = 1;
                              record[LAGETRANS_PLANE_SCALE] = 1;
                              record[LAGETRANS_SEMI_MAJOR] = 6377397.155;
                              record[LAGETRANS_SEMI_MINOR] = 6356078.96282;
                              const std::vector<lagetrans_char> type = wide("Geographisch");
                              const std::vector<lagetrans_char> bessel = wide("Bessel");
                              // 50.5 and 10.5 lie inside the model's ranges 47 to 56 and 5 to 16,
                              // so the point itself gives no cause for an error.
                              const double in[3] = {50.5, 10.5, 100.0};
                              double out[4];
                              return transr_dll(in, type.data(), type.data(), out, bessel.data(), record,
                                                bessel.data(), record, 0, 0, -1, directory.data());
                          }});
    }

    // A GRS80 geographic point with a normal height into GRS80: the
    // transformation reads the Bessel axes at the head of the model itself.
    void add_bessel_axes(const std::string &what, const std::string &directory_path, int32_t expected) {
        const std::vector<lagetrans_char> directory = wide(directory_path);
        calls_.push_back({what, expected, [directory] {
                              double source[LAGETRANS_RECORD_SIZE] = {};
                              source[LAGETRANS_MERIDIAN_SCALE] = 1;
                              source[LAGETRANS_PLANE_SCALE] = 1;
                              source[LAGETRANS_SEMI_MAJOR] = 6378137.0;
                              source[LAGETRANS_SEMI_MINOR] = 6356752.31414;
                              source[LAGETRANS_DATUM_TX] = -598.1;
                              source[LAGETRANS_DATUM_SCALE] = 1;
                              double target[LAGETRANS_RECORD_SIZE];
                              // The copy must precede the next assignment: the target differs from
                              // the source only in the sign of this one shift.
                              std::copy(source, source + LAGETRANS_RECORD_SIZE, target);
                              target[LAGETRANS_DATUM_TX] = 598.1;
                              const std::vector<lagetrans_char> type = wide("Geographisch");
                              const std::vector<lagetrans_char> grs80 = wide("GRS80");
                              const double in[3] = {50.5, 10.5, 100.0};
                              double out[4];
                              return transr_dll(in, type.data(), type.data(), out, grs80.data(), source,
                                                grs80.data(), target, 0, -1, -1, directory.data());
                          }});
    }

    void add_height_model_calls() {
        const std::vector<std::string> lines = height_model_lines();
        add_undulation("no hoehe.ini", subdirectory("no_model"), 1110);
        // Uses the directory made by the line above, so it asks for the path only and does not
        // create it again.
        add_bessel_axes("no hoehe.ini, axes", dir_.file("no_model"), 1110);
        for (int k = 1; k <= 31; ++k) {
            std::vector<std::string> bad = lines;
            bad[k - 1] = "x";
            const std::string path = subdirectory("model_bad_" + std::to_string(k));
            // The "0" in front is the key and is not counted in k, so value line k is line k + 1
            // of the file. The complete grid follows, which leaves line k as the single fault.
            fixtures::write_file(path + "/hoehe.ini", "0\n" + join(bad, bad.size()) + grid_text("40.0"));
            add_undulation("hoehe.ini bad line " + std::to_string(k), path, 1000 + height_line_code(k));
            // The axes reader needs just the first two values, so a bad line further down would
            // not make it fail. Its codes 1027 and 1028 equal those of the full read.
            if (k <= 2) add_bessel_axes("hoehe.ini axes bad line " + std::to_string(k), path, 1026 + k);
        }
        // Includes the full count, unlike the loop over definitions: all 31 value lines without
        // the grid are still a file that ends early.
        for (std::size_t n = 1; n <= lines.size(); ++n) {
            const std::string path = subdirectory("model_cut_" + std::to_string(n));
            fixtures::write_file(path + "/hoehe.ini", "0\n" + join(lines, n));
            add_undulation("hoehe.ini cut after line " + std::to_string(n), path, 1100);
        }
        const std::string no_data = subdirectory("model_no_data");
        // This file is complete and readable. The failure must come from the grid values
        // themselves, hence 1109 and not the 1100 of a short file.
        fixtures::write_file(no_data + "/hoehe.ini", "0\n" + join(lines, lines.size()) + grid_text("999999.0"));
        add_undulation("hoehe.ini without values", no_data, 1109);
        const std::string bad_key = subdirectory("model_bad_key");
        fixtures::write_file(bad_key + "/hoehe.ini", "key\n" + join(lines, lines.size()));
        add_undulation("hoehe.ini without key", bad_key, 1100);
        add_bessel_axes("hoehe.ini without key, axes", bad_key, 1100);
    }

    void add_driver_calls() {
        // The catalogue lists the faulty definition files.
        std::string catalogue = "4 0\n";
        catalogue += "489 1\n\"bad_line_20\"\n";
        catalogue += "490 2\n\"bad_line_33\"\n";
        catalogue += "491 3\n\"missing\"\n";
        catalogue += "492 4\n\"cut_7\"\n";
        // Lies in the top directory beside the definition files it names. The faulty catalogues
        // are in subdirectories and do not collide with it.
        dir_.write("DEFAULT", catalogue);
        const std::vector<lagetrans_char> directory = directory_;
        const struct {
            int32_t source, target, expected;
        } pairs[] = {{12345, 489, 93}, {489, 489, 28}, {490, 490, 9}, {491, 489, 7}, {492, 492, 9}};
        for (const auto &pair : pairs) {
            // Plain copies for the closure, since pair refers to an array that is gone when the
            // call runs.
            const int32_t source = pair.source;
            const int32_t target = pair.target;
            calls_.push_back({"trans_dll " + std::to_string(source), pair.expected, [directory, source, target] {
                                  double out[4];
                                  int32_t codes[2];
                                  lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
                                  return trans_dll(1, 2, 3, source, target, directory.data(), "N", out,
                                                   names[0], codes, names[1], names[2], names[3],
                                                   names[4], names[5]);
                              }});
        }
    }

    // The closures in calls_ hold paths into this directory, so it has to exist for as long as
    // they are run.
    fixtures::TempDir dir_;
    std::vector<lagetrans_char> directory_;
    std::vector<FailingCall> calls_;
};

TEST_F(ResourceCheck, HundredThousandFailingCallsLeaveNoDescriptorOpen) {
    // Each failing call first once, for a readable report of a wrong code.
    for (const FailingCall &c : calls_) EXPECT_EQ(c.expected, c.call()) << c.what;

    // Counted after the first round, so a descriptor that is opened once and kept for good is in
    // both counts and does not look like a leak.
    const int before = open_descriptors();
    // Without this check, two failed counts of -1 would compare as equal and the test would pass
    // without having measured anything.
    ASSERT_GT(before, 0);
    long wrong = 0;
    std::string first_wrong;
    for (int n = 0; n < 100000; ++n) {
        // Cycles through the 255 calls, so each runs at least 392 times and a leak on a single
        // path still adds up to hundreds of descriptors.
        const FailingCall &c = calls_[n % calls_.size()];
        if (c.call() != c.expected) {
            // Keeps the name of the first wrong call only; a report for each one could run to
            // 100,000 messages.
            if (wrong++ == 0) first_wrong = c.what;
        }
    }
    const int after = open_descriptors();
    EXPECT_EQ(0, wrong) << "first wrong result: " << first_wrong;
    EXPECT_LE(after, before);
}

}  // namespace
