// Text between the tool's UTF-8 and the library's Latin-1 and UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lagetrans.h"
#include "text_encoding.h"

namespace {

using namespace lagetrans::encoding;

TEST(TextOutput, LibraryTextsBecomeUtf8) {
    EXPECT_EQ(latin1_to_utf8("Gau\xDF-Kr\xFCger \xB0"), "Gau\xC3\x9F-Kr\xC3\xBCger \xC2\xB0");
    // Units 0 to 255 are Latin-1; pairs of surrogates one character; a lone
    // surrogate the replacement character.
    const lagetrans_char units[] = {0x47, 0xF6, 0x20AC, 0xD83D, 0xDE00, 0xDC00, 0x41, 0};
    EXPECT_EQ(utf16_to_utf8(units), "G\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD" "A");
}

TEST(TextOutput, PathsGoToTheLibraryByteForByte) {
    const std::vector<lagetrans_char> units = bytes_to_units("/d\xC3\xA4ten");
    const std::vector<lagetrans_char> expected = {'/', 'd', 0xC3, 0xA4, 't', 'e', 'n', 0};
    EXPECT_EQ(units, expected);
    EXPECT_EQ(units_to_bytes(units.data()), "/d\xC3\xA4ten");
}

TEST(TextOutput, Utf8ForMessagesWithLatin1ForWhatIsNotUtf8) {
    const std::vector<lagetrans_char> utf16 = utf8_to_utf16("\xC3\xA4\xF0\x9F\x98\x80\xE4" "b");
    const std::vector<lagetrans_char> expected = {0xE4, 0xD83D, 0xDE00, 0xE4, 'b', 0};
    EXPECT_EQ(utf16, expected);
    EXPECT_EQ(utf16_to_utf8(utf16.data()), "\xC3\xA4\xF0\x9F\x98\x80\xC3\xA4" "b");

    EXPECT_EQ(text_to_utf8("M\xC3\xBCnster"), "M\xC3\xBCnster");
    EXPECT_EQ(text_to_utf8("M\xFCnster"), "M\xC3\xBCnster");
    EXPECT_EQ(text_to_utf8("\xC0\x80"), "\xC3\x80\xC2\x80");  // overlong: not UTF-8
    EXPECT_EQ(utf8_length("Gau\xC3\x9F \xE2\x88\x92 \xC2\xB0"), 8);
}

}  // namespace
