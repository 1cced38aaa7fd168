// Loading a directory: what it lists, the reference systems of crs.txt,
// failures with trans_dll's codes and texts, the bound on the grid held in
// memory, and the check of points against their source system.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "example_points.h"
#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"
#include "loaded_height_model.h"
#include "support/fixtures.h"

namespace {

using lagetrans::HeightMode;
using lagetrans::SourceFit;

// The expected values are those of the example data, so a change to its catalogue or crs.txt must
// be carried over here. The two ASSERT lines stop the test early: without the null check, the
// field comparisons would go through a null pointer.
TEST(PreparedDirectory, ListsTheCatalogueWithNamesAndCrs) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    ASSERT_EQ(loaded.systems().size(), 14u);
    const lagetrans::System *gk3 = loaded.find(103);
    ASSERT_NE(gk3, nullptr);
    EXPECT_EQ(gk3->entry_code, 31467);
    EXPECT_EQ(gk3->file_name, "dhdn_gk3");
    EXPECT_EQ(gk3->code, 0);
    EXPECT_EQ(gk3->name, "DHDN / 3-degree Gauss-Kruger zone 3");
    EXPECT_EQ(gk3->ellipsoid, "Bessel");
    EXPECT_EQ(gk3->type, "Gauss-Krueger");
    EXPECT_EQ(gk3->zone_number, 3);
    // System 100 is listed with -1 as its entry code, while a number outside the catalogue gives a
    // null pointer rather than an error.
    EXPECT_EQ(loaded.find(100)->entry_code, -1);
    EXPECT_EQ(loaded.find(12345), nullptr);

    // An absent reference system turns into an empty text here, so it fails the comparison instead
    // of reading an empty optional.
    EXPECT_EQ(loaded.crs(103).value_or(""), "EPSG:31467");
    EXPECT_EQ(loaded.crs(432).value_or(""), "EPSG:4647");
    // A listed system may have no reference system: 100 and 489 load and can be transformed, yet
    // crs() has nothing for them.
    EXPECT_FALSE(loaded.crs(100).has_value());
    EXPECT_FALSE(loaded.crs(489).has_value());
}

// The kind of a system is the core's reading of its projection type: by
// the leading keyword, whatever follows it.
TEST(PreparedDirectory, SystemKindsAreTheTransformationsReadingOfTheType) {
    using lagetrans::SystemKind;
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    std::string xyz = fixtures::read_file(dir.file("etrs89_xyz.tra"));
    // The 14 characters are the twelve letters and both quotes, so the added text lands inside the
    // quoted type. If the example file lost this type, find would give npos and replace would
    // throw, so the test cannot go on with an unedited file.
    xyz.replace(xyz.find("\"Geozentrisch\""), 14, "\"Geozentrisch (ETRS89)\"");
    dir.write("etrs89_xyz.tra", xyz);
    std::string soldner = fixtures::read_file(dir.file("soldner_berlin.tra"));
    // One letter short of the keyword is no longer the keyword: 950 must become unknown, not the
    // nearest match.
    soldner.replace(soldner.find("\"Soldner\""), 9, "\"Soldne\"");
    dir.write("soldner_berlin.tra", soldner);

    const struct {
        std::int32_t lagestatus;
        SystemKind kind;
    } cases[] = {
        {103, SystemKind::gauss_krueger}, {432, SystemKind::gauss_krueger},
        {910, SystemKind::geographic},    {911, SystemKind::geocentric},
        {950, SystemKind::unknown},
    };
    // Loaded only after both edits are written, since the kinds come from the files as they are at
    // load time.
    const lagetrans::Directory loaded(dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lagestatus);
        ASSERT_NE(loaded.find(c.lagestatus), nullptr);
        EXPECT_EQ(loaded.find(c.lagestatus)->kind, c.kind);
    }
    // The type as far as its field goes: more than the keyword.
    EXPECT_EQ(loaded.find(911)->type.rfind("Geozentrisch", 0), 0u);
    // The suffix written above must survive in type although it had no influence on kind.
    EXPECT_NE(loaded.find(911)->type, "Geozentrisch");
    // The counter-check: the unedited file gives 950 its proper kind, so the unknown above comes
    // from the missing letter alone.
    EXPECT_EQ(lagetrans::Directory(prepared_test::example_directory()).find(950)->kind,
              SystemKind::soldner);
}

// Every front end classifies and names a code through these two.
TEST(PreparedDirectory, CodesAreClassifiedAndNamedOnce) {
    using lagetrans::CodeClass;
    // The values sit on the borders between classes: 0 and -1 count as success, 1 and 999 are the
    // ends of the failures, and 1000 begins the height model failures.
    const struct {
        std::int32_t code;
        CodeClass expected;
    } cases[] = {{0, CodeClass::success},    {-1, CodeClass::success},
                 {1, CodeClass::failed},     {303, CodeClass::failed},
                 {999, CodeClass::failed},   {1000, CodeClass::height_model_failure},
                 {1110, CodeClass::height_model_failure}};
    for (const auto &c : cases) {
        EXPECT_EQ(lagetrans::classify_code(c.code), c.expected) << c.code;
    }
    // For a code with a text, the description is the number, a colon and what message() gives for
    // the same file.
    EXPECT_EQ(lagetrans::describe_code(1110, "m/hoehe.ini"),
              "code 1110: " + lagetrans::message(1110, "m/hoehe.ini"));
    // A code without a text is described by its number alone, with no colon left hanging.
    EXPECT_EQ(lagetrans::describe_code(4242), "code 4242");
    // The error carries Lagestatus 7 as well, but its what() must match a description that knows
    // only code and file.
    EXPECT_EQ(lagetrans::describe_code(93, "d/DEFAULT"),
              lagetrans::Error(93, "d/DEFAULT", 7).what());
}

// An entry is a whole number that fits 32 bits, then blanks or a tab, then a text. Blanks around
// the entry and a carriage return at the line's end do not count. A line that breaks the form is
// skipped without failing the load or hiding the lines after it.
TEST(PreparedDirectory, CrsFileLinesThatAreNoEntries) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    dir.write("crs.txt",
              "# comment\r\n\r\n  103   EPSG:31467  \r\n103 EPSG:1\nx 5\n+ 7\n-5 PROJCS[\"a b\"]\n"
              "432\n99999999999 EPSG:2\n950\tEPSG:3068\n");
    const lagetrans::Directory loaded(dir.path());
    EXPECT_EQ(loaded.crs(103).value_or(""), "EPSG:31467");  // the first line wins
    // Negative numbers are accepted, and the text runs to the end of the line, so the blank inside
    // the quotes stays.
    EXPECT_EQ(loaded.crs(-5).value_or(""), "PROJCS[\"a b\"]");
    EXPECT_EQ(loaded.crs(950).value_or(""), "EPSG:3068");
    // The example's own crs.txt gave 432 a reference system; the bare number in the new file
    // leaves it with none.
    EXPECT_FALSE(loaded.crs(432).has_value());
    // A sign parted from its digits by a blank makes no number, so "+ 7" must not be read as 7.
    EXPECT_FALSE(loaded.crs(7).has_value());

    // The file is optional: without it the directory still loads, and crs() is empty for a system
    // that had an entry before.
    std::filesystem::remove(dir.file("crs.txt"));
    EXPECT_FALSE(lagetrans::Directory(dir.path()).crs(103).has_value());
}

// What the load passes over in crs.txt is noted with its line; a crs.txt
// that cannot be read is noted as a whole.
TEST(PreparedDirectory, CrsFileLinesPassedOverAreNoted) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    dir.write("crs.txt",
              "# comment\r\n\r\n  103   EPSG:31467  \r\n103 EPSG:1\nx 5\n+ 7\n-5 PROJCS[\"a b\"]\n"
              "432\n99999999999 EPSG:2\n950\tEPSG:3068\n12x EPSG:4\n");
    const std::string file = dir.file("crs.txt");
    const lagetrans::Directory loaded(dir.path());
    const struct {
        std::int64_t line;
        const char *text;
    } expected[] = {
        {4, "Lagestatus 103 again (line 3 gives it), passed over"},
        {5, "not a Lagestatus and a reference system, passed over"},
        {6, "not a Lagestatus and a reference system, passed over"},
        {8, "Lagestatus 432 without a reference system, passed over"},
        {9, "not a Lagestatus and a reference system, passed over"},
        {11, "not a Lagestatus and a reference system, passed over"},
    };
    // Has to be an ASSERT, as the loop below indexes notes() by the length of the expected table.
    ASSERT_EQ(loaded.notes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(loaded.notes()[i].file, file);
        EXPECT_EQ(loaded.notes()[i].line, expected[i].line);
        EXPECT_EQ(loaded.notes()[i].text, expected[i].text);
    }
    // Digits followed by a letter are refused whole, not cut down to 12.
    EXPECT_FALSE(loaded.crs(12).has_value());

    // The example systems load without a note; a crs.txt that cannot be
    // read is one, a missing one none.
    EXPECT_TRUE(lagetrans::Directory(prepared_test::example_directory()).notes().empty());
    std::filesystem::remove(file);
    EXPECT_TRUE(lagetrans::Directory(dir.path()).notes().empty());
    // A directory under the file's name exists but cannot be read as a file, which sets this case
    // apart from the missing file just before.
    std::filesystem::create_directory(file);
    const lagetrans::Directory unreadable(dir.path());
    ASSERT_EQ(unreadable.notes().size(), 1u);
    EXPECT_EQ(unreadable.notes()[0].line, 0);
    EXPECT_NE(unreadable.notes()[0].text.find("cannot be read"), std::string::npos);
}

// A height model too large to hold fails only the transformations whose
// points would read it; the others give trans_dll's points.
TEST(PreparedDirectory, AGridOverTheBoundFailsOnlyThePairsThatReadIt) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    // The bound of 1000 values is passed to the loaded data directly and the result wrapped as a
    // Directory. The example grid has 1665 values, so it goes over.
    const lagetrans::Directory loaded = lagetrans::detail::directory_of(
        std::make_shared<const lagetrans::detail::LoadedDirectory>(dir.path(), 1000));
    // The load itself succeeds; the grid that was not held shows only as a note until a
    // transformation asks for it.
    ASSERT_EQ(loaded.notes().size(), 1u);
    EXPECT_EQ(loaded.notes()[0].file, dir.file("hoehe.ini"));
    EXPECT_NE(loaded.notes()[0].text.find("holds more than 1000 values"), std::string::npos);

    // The failure comes when the transformation is built, before a point is given.
    EXPECT_THROW(lagetrans::Transformation(loaded, 103, 432), lagetrans::LimitError);
    // The target 911 alone does not decide: with normal heights this pair needs the grid, with the
    // default mode below it does not.
    EXPECT_THROW(lagetrans::Transformation(loaded, 103, 911, HeightMode::normal),
                 lagetrans::LimitError);
    // DHDN / GK 3 to ETRS89 geocentric with ellipsoidal heights reads no
    // height model.
    const lagetrans::Transformation to_xyz(loaded, 103, 911);
    // The path of the height model is still reported although its grid is not in memory.
    EXPECT_EQ(to_xyz.height_model_path(), dir.file("hoehe.ini"));
    double out[4];
    const std::int32_t code = to_xyz.transform(5650000.25, 3500000.5, 100.0, out);
    // The same point goes through trans_dll on the same directory, and code and all four output
    // values must agree bit for bit.
    const prepared_test::LibraryResult expected =
        prepared_test::trans_dll_point(dir.path(), {5650000.25, 3500000.5, 100.0}, 103, 911, 'E');
    EXPECT_EQ(code, expected.code);
    EXPECT_TRUE(prepared_test::same_bits(out, expected.out, 4));

    // The catalogue is read first: one that cannot be read fails the load
    // with its code before the grid is looked at.
    std::filesystem::remove(dir.file("DEFAULT"));
    // The grid is still over the bound here, so the type thrown shows which of the two problems
    // was met first.
    EXPECT_THROW(lagetrans::detail::LoadedDirectory(dir.path(), 1000), lagetrans::Error);
}

// A directory whose files break in one way, and the pairs tried on it.
struct BrokenDirectory {
    // Shown in the trace of a failing check, to tell which breakage was in place.
    const char *name;
    const char *file;  // file to replace ("" none, "-" removes DEFAULT)
    // An empty text here, with a file named, removes that file instead of editing it.
    const char *from;  // text replaced in it
    const char *to;
};

// Each text to replace must occur in the example file, and only its first occurrence is changed.
// No expected codes are listed, because trans_dll supplies them.
const BrokenDirectory kBroken[] = {
    {"no catalogue", "-", "", ""},
    {"catalogue header", "DEFAULT", "14 0", "x"},
    {"catalogue entry", "DEFAULT", "103 31467", "abc"},
    {"negative count of systems", "DEFAULT", "14 0", "-3 0"},
    {"latitude of origin", "dhdn_gk3.tra", "0 deg latitude", "x deg latitude"},
    {"datum line for the target role", "dhdn_gk3.tra", "0 0 m\n0 0 m\n0 0 m\n0 0 rad",
     "0 0 m\n0 x m\n0 0 m\n0 0 rad"},
    {"definition file missing", "dhdn_gk3.tra", "", ""},
    {"Lagestatus of the file", "dhdn_gk3.tra", "103 Lagestatus", "104 Lagestatus"},
};

// trans_dll is run on the same broken directory and its code is the expectation. The prepared
// classes may fail at the load, at the pairing or at the point, but must end with that code.
TEST(PreparedDirectory, LoadFailuresGiveTransDllsCodesAndTexts) {
    // System 103, whose file most breakages touch, stands once as source and once as target, since
    // a fault may matter in one role only.
    const std::pair<std::int32_t, std::int32_t> pairs[] = {
        {103, 432}, {432, 103}, {999, 103}, {103, 999}, {432, 999}, {999, 998}};
    for (const BrokenDirectory &broken : kBroken) {
        SCOPED_TRACE(broken.name);
        // A fresh copy for each breakage, so that they do not add up.
        fixtures::TempDir dir;
        fixtures::copy_directory(prepared_test::example_directory(), dir.path());
        const std::string file = broken.file;
        if (file == "-") {
            std::filesystem::remove(dir.file("DEFAULT"));
        } else if (!file.empty()) {
            std::string text = fixtures::read_file(dir.file(file));
            if (std::string(broken.from).empty()) {
                std::filesystem::remove(dir.file(file));
            } else {
                const std::size_t at = text.find(broken.from);
                // Without this check a changed example file would leave the directory intact, and
                // the case would pass without testing its breakage.
                ASSERT_NE(at, std::string::npos);
                text.replace(at, std::string(broken.from).size(), broken.to);
                dir.write(file, text);
            }
        }
        for (const auto &pair : pairs) {
            SCOPED_TRACE(std::to_string(pair.first) + " to " + std::to_string(pair.second));
            const prepared_test::LibraryResult expected = prepared_test::trans_dll_point(
                dir.path(), {5650000.0, 3500000.0, 100.0}, pair.first, pair.second, 'E');
            // Set on both ways out: by transform when nothing throws, by the handler otherwise.
            std::int32_t code = 0;
            try {
                // The load stands inside the try because a broken catalogue may already fail here.
                const lagetrans::Directory loaded(dir.path());
                const lagetrans::Transformation transformation(loaded, pair.first, pair.second);
                double out[4];
                code = transformation.transform(5650000.0, 3500000.0, 100.0, out);
                EXPECT_TRUE(prepared_test::same_bits(out, expected.out, 4));
            } catch (const lagetrans::Error &e) {
                // An exception must carry a real failure code, and its text must be what message()
                // gives for that code and file.
                code = e.code();
                EXPECT_NE(code, 0);
                EXPECT_EQ(e.text(), lagetrans::message(code, e.file()));
                EXPECT_EQ(std::string(e.what()), "code " + std::to_string(code) + ": " + e.text());
                // Code 93 concerns a system number, so the error names the catalogue and one of
                // the two numbers. Either is accepted, as both may be at fault.
                if (code == 93) {
                    EXPECT_EQ(e.file(), dir.file("DEFAULT"));
                    EXPECT_TRUE(e.lagestatus() == pair.first || e.lagestatus() == pair.second);
                }
            }
            // Outside the try, so that returned and thrown codes face the same comparison.
            EXPECT_EQ(code, expected.code);
        }
    }
}

// Such a text is refused with invalid_argument instead of being cut short. The explicit length 6
// keeps the null character and the x behind it; without it the string would end at "data" and be a
// plain name.
TEST(PreparedDirectory, DirectoryTextsTheLibraryCannotTakeWhole) {
    EXPECT_THROW(lagetrans::Directory(std::string(100, 'a')), std::invalid_argument);
    EXPECT_THROW(lagetrans::Directory(std::string("data\0x", 6)), std::invalid_argument);
}

// The bytes C3 B6 are the UTF-8 form of o with diaeresis. A UTF-8 path goes into the text
// unchanged, and a number with no message gives an empty text.
TEST(PreparedDirectory, MessagesAreTransfmDllsInUtf8) {
    EXPECT_EQ(lagetrans::message(93), "Zur Lagestatusangabe existiert keine Parameterdatei");
    EXPECT_EQ(lagetrans::message(92),
              "Keine Konvergenz bei der Berechnung der Undulation zur Reduzierung der "
              "Normalh\xC3\xB6he");
    EXPECT_NE(lagetrans::message(1, "/tmp/M\xC3\xBCnchen/DEFAULT").find("/tmp/M\xC3\xBCnchen/DEFAULT"),
              std::string::npos);
    EXPECT_EQ(lagetrans::message(123456), "");
}

// The grid held in memory is bounded: the lines that points can reach are
// counted, not the ranges' claim.
TEST(PreparedDirectory, GridBoundCountsTheLinesPointsCanReach) {
    fixtures::TempDir dir;
    const std::string shipped =
        fixtures::read_file(prepared_test::example_directory() + "/hoehe.ini");
    dir.write("hoehe.ini", shipped);
    // 45 columns by 37 rows: 1665 values on 238 lines.
    EXPECT_EQ(lagetrans::detail::LoadedHeightModel(dir.path(), 1666).grid_lines(), 238);
    // 1665 values pass a bound of 1666 but not one of 1000. Used directly, the height model
    // throws; a LoadedDirectory turns the same case into a note.
    EXPECT_THROW(lagetrans::detail::LoadedHeightModel(dir.path(), 1000), lagetrans::LimitError);

    // Ranges that claim some 10^11 values over a file of 238 lines: held
    // as the 238 lines, under the same bound.
    std::string huge = shipped;
    // The step is the third number: from 47 to 56 by 0.25 gives 9 / 0.25 + 1 = 37 rows. The tiny
    // step multiplies the rows claimed while the file's lines stay the same.
    huge.replace(huge.find("47 56 0.25"), 10, "47 56 0.0000001");
    dir.write("hoehe.ini", huge);
    EXPECT_EQ(lagetrans::detail::LoadedHeightModel(dir.path(), 1666).grid_lines(), 238);
    EXPECT_THROW(lagetrans::detail::LoadedHeightModel(dir.path(), 1000), lagetrans::LimitError);

    // Lines past the last row that any point can need are not held.
    dir.write("hoehe.ini", shipped + std::string(5000, '\n') + "1 2 3\n4 5 6\n");
    // Of the 5002 lines added, two are held beyond the 238, and the bound of 2000 is not reached.
    EXPECT_EQ(lagetrans::detail::LoadedHeightModel(dir.path(), 2000).grid_lines(), 240);

    // Lines whose values read one after another differ from those found
    // at their places are held whole.
    std::string odd = shipped;
    // The vertical tab is white space to a reader that takes value after value, but the two extra
    // characters shift the rest of the line against its fixed places.
    odd.replace(odd.find("48.2852 48.3597"), 15, "48.2852 \v 48.3597");
    dir.write("hoehe.ini", odd);
    EXPECT_EQ(lagetrans::detail::LoadedHeightModel(dir.path()).irregular_lines(), 1u);
}

TEST(PreparedTransformation, HeightsThatRestOnTheModel) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    struct Case {
        std::int32_t source, target;
        HeightMode mode;
        // Whether each height of the result is expected to rest on the model. From 100 to 489 it
        // is the height the mode does not name: ellipsoidal heights given, the normal height needs
        // the model, and the other way round.
        bool ellipsoidal, normal;
    } cases[] = {
        {100, 489, HeightMode::ellipsoidal, false, true},
        {100, 489, HeightMode::normal, true, false},
        {911, 103, HeightMode::normal, false, true},  // a geocentric source has no height
        {910, 911, HeightMode::normal, true, false},
        {910, 911, HeightMode::ellipsoidal, false, false},
    };
    for (const Case &c : cases) {
        const lagetrans::Transformation t(loaded, c.source, c.target, c.mode);
        EXPECT_EQ(t.height_dependence().ellipsoidal_height, c.ellipsoidal) << c.source << " " << c.target;
        EXPECT_EQ(t.height_dependence().normal_height, c.normal) << c.source << " " << c.target;
    }
}

TEST(PreparedTransformation, PointsThatDoNotFitTheirSourceSystem) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For 103 the easting must lead with zone 3, so 4512345 and the bare 512345 are both in the
    // wrong zone; 432 wants 32 in front. For 911 the distance from the earth's centre counts: the
    // fitting point lies at about 6366 km, the one with z = 6040000 at about 7183 km.
    struct Case {
        std::int32_t source;
        double x, y, h;
        SourceFit fit;
    } cases[] = {
        {103, 5650000.0, 3512345.0, 100.0, SourceFit::fits},
        {103, 5650000.0, 4512345.0, 100.0, SourceFit::wrong_zone},
        {103, 5650000.0, 512345.0, 100.0, SourceFit::wrong_zone},
        {103, 11000000.0, 3512345.0, 100.0, SourceFit::beyond_quadrant},
        {103, -11000000.0, 3512345.0, 100.0, SourceFit::beyond_quadrant},
        {103, nan, 3512345.0, 100.0, SourceFit::not_finite},
        {100, 5650000.0, 4512345.0, 100.0, SourceFit::fits},
        {100, 5650000.0, 99512345.0, 100.0, SourceFit::wrong_zone},
        {432, 5650000.0, 32512345.0, 100.0, SourceFit::fits},
        {432, 5650000.0, 33512345.0, 100.0, SourceFit::wrong_zone},
        {489, 5650000.0, 33512345.0, 100.0, SourceFit::fits},
        {950, 21000.0, 25000.0, 50.0, SourceFit::fits},
        {950, 5000000.0, 25000.0, 50.0, SourceFit::beyond_quadrant},
        {910, 52.0, 13.0, 50.0, SourceFit::fits},
        {910, 90.5, 13.0, 50.0, SourceFit::latitude_range},
        {910, -52.0, 181.0, 50.0, SourceFit::longitude_range},
        {910, 52.0, 13.0, std::numeric_limits<double>::infinity(), SourceFit::not_finite},
        {911, 3783000.0, 900000.0, 5040000.0, SourceFit::fits},
        {911, 0.0, 0.0, 0.0, SourceFit::far_from_surface},
        {911, 3783000.0, 900000.0, 6040000.0, SourceFit::far_from_surface},
    };
    for (const Case &c : cases) {
        // The target is 910 throughout, as the check looks at the source side only.
        const lagetrans::Transformation t(loaded, c.source, 910);
        EXPECT_EQ(t.check_source(c.x, c.y, c.h), c.fit)
            << c.source << ": " << c.x << " " << c.y << " " << c.h;
    }
    // A point that fits has an empty description, while a misfit has words to show.
    EXPECT_STREQ(lagetrans::describe(SourceFit::fits), "");
    EXPECT_STRNE(lagetrans::describe(SourceFit::wrong_zone), "");
}

}  // namespace
