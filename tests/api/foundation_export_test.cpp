// The exports test_dll and translD_dll, and the conversion of the caller's
// 16-bit text at the interface.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

TEST(TestDll, EchoesItsNumbers) {
    double out[4] = {-9.0, -9.0, -9.0, -9.0};
    EXPECT_EQ(test_dll(1.0, 2.0, 3.0, out), 0);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 2.0);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], 3.0);
}

constexpr lagetrans_char kUntouchedUnit = 0x7777;
constexpr std::int32_t kUntouched = 424242;

// The caller's side of one translD_dll call, prefilled with sentinels.
struct CatalogueCall {
    std::int32_t result = -1;
    std::int32_t flag = 0;
    std::int32_t count = kUntouched;
    std::int32_t lagestatus[LAGETRANS_MAX_SYSTEMS];
    std::int32_t codes[LAGETRANS_MAX_SYSTEMS];
    std::vector<lagetrans_char> names =
        std::vector<lagetrans_char>(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE, kUntouchedUnit);

    explicit CatalogueCall(const std::vector<lagetrans_char> &directory, std::int32_t caller_flag = 0)
        : flag(caller_flag) {
        for (int i = 0; i < LAGETRANS_MAX_SYSTEMS; ++i) lagestatus[i] = codes[i] = kUntouched;
        result = translD_dll(directory.data(), &flag, &count, lagestatus, codes, names.data());
    }
    const lagetrans_char *slot(int i) const { return names.data() + LAGETRANS_FILE_NAME_SIZE * i; }
    bool slot_untouched(int i) const {
        for (int k = 0; k < LAGETRANS_FILE_NAME_SIZE; ++k) {
            if (slot(i)[k] != kUntouchedUnit) return false;
        }
        return true;
    }
};

TEST(TranslDDll, NamesArriveInSlotsOf100Units) {
    fixtures::TempDir dir;
    const std::string longest(99, 'L');
    dir.write("DEFAULT", "3 1\n10 1\n\"a\"\n20\n\"" + longest + "\"\n30 3\n\"ccc\"\n");
    const CatalogueCall call(fixtures::wide(dir.path()));
    ASSERT_EQ(call.result, 0);
    EXPECT_EQ(call.flag, 1);
    EXPECT_EQ(call.count, 3);
    EXPECT_EQ(call.lagestatus[1], 20);
    EXPECT_EQ(call.codes[1], -1);
    EXPECT_EQ(fixtures::narrow(call.slot(0)), "a");
    // A 99-character name fills its slot up to the terminator at unit 99,
    // and the next slot starts right after it.
    EXPECT_EQ(fixtures::narrow(call.slot(1)), longest);
    EXPECT_EQ(call.slot(1)[99], 0);
    EXPECT_EQ(fixtures::narrow(call.slot(2)), "ccc");
    // Only what wide_copy stores is written: the rest of a short slot and
    // the slots past the count stay as the caller left them.
    EXPECT_EQ(call.slot(0)[2], kUntouchedUnit);
    EXPECT_TRUE(call.slot_untouched(3));
    EXPECT_EQ(call.lagestatus[3], kUntouched);
}

TEST(TranslDDll, WritesOnlyWhatTheCatalogueReaderProduced) {
    fixtures::TempDir dir;
    {
        // Nothing at all when the catalogue cannot be opened.
        const CatalogueCall call(fixtures::wide(dir.path()), 5);
        EXPECT_EQ(call.result, 1);
        EXPECT_EQ(call.flag, 5);
        EXPECT_EQ(call.count, kUntouched);
        EXPECT_TRUE(call.slot_untouched(0));
    }
    {
        dir.write("DEFAULT", "Anzahl\n");
        const CatalogueCall call(fixtures::wide(dir.path()), 5);
        EXPECT_EQ(call.result, 2);
        EXPECT_EQ(call.flag, 5);
        EXPECT_EQ(call.count, kUntouched);
        EXPECT_TRUE(call.slot_untouched(0));
    }
    {
        // A failing third name: the first two names are complete, the
        // failing slot is empty text, nothing past the count is written.
        dir.write("DEFAULT", "3\n1\n\"a\"\n2\n\"b\"\n3\n\"\"\n");
        const CatalogueCall call(fixtures::wide(dir.path()), 5);
        EXPECT_EQ(call.result, 702);
        EXPECT_EQ(call.flag, 0);
        EXPECT_EQ(call.count, 3);
        EXPECT_EQ(fixtures::narrow(call.slot(1)), "b");
        EXPECT_EQ(call.slot(2)[0], 0);
        EXPECT_EQ(call.slot(2)[1], kUntouchedUnit);
        EXPECT_TRUE(call.slot_untouched(3));
    }
}

TEST(TranslDDll, LatinOneTextRoundTrip) {
    // U+00E4 reaches the file system as the byte 0xE4, and the byte 0xE4 of
    // a name comes back as U+00E4.
    fixtures::TempDir dir;
    const std::string directory = dir.path() + "/Gr\xE4" "ben";
    std::filesystem::create_directory(directory);
    fixtures::write_file(directory + "/DEFAULT", "1\n5\n\"M\xE4rz\"\n");
    std::vector<lagetrans_char> wide_directory = fixtures::wide(dir.path() + "/Gr");
    wide_directory.pop_back();
    const lagetrans_char tail[] = {0x00E4, 'b', 'e', 'n', 0};
    wide_directory.insert(wide_directory.end(), std::begin(tail), std::end(tail));
    const CatalogueCall call(wide_directory);
    ASSERT_EQ(call.result, 0);
    const lagetrans_char expected[] = {'M', 0x00E4, 'r', 'z', 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(call.slot(0)[k], expected[k]) << k;
}

TEST(TranslDDll, UnitsAboveLatinOneKeepTheirLowByte) {
    fixtures::TempDir dir;
    fixtures::write_file(dir.file("DEFAULT"), "1\n5\n\"x\"\n");
    // U+0100 has a low byte of 0 and so ends the text: what follows it is
    // never seen.
    std::vector<lagetrans_char> ended = fixtures::wide(dir.path());
    ended.back() = 0x0100;
    const lagetrans_char tail[] = {'/', 'n', 'o', 0};
    ended.insert(ended.end(), std::begin(tail), std::end(tail));
    EXPECT_EQ(CatalogueCall(ended).result, 0);
    // U+0141 keeps its low byte 0x41, the letter A.
    std::filesystem::create_directory(dir.file("A"));
    fixtures::write_file(dir.file("A/DEFAULT"), "1\n6\n\"y\"\n");
    std::vector<lagetrans_char> letter = fixtures::wide(dir.path() + "/");
    letter.back() = 0x0141;
    letter.push_back(0);
    const CatalogueCall call(letter);
    ASSERT_EQ(call.result, 0);
    EXPECT_EQ(call.lagestatus[0], 6);
}

TEST(TranslDDll, DirectoryIsCutTo99Characters) {
    fixtures::TempDir dir;
    // A directory whose path is exactly 99 characters long.
    if (dir.path().size() + 2 > 99) GTEST_SKIP() << "temporary directory path too long";
    const std::size_t padding = 99 - dir.path().size() - 1;
    const std::string directory = dir.path() + "/" + std::string(padding, 'd');
    ASSERT_EQ(directory.size(), 99u);
    std::filesystem::create_directory(directory);
    fixtures::write_file(directory + "/DEFAULT", "1\n7\n\"cut\"\n");
    // Given as 120 characters, it opens the catalogue of its first 99:
    // neither a character more nor one less names a directory that exists.
    const CatalogueCall call(fixtures::wide(directory + std::string(21, 'z')));
    ASSERT_EQ(call.result, 0);
    EXPECT_EQ(fixtures::narrow(call.slot(0)), "cut");
}

}  // namespace
