#include "config/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

// Values that read_catalogue never produces, to tell written from untouched.
constexpr std::int32_t kUntouched = 424242;
constexpr char kUntouchedName[] = "untouched";

// Everything read_catalogue may write, prefilled with sentinels.
struct Catalogue {
    std::int32_t result = -1;
    std::int32_t flag = 0;
    std::int32_t count = kUntouched;
    std::int32_t lagestatus[kMaxCatalogueEntries];
    std::int32_t codes[kMaxCatalogueEntries];
    char names[kMaxCatalogueEntries][kFileNameSize];
    bool header_stored = false;

    explicit Catalogue(std::int32_t caller_flag) : flag(caller_flag) {
        for (int i = 0; i < kMaxCatalogueEntries; ++i) {
            lagestatus[i] = kUntouched;
            codes[i] = kUntouched;
            std::strcpy(names[i], kUntouchedName);
        }
    }
};

Catalogue read_in(const std::string &directory, std::int32_t caller_flag = kUntouched) {
    Catalogue c(caller_flag);
    c.result = read_catalogue(directory.c_str(), &c.flag, &c.count, c.lagestatus, c.codes,
                              c.names, &c.header_stored);
    return c;
}

// Reads a catalogue file holding exactly bytes.
Catalogue read_text(const std::string &bytes, std::int32_t caller_flag = kUntouched) {
    fixtures::TempDir dir;
    dir.write("DEFAULT", bytes);
    return read_in(dir.path(), caller_flag);
}

void expect_nothing_written(const Catalogue &c, std::int32_t caller_flag) {
    EXPECT_FALSE(c.header_stored);
    EXPECT_EQ(c.flag, caller_flag);
    EXPECT_EQ(c.count, kUntouched);
    for (int i = 0; i < kMaxCatalogueEntries; ++i) {
        EXPECT_EQ(c.lagestatus[i], kUntouched);
        EXPECT_STREQ(c.names[i], kUntouchedName);
    }
}

// Every kind of line a catalogue may hold: comments before, between and
// after the significant lines, comment words and numbers after the numbers,
// text around the quoted names, and lines after the last entry.
const std::string kFullCatalogue =
    "# Koordinatensysteme\n"
    "\n"
    "   # eingerueckter Kommentar\n"
    "4 1 Systeme\n"
    "# erstes System\n"
    "100 7 Soldner Berlin\n"
    "# Kommentar zwischen den beiden Zeilen\n"
    "\n"
    "\"soldner_berlin\"\n"
    "\t200\n"
    "  vorher \"gk3\" nachher\n"
    "300 Kommentar\n"
    "\"" + std::string(99, 'n') + "\"\n"
    "-400 9abc\n"
    "\"a b\rc\"\n"
    "# danach\n"
    "kein Eintrag mehr\n"
    "\"\"\n";

TEST(Catalogue, ReadsEveryEntryWithLfAndCrLfLineEnds) {
    for (const std::string &bytes : {kFullCatalogue, fixtures::crlf(kFullCatalogue)}) {
        SCOPED_TRACE(bytes.size());
        const Catalogue c = read_text(bytes, 0);
        EXPECT_EQ(c.result, 0);
        EXPECT_TRUE(c.header_stored);
        EXPECT_EQ(c.flag, 1);
        EXPECT_EQ(c.count, 4);
        const std::int32_t lagestatus[] = {100, 200, 300, -400};
        // Only a lone Lagestatus or one followed by a word gives -1; a
        // comment that begins with a digit is read as the entry code.
        const std::int32_t codes[] = {7, -1, -1, 9};
        const std::string names[] = {"soldner_berlin", "gk3", std::string(99, 'n'), "a b\rc"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.lagestatus[i], lagestatus[i]);
            EXPECT_EQ(c.codes[i], codes[i]);
            EXPECT_EQ(std::string(c.names[i]), names[i]);
        }
        EXPECT_EQ(c.lagestatus[4], kUntouched);
        EXPECT_STREQ(c.names[4], kUntouchedName);
    }
}

TEST(Catalogue, CountIsCutTo100) {
    std::string bytes = "250 0\n";
    for (int i = 0; i < 100; ++i) {
        bytes += std::to_string(i) + " " + std::to_string(1000 + i) + "\n\"f" + std::to_string(i) + "\"\n";
    }
    bytes += "no entry 101\n";  // never read
    const Catalogue c = read_text(bytes);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.count, 100);
    EXPECT_EQ(c.flag, 0);
    EXPECT_EQ(c.lagestatus[99], 99);
    EXPECT_EQ(c.codes[99], 1099);
    EXPECT_STREQ(c.names[99], "f99");
}

TEST(Catalogue, CountOfZeroOrLessReadsNoEntry) {
    for (const char *header : {"0 1\n", "-3 1\n"}) {
        SCOPED_TRACE(header);
        const Catalogue c = read_text(std::string(header) + "bad entry line\n");
        EXPECT_EQ(c.result, 0);
        EXPECT_TRUE(c.header_stored);
        EXPECT_EQ(c.count, std::atoi(header));
        EXPECT_EQ(c.flag, 1);
        EXPECT_EQ(c.lagestatus[0], kUntouched);
        EXPECT_STREQ(c.names[0], kUntouchedName);
    }
}

TEST(Catalogue, FlagIsNormalisedAndKeptWhenTheHeaderHasNone) {
    struct Case {
        const char *header;
        std::int32_t caller_flag;
        std::int32_t flag;
    } cases[] = {
        {"1\n", 1, 1},           {"1\n", 0, 0},  {"1\n", 5, 0},     {"1\n", -1, 0},
        {"1 Systeme\n", 1, 1},   {"1 1\n", 0, 1}, {"1 0\n", 1, 0},   {"1 2\n", 1, 0},
        {"1 -1 text\n", 1, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.header) + " caller " + std::to_string(k.caller_flag));
        const Catalogue c = read_text(std::string(k.header) + "5\n\"f\"\n", k.caller_flag);
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(c.flag, k.flag);
    }
}

// Failures and what is written on each path.
TEST(Catalogue, FailuresReportTheirCodeAndKeepWhatWasRead) {
    struct Case {
        std::string bytes;
        std::int32_t result;
        int complete;  // entries fully read; -1: nothing written at all
        std::int32_t count;
        bool failing_lagestatus_written;  // Lagestatus of the failing entry
    } cases[] = {
        {"", 100, -1, 0, false},
        {"# nur Kommentar\n\n", 100, -1, 0, false},
        {"Anzahl 3\n", 2, -1, 0, false},
        {"-\n1\n\"a\"\n", 2, -1, 0, false},
        {"3 0\n", 100, 0, 3, false},
        {"3 0\n1\n\"a\"\n2 5\n\"b\"\n# Ende\n", 100, 2, 3, false},
        {"3 0\n1\n\"a\"\n2 5\n", 100, 1, 3, true},
        {"3 0\n1\n\"a\"\nLagestatus 2\n\"b\"\n", 601, 1, 3, false},
        {"3 0\n1\n\"a\"\n2\n\"b\"\n3 1\n\"\"\n", 702, 2, 3, true},
        {"2 0\n1\nohne Anfuehrungszeichen\n", 700, 0, 2, true},
        {"2 0\n1\n\"offen\n\"b\"\n", 700, 0, 2, true},
        {"2 0\n1\n\"" + std::string(100, 'n') + "\"\n", 700, 0, 2, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.bytes);
        const Catalogue c = read_text(k.bytes, 1);
        EXPECT_EQ(c.result, k.result);
        if (k.complete < 0) {
            expect_nothing_written(c, 1);
            continue;
        }
        EXPECT_TRUE(c.header_stored);
        EXPECT_EQ(c.flag, 0);
        // The header's count, not the number of entries read.
        EXPECT_EQ(c.count, k.count);
        for (int i = 0; i < k.complete; ++i) {
            EXPECT_EQ(c.lagestatus[i], i + 1);
            EXPECT_EQ(std::string(c.names[i]), std::string(1, static_cast<char>('a' + i)));
        }
        // The failing entry's slot and every later slot below the count
        // hold empty text, never a partial copy of the name.
        for (int i = k.complete; i < k.count; ++i) EXPECT_STREQ(c.names[i], "") << i;
        if (k.failing_lagestatus_written) {
            EXPECT_EQ(c.lagestatus[k.complete], k.complete + 1);
        } else {
            EXPECT_EQ(c.lagestatus[k.complete], kUntouched);
        }
        for (int i = k.complete + 1; i < kMaxCatalogueEntries; ++i) {
            EXPECT_EQ(c.lagestatus[i], kUntouched) << i;
        }
        EXPECT_STREQ(c.names[k.count], kUntouchedName);
    }
}

TEST(Catalogue, MissingOrDirectoryDefaultCannotBeOpened) {
    fixtures::TempDir dir;
    expect_nothing_written(read_in(dir.path(), 1), 1);
    EXPECT_EQ(read_in(dir.path()).result, 1);
    std::filesystem::create_directory(dir.file("DEFAULT"));
    const Catalogue c = read_in(dir.path(), 1);
    EXPECT_EQ(c.result, 1);
    expect_nothing_written(c, 1);
}

TEST(Catalogue, DirectoryTextJoinsTheFileName) {
    fixtures::TempDir dir;
    dir.write("DEFAULT", "1 0\n17\n\"hier\"\n");
    // "." opens the bare name in the current directory.
    {
        fixtures::ScopedWorkingDirectory cwd(dir.path());
        const Catalogue c = read_in(".");
        EXPECT_EQ(c.result, 0);
        EXPECT_STREQ(c.names[0], "hier");
        // Any other text is joined with a separator, even the empty one:
        // it never stands for the current directory.
        if (!std::filesystem::exists("/DEFAULT")) {
            EXPECT_EQ(read_in("").result, 1);
        }
        EXPECT_EQ(read_in("./").result, 0);
    }
    // A directory ending in a separator gives a doubled one, which the file
    // system takes as a single one.
    const Catalogue c = read_in(dir.path() + "/");
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.lagestatus[0], 17);
}

// Deterministic pseudo-random bytes (a linear congruential generator),
// drawn mostly from the characters that steer the reader, so that the
// garbage reaches every path, and from any byte value otherwise.
std::string garbage(std::uint32_t seed, std::size_t size) {
    static const char kSteering[] = "0123456789  -+\"\"#\r\n\n\t";
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const unsigned draw = seed >> 24;
        bytes.push_back(draw < 200 ? kSteering[draw % (sizeof kSteering - 1)] : static_cast<char>(draw));
    }
    return bytes;
}

TEST(Catalogue, GarbageAndOverlongLinesGiveAClearCode) {
    struct Case {
        std::string bytes;
        std::int32_t result;
    } cases[] = {
        // Control bytes and a NUL before any digit.
        {std::string("\x01\x02\xff") + '\0' + " 17 1\n", 2},
        // A NUL ends the text of a line: the name line is empty text.
        {std::string("1 0\n5\n") + '\0' + "\"abc\"\n", 700},
        // A 5000-digit header: the line arrives in parts of 999 characters,
        // so the parts become the first entry's lines, and the second part
        // holds no quoted name.
        {std::string(5000, '9') + "\n", 700},
        // A quoted name longer than a line: the first part has no closing
        // quote.
        {"1 0\n5\n\"" + std::string(1500, 'x') + "\"\n", 700},
        // Blanks longer than a line are passed over before the line starts.
        {"2 0\n5\n\"a\"\n" + std::string(3000, ' ') + "x" + std::string(3000, 'y') + "\n", 601},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.bytes.substr(0, 20));
        const Catalogue c = read_text(k.bytes);
        EXPECT_EQ(c.result, k.result);
        if (c.header_stored) {
            EXPECT_LE(c.count, kMaxCatalogueEntries);
        }
    }

    // Random bytes, alone or after a valid header: always one of the
    // catalogue's codes, and every name slot below the count terminated.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::string bytes = (seed % 2 ? "" : "100 1\n") + garbage(seed, 20000);
        const Catalogue c = read_text(bytes);
        const bool known = c.result == 0 || c.result == 2 || c.result == 100 ||
                           (c.result >= 600 && c.result < 800);
        EXPECT_TRUE(known) << c.result;
        if (!c.header_stored) continue;
        EXPECT_LE(c.count, kMaxCatalogueEntries);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NE(std::memchr(c.names[i], '\0', kFileNameSize), nullptr) << i;
        }
    }
}

}  // namespace
