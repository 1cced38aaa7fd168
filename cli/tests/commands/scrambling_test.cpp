// Scrambling and unscrambling texts: the inverse of the library's
// descrambling, checked against the test scrambler and against the
// library's own reader.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "lagetrans.h"
#include "run_tool.h"
#include "commands/scrambling.h"
#include "support/fixtures.h"

namespace {

// A text with what definition files hold: comments, blank lines, leading
// blanks, quotes, umlauts (Latin-1), a line without a final line feed.
const std::string kText =
    "# Kommentar\n"
    "12 Lagestatus\n"
    "\n"
    "   \"Gau\xDF-Kr\xFCger Zone 3\"\n"
    "\t\"Bessel\"\n"
    "  \n"
    "0.5 m  und mehr Text am Ende einer etwas l\xE4ngeren Zeile\n"
    "last line";

TEST(Scrambling, StoresWhatTheTestScramblerStores) {
    // Every key from 1 to 600: where the test scrambler stores the text, the
    // tool stores the same bytes and reads them back; where it refuses (a
    // stored line feed or line-ending carriage return), the tool refuses
    // too. The tool refuses NUL and Ctrl-Z besides.
    int stored = 0;
    for (std::int32_t key = 1; key <= 600; ++key) {
        SCOPED_TRACE(key);
        std::string expected;
        bool fixture_ok = true;
        try {
            expected = fixtures::scramble(kText, key);
        } catch (const std::runtime_error &) {
            fixture_ok = false;
        }
        std::string scrambled;
        ScrambleFault fault;
        const bool ok = scramble_text(kText, key, &scrambled, &fault);
        if (!ok) {
            const bool extra = fault.reason.find("NUL") != std::string::npos ||
                               fault.reason.find("Ctrl-Z") != std::string::npos;
            EXPECT_TRUE(!fixture_ok || extra) << fault.reason;
            continue;
        }
        ASSERT_TRUE(fixture_ok);
        EXPECT_EQ(scrambled, expected);
        ++stored;

        std::string plain;
        std::int32_t read_key = 0;
        std::string error;
        ASSERT_TRUE(unscramble_text(scrambled, &plain, &read_key, &error)) << error;
        EXPECT_EQ(read_key, key);
        EXPECT_EQ(plain, kText);
    }
    EXPECT_GT(stored, 300);
}

TEST(Scrambling, KeyOneStoresTheTextUnchanged) {
    std::string scrambled;
    ScrambleFault fault;
    ASSERT_TRUE(scramble_text(kText, 1, &scrambled, &fault));
    EXPECT_EQ(scrambled, "1\n" + kText);
}

TEST(Scrambling, CarriageReturnsBeforeLineFeedsAreDropped) {
    std::string from_crlf;
    std::string from_lf;
    ScrambleFault fault;
    ASSERT_TRUE(scramble_text(fixtures::crlf(kText), 5, &from_crlf, &fault));
    ASSERT_TRUE(scramble_text(kText, 5, &from_lf, &fault));
    EXPECT_EQ(from_crlf, from_lf);

    // A scrambled file with CR LF line ends reads as with LF ones.
    std::string plain;
    std::int32_t key;
    std::string error;
    ASSERT_TRUE(unscramble_text(fixtures::crlf(from_lf), &plain, &key, &error));
    EXPECT_EQ(plain, kText);
}

TEST(Scrambling, RefusesCharactersTheReaderWouldNotGetBack) {
    struct Case {
        std::string text;
        std::int32_t key;
        std::int64_t line, column;
        const char *reason;
    };
    // With key 5, c at position p is stored as (c - p mod 5 + 4) mod 256.
    const Case refused[] = {
        {"ok\nq" + std::string(1, static_cast<char>(10 + 1 - 4)), 5, 2, 2, "line feed"},
        {"ok\n" + std::string(1, static_cast<char>(0 + 256 - 4)) + "z", 5, 2, 1, "NUL"},
        {"ok\nab" + std::string(1, static_cast<char>(26 + 2 - 4)), 5, 2, 3, "Ctrl-Z"},
        {"ab" + std::string(1, static_cast<char>(13 + 2 - 4)) + "\nb", 5, 1, 3,
         "carriage return"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.reason);
        std::string scrambled = "untouched";
        ScrambleFault fault;
        EXPECT_FALSE(scramble_text(c.text, c.key, &scrambled, &fault));
        EXPECT_EQ(scrambled, "untouched");
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.column, c.column);
        EXPECT_NE(fault.reason.find(c.reason), std::string::npos) << fault.reason;
    }

    // A carriage return that is not at the line's end survives text mode.
    std::string scrambled;
    ScrambleFault fault;
    EXPECT_TRUE(scramble_text("ab" + std::string(1, static_cast<char>(13 + 2 - 4)) + "c\n", 5,
                              &scrambled, &fault));
}

TEST(Scrambling, LinesLongerThanTheReadersBufferAreRefused) {
    const std::string longest = "   " + std::string(kLongestScrambledLine, 'x') + "\n";
    std::string scrambled;
    ScrambleFault fault;
    EXPECT_TRUE(scramble_text(longest, 3, &scrambled, &fault));
    EXPECT_FALSE(scramble_text("ok\n" + std::string(kLongestScrambledLine + 1, 'x'), 3,
                               &scrambled, &fault));
    EXPECT_EQ(fault.line, 2);
}

TEST(Unscrambling, KeyHeader) {
    struct Case {
        std::string text;
        bool ok;
        std::int32_t key;
        std::string plain;
    };
    const Case cases[] = {
        {"1\nabc\n", true, 1, "abc\n"},
        {"  +3\r\n", true, 3, ""},
        {"0\nplain\n", true, 0, "plain\n"},
        {"7", false, 0, ""},            // ends right after the key
        {"key\nabc\n", false, 0, ""},   // no key
        {"-2\nabc\n", false, 0, ""},    // no line of it would be read
        {"99999999999\nabc\n", false, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string plain;
        std::int32_t key = 0;
        std::string error;
        EXPECT_EQ(unscramble_text(c.text, &plain, &key, &error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(plain, c.plain);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// The strongest check: the library reads a definition file scrambled by
// the tool to the same record as the plain file.
TEST(Scrambling, TheLibraryReadsTheScrambledFileAsThePlainOne) {
    const std::string plain = read_file(example_systems() + "/etrs89_utm32.tra");
    ASSERT_FALSE(plain.empty());
    fixtures::TempDir dir;
    dir.write("utm32.tra", plain);
    const std::vector<lagetrans_char> directory = fixtures::wide(dir.path());
    const std::vector<lagetrans_char> name = fixtures::wide("utm32");

    lagetrans_char system_name[LAGETRANS_SYSTEM_NAME_SIZE];
    lagetrans_char ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
    lagetrans_char type[LAGETRANS_PROJECTION_TYPE_SIZE];
    std::int32_t zone = 0;
    double expected[LAGETRANS_RECORD_SIZE];
    ASSERT_EQ(translz_dll(directory.data(), name.data(), 0, 432, system_name, ellipsoid, type,
                          &zone, expected),
              0);

    int keys_tried = 0;
    for (std::int32_t key = 2; keys_tried < 6 && key < 1000; key += 37) {
        SCOPED_TRACE(key);
        std::string scrambled;
        ScrambleFault fault;
        if (!scramble_text(plain, key, &scrambled, &fault)) continue;
        ++keys_tried;
        dir.write("utm32.tr0", scrambled);
        double record[LAGETRANS_RECORD_SIZE];
        std::int32_t scrambled_zone = 0;
        ASSERT_EQ(translz_dll(directory.data(), name.data(), 1, 432, system_name, ellipsoid, type,
                              &scrambled_zone, record),
                  0);
        EXPECT_EQ(scrambled_zone, zone);
        for (int slot = 0; slot < LAGETRANS_RECORD_SIZE; ++slot) {
            EXPECT_EQ(record[slot], expected[slot]) << "slot " << slot;
        }
    }
    EXPECT_EQ(keys_tried, 6);
}

}  // namespace
