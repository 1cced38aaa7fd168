// transla_dll and translz_dll at the exported interface: wide texts in and
// out, the zone number, and what the caller's buffers hold after a failure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

// A mark that no value in the test definition equals, so a record slot still holding it after a
// call shows that the call did not write there.
constexpr double kUntouched = -12345.5;

// A Gauss-Krueger system whose name holds the Latin-1 byte 0xE4 (ä).
std::vector<std::string> definition_lines() {
    return {
        "92 Lagestatus",
        "\"DHDN M\xE4rkisch GK 4\"",
        "\"Bessel\"",
        "\"Gauss-Krueger\"",
        "0.0 Grad",
        "12.0 4",
        "0.0",
        "0.0",
        "0.0",
        "1.0",
        "0.0",
        "0.0",
        "0.0",
        "0.0",
        "0.0",
        "0.0",
        "0.0",
        "1.0",
        "6377397.155 m",
        "6356078.963 m",
        "598.1 -598.1",
        "73.7 -73.7",
        "418.2 -418.2",
        "0.202 -0.202",
        "0.045 -0.045",
        "-2.455 2.455",
        "6.7 -6.7",
        "0 0",
        "0 0",
        "0 0",
        "0 0",
        "0 0",
        "0 0",
        "0 0",
        "0 0",
        "0 0",
        "1 1",
        "0 0",
        "0 0",
        "0 0",
    };
}

std::string join(const std::vector<std::string> &lines) {
    std::string text;
    // The last line ends with a newline too.
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// The caller's side of one call: buffers filled with marks beforehand.
struct Outputs {
    // The starting values differ from every outcome the tests expect: a zone number of 0 after a
    // failure was written by the call, since it began as -99, and a name whose first unit is 0 was
    // emptied, since it began as a letter.
    std::int32_t result = -1;
    std::vector<lagetrans_char> system_name = std::vector<lagetrans_char>(LAGETRANS_SYSTEM_NAME_SIZE, 'S');
    std::vector<lagetrans_char> ellipsoid_name = std::vector<lagetrans_char>(LAGETRANS_ELLIPSOID_NAME_SIZE, 'E');
    std::vector<lagetrans_char> projection_type = std::vector<lagetrans_char>(LAGETRANS_PROJECTION_TYPE_SIZE, 'P');
    std::vector<double> record = std::vector<double>(LAGETRANS_RECORD_SIZE, kUntouched);
    std::int32_t zone_number = -99;
};

Outputs call_source(const std::string &directory, const std::string &name, std::int32_t flag,
                    std::int32_t lagestatus) {
    Outputs o;
    // The temporaries from wide() live until the end of the full expression, so their data()
    // pointers hold for the whole call. transla_dll takes no zone number, so that member keeps -99
    // here.
    o.result = transla_dll(fixtures::wide(directory).data(), fixtures::wide(name).data(), flag,
                           lagestatus, o.system_name.data(), o.ellipsoid_name.data(),
                           o.projection_type.data(), o.record.data());
    return o;
}

Outputs call_target(const std::string &directory, const std::string &name, std::int32_t flag,
                    std::int32_t lagestatus) {
    Outputs o;
    o.result = translz_dll(fixtures::wide(directory).data(), fixtures::wide(name).data(), flag,
                           lagestatus, o.system_name.data(), o.ellipsoid_name.data(),
                           o.projection_type.data(), &o.zone_number, o.record.data());
    return o;
}

// A temporary directory holding a subdirectory whose name has the byte 0xE4.
class DefinitionExports : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = root_.path() + "/Geb\xE4ude";
        // A fatal failure in SetUp keeps the test body from running without its directory.
        ASSERT_EQ(mkdir(directory_.c_str(), 0700), 0);
    }
    void write(const std::string &file, const std::string &bytes) const {
        fixtures::write_file(directory_ + "/" + file, bytes);
    }

    fixtures::TempDir root_;
    std::string directory_;
};

TEST_F(DefinitionExports, BothRolesWithLatin1NamesAndDirectory) {
    // A flag of 1 goes with the ending .tr0 and scrambled text; the tests with a flag of 0 write
    // plain lines to a .tra file.
    write("Berlin\xE4.tr0", fixtures::scramble(join(definition_lines()), 5));

    const Outputs source = call_source(directory_, "Berlin\xE4", 1, 92);
    ASSERT_EQ(source.result, 0);
    // The byte 0xE4 of the file comes back as the unit U+00E4.
    EXPECT_EQ(source.system_name[6], 0x00E4);
    EXPECT_EQ(fixtures::narrow(source.system_name.data()), "DHDN M\xE4rkisch GK 4");
    EXPECT_EQ(fixtures::narrow(source.ellipsoid_name.data()), "Bessel");
    EXPECT_EQ(fixtures::narrow(source.projection_type.data()), "Gauss-Krueger");
    // Exact comparison is meant: the number read must be the same double as the literal with the
    // same digits.
    EXPECT_EQ(source.record[LAGETRANS_DATUM_TX], 598.1);
    EXPECT_EQ(source.record[LAGETRANS_DATUM_RZ], -2.455);
    EXPECT_EQ(source.record[LAGETRANS_SEMI_MINOR], 6356078.963);

    const Outputs target = call_target(directory_, "Berlin\xE4", 1, 92);
    ASSERT_EQ(target.result, 0);
    EXPECT_EQ(target.zone_number, 4);
    EXPECT_EQ(target.record[LAGETRANS_DATUM_TX], -598.1);
    EXPECT_EQ(target.record[LAGETRANS_DATUM_RZ], 2.455);
    EXPECT_EQ(target.record[LAGETRANS_ORIGIN_LON], 12.0);
}

TEST_F(DefinitionExports, NamesNotReachedComeBackEmpty) {
    std::vector<std::string> lines = definition_lines();
    lines[2] = "Bessel";  // line 3 without quotes
    write("sys.tra", join(lines));
    const Outputs o = call_target(directory_, "sys", 0, 92);
    EXPECT_EQ(o.result, 11);
    EXPECT_EQ(fixtures::narrow(o.system_name.data()), "DHDN M\xE4rkisch GK 4");
    EXPECT_EQ(o.ellipsoid_name[0], 0);
    EXPECT_EQ(o.projection_type[0], 0);
    EXPECT_EQ(o.zone_number, 0);
    for (double v : o.record) EXPECT_EQ(v, kUntouched);
}

TEST_F(DefinitionExports, FailureAfterLineSixKeepsZoneNumberNotRecord) {
    std::vector<std::string> lines = definition_lines();
    lines[32] = "0";  // datum line 33 with the source's number only
    write("sys.tra", join(lines));
    Outputs o = call_target(directory_, "sys", 0, 92);
    EXPECT_EQ(o.result, 82);
    EXPECT_EQ(fixtures::narrow(o.projection_type.data()), "Gauss-Krueger");
    EXPECT_EQ(o.zone_number, 4);
    for (double v : o.record) EXPECT_EQ(v, kUntouched);

    // A new Outputs replaces the old one, so the marks are fresh for the second call.
    o = call_source(directory_, "sys", 0, 92);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.record[LAGETRANS_INTER_TZ], 0.0);
}

TEST_F(DefinitionExports, MissingFileGivesSevenAndEmptyNames) {
    // With a flag of 1 only "sys.tr0" counts; "sys.tra" is not looked at.
    write("sys.tra", join(definition_lines()));
    const Outputs o = call_target(directory_, "sys", 1, 92);
    EXPECT_EQ(o.result, 7);
    EXPECT_EQ(o.system_name[0], 0);
    EXPECT_EQ(o.ellipsoid_name[0], 0);
    EXPECT_EQ(o.projection_type[0], 0);
    EXPECT_EQ(o.zone_number, 0);
    EXPECT_EQ(o.record[0], kUntouched);
}

TEST_F(DefinitionExports, LongFileNameIsCutToNinetyNineCharacters) {
    const std::string name(99, 'n');
    write(name + ".tra", join(definition_lines()));
    // The name passed has 99 + 21 = 120 characters. The file is found only if the 21 trailing
    // letters are dropped before the ending .tra is added.
    EXPECT_EQ(call_source(directory_, name + std::string(21, 'm'), 0, 92).result, 0);
}

}  // namespace
