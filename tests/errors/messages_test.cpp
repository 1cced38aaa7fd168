/*
 * Checks the German text that compose_message writes for a result code, with or without a file
 * name in it. Each test goes through a compose() helper, which hands over a marked buffer, checks
 * that the text is terminated and that nothing is written behind it, and returns the text for
 * comparison. Some tests compare whole texts, others sweep ranges of codes for a property such as
 * being empty, staying within Latin-1 or fitting a given length. The sweep for empty texts relies
 * on has_text, a list kept by hand here, so a code that gains or loses its text must be changed
 * there too.
 */
#include "errors/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Marks units that were not written. It must differ from 0, which ends the text, and from the
// units that the messages and the file names used here contain.
constexpr lagetrans_char kUnwritten = 0xBEEF;
// Must exceed the longest text composed here plus its terminator. The long name in
// FileNameUnitsAreCopiedUnchanged has 137 units and gives a text of 15 + 137 + 16 = 168.
constexpr int kBufferSize = 400;

std::vector<lagetrans_char> wide(const std::u16string &text) {
    std::vector<lagetrans_char> units(text.begin(), text.end());
    // A u16string's iterators stop before its terminator, so the 0 that ends the file name has to
    // be added.
    units.push_back(0);
    return units;
}

// The message of code, composed into a buffer of kUnwritten units; the
// units after the terminator are checked to be left alone.
std::u16string compose(std::int32_t code, const lagetrans_char *file_name) {
    std::vector<lagetrans_char> buffer(kBufferSize, kUnwritten);
    compose_message(code, file_name, buffer.data());
    std::u16string text;
    int i = 0;
    // The bound comes first in the condition, so a missing terminator ends the loop at 400 instead
    // of reading past the buffer.
    for (; i < kBufferSize && buffer[i] != 0; ++i) text.push_back(static_cast<char16_t>(buffer[i]));
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_LT(i, kBufferSize) << "code " << code << ": unterminated";
    // The increment steps over the terminator. If none was found, i is already 400 and the loop
    // does not run.
    for (++i; i < kBufferSize; ++i) {
        EXPECT_EQ(buffer[i], kUnwritten) << "code " << code << ": written past the text";
    }
    return text;
}

std::u16string compose(std::int32_t code, const std::u16string &file_name) {
    // The temporary vector lives until the end of the full expression, so its data stays valid
    // during the call.
    return compose(code, wide(file_name).data());
}

TEST(Messages, FullTextsOfEveryForm) {
    const std::u16string d = u"Berlin.tra";
    const struct {
        std::int32_t code;
        std::u16string text;
    } cases[] = {
        // Fixed text, file name, fixed text.
        {1, u"Definitionsdatei Berlin.tra kann zum Lesen nicht geöffnet werden"},
        {2, u"Lesen der Anzahl der Koordinatensysteme in der Definitionsdatei Berlin.tra"},
        {7, u"Parameterdatei Berlin.tra existiert nicht"},
        {1110, u"Datei Berlin.tra existiert nicht oder kann zum Lesen nicht geöffnet werden"},
        // "Lesefehler in", the file name and a phrase, or nothing.
        {8, u"Lesefehler in Berlin.tra beim Lesen der Lagestatusangabe"},
        {9, u"Lesefehler in Berlin.tra beim Vergleichen der Lagestatusangaben"},
        {14, u"Lesefehler in Berlin.tra beim Lesen der Länge des Nullpunkts"},
        {17, u"Lesefehler in Berlin.tra beim Lesen der dekadischen Ergänzung"},
        {18, u"Lesefehler in Berlin.tra beim Lesen des Maßstabs des Meridians"},
        {27, u"Lesefehler in Berlin.tra beim Lesen der großen Halbachse"},
        {1027, u"Lesefehler in Berlin.tra beim Lesen der großen Halbachse von Bessel"},
        {48, u"Lesefehler in Berlin.tra beim Lesen der Nullpunktreduktion in Z zum Zwischensystem"},
        {89, u"Lesefehler in Berlin.tra beim Lesen der Nullpunktreduktion in Z zum Zwischensystem"},
        {100, u"Lesefehler in Berlin.tra"},
        {1100, u"Lesefehler in Berlin.tra"},
        {112, u"Lesefehler in Berlin.tra beim Prüfen der Abbildungsart"},
        {128, u"Lesefehler in Berlin.tra beim Prüfen der kleinen Halbachse"},
        {1105, u"Lesefehler in Berlin.tra beim Lesen der Höhenanomalie im Fundamentalpunkt Rauenberg"},
        {1157,
         u"Lesefehler in Berlin.tra beim Prüfen der Bereichsangaben für die Breite der absoluten "
         u"Höhenanomalien"},
        {1161, u"Lesefehler in Berlin.tra beim Prüfen der vierten absoluten Undulation"},
        // Fixed texts without the file name.
        {90, u"Keine Konvergenz bei der Berechnung der geographischen Koordinaten"},
        {92, u"Keine Konvergenz bei der Berechnung der Undulation zur Reduzierung der Normalhöhe"},
        {93, u"Zur Lagestatusangabe existiert keine Parameterdatei"},
        {204,
         u"Keine Konvergenz bei der Berechnung der Fußpunktbreite bei der Umwandlung von Soldner- in "
         u"geographische Koordinaten"},
        {304,
         u"Keine Konvergenz bei der Berechnung der geographischen Koordinaten bei der Umwandlung von "
         u"konformen in geographische Koordinaten"},
        {405,
         u"Keine Konvergenz bei der Meridianbogenberechnung bei der Umwandlung von geographischen in "
         u"Soldner-Koordinaten"},
        {503,
         u"Keine Konvergenz bei der Berechnung des Meridianbogens bei der Umwandlung von geographischen "
         u"in konforme Koordinaten"},
        {1108, u"Für diese Länge bzw. Breite liegt kein Geoidmodell vor"},
        // The catalogue's families with the entry number.
        {600, u"Lesen der Lagestatusangabe in der Definitionsdatei Berlin.tra 1. Angabe"},
        {699, u"Lesen der Lagestatusangabe in der Definitionsdatei Berlin.tra 100. Angabe"},
        {700, u"Lesen der Dateiangabe in der Definitionsdatei Berlin.tra 1. Angabe"},
        {745, u"Lesen der Dateiangabe in der Definitionsdatei Berlin.tra 46. Angabe"},
        {799, u"Lesen der Dateiangabe in der Definitionsdatei Berlin.tra 100. Angabe"},
    };
    // Entry numbers in the two families count from 1 and start again at 700: 699 gives 699 - 599 =
    // 100, and 745 gives 745 - 699 = 46.
    for (const auto &c : cases) EXPECT_EQ(compose(c.code, d), c.text) << "code " << c.code;
}

TEST(Messages, SharedTextsAreEqual) {
    const std::u16string d = u"D";
    const std::vector<std::vector<std::int32_t>> groups = {
        {19, 22}, {20, 23}, {26, 35, 76, 1035}, {45, 86, 1045}, {90, 1090},
        {100, 1100}, {207, 208}, {1103, 1104},
    };
    // The first code of a group is the reference for the others. Two empty texts would also
    // compare equal; ExactlyTheListedCodesHaveAText is what rules that out.
    for (const auto &group : groups) {
        for (const std::int32_t code : group) EXPECT_EQ(compose(code, d), compose(group[0], d)) << code;
    }
    // Each datum line has one text in the source and in the target role.
    for (std::int32_t code = 29; code <= 48; ++code) {
        // The offset 41 maps 29 to 48 onto 70 to 89, so 48 is compared with 89.
        EXPECT_EQ(compose(code, d), compose(code + 41, d)) << code;
    }
}

// The codes that have a text: the tables and the two families.
bool has_text(std::int32_t c) {
    // Codes that stand alone or in short runs; longer runs are the ranges in the return statement.
    // Both ends of a range belong to it, so 799 has a text and 800 has none.
    const std::int32_t singles[] = {1,   2,   7,    90,   92,   93,   100,  112,  113,  114,
                                    127, 128, 1090, 1100, 1108, 1109, 1110, 1127, 1128, 1149,
                                    1150, 1151, 1152, 1156, 1157, 1158, 1159, 1160, 1161};
    for (const std::int32_t s : singles) {
        if (c == s) return true;
    }
    return (c >= 8 && c <= 48) || (c >= 70 && c <= 89) || (c >= 201 && c <= 208) ||
           (c >= 301 && c <= 305) || (c >= 401 && c <= 405) || (c >= 501 && c <= 503) ||
           (c >= 600 && c <= 799) || (c >= 1027 && c <= 1050) || (c >= 1101 && c <= 1107);
}

TEST(Messages, ExactlyTheListedCodesHaveAText) {
    const std::u16string d = u"D";
    for (std::int32_t code = -50; code <= 2100; ++code) {
        // Works in both directions: a listed code with an empty text fails, and so does an
        // unlisted code with a text.
        EXPECT_EQ(compose(code, d).empty(), !has_text(code)) << "code " << code;
    }
    // INT_MIN, 100000 and INT_MAX lie outside the sweep above. Many of the others sit right beside
    // a range, such as 49 after 48 or 1026 before 1027, and so catch a bound that is off by one.
    for (const std::int32_t code : {INT_MIN, -1, 3, 49, 91, 101, 129, 209, 506, 800, 1000, 1026, 1051,
                                    1111, 1162, 100000, INT_MAX}) {
        EXPECT_EQ(compose(code, d), u"") << "code " << code;
    }
}

TEST(Messages, TextsWithoutFileNameNeverReadIt) {
    // 0, -1, 3 and 1162 have no text, the others a fixed one. The macro reports only GoogleTest's
    // own fatal failures; reading through the null pointer would normally crash the whole test
    // program.
    for (const std::int32_t code : {0, -1, 3, 90, 92, 93, 201, 305, 403, 501, 1090, 1108, 1162}) {
        EXPECT_NO_FATAL_FAILURE(compose(code, static_cast<const lagetrans_char *>(nullptr)));
    }
    EXPECT_EQ(compose(93, static_cast<const lagetrans_char *>(nullptr)),
              u"Zur Lagestatusangabe existiert keine Parameterdatei");
}

TEST(Messages, EmptyFileNameJoinsTheFixedParts) {
    // The space before and the space after the name both stay, which gives two in a row; with code
    // 100 one is left at the end.
    EXPECT_EQ(compose(7, u""), u"Parameterdatei  existiert nicht");
    EXPECT_EQ(compose(100, u""), u"Lesefehler in ");
    EXPECT_EQ(compose(90, u""), u"Keine Konvergenz bei der Berechnung der geographischen Koordinaten");
}

TEST(Messages, FileNameUnitsAreCopiedUnchanged) {
    // Any 16-bit unit of the file name, not only Latin-1, and no cut at 99.
    const std::u16string name = u"K\u00F6ln_\u0141\u20AC" + std::u16string(130, u'n');
    EXPECT_EQ(compose(7, name), u"Parameterdatei " + name + u" existiert nicht");
}

TEST(Messages, UmlautsAreSingleLatin1Units) {
    const std::u16string d = u"D";
    // Written with escapes, so that they do not depend on how this file
    // is encoded.
    EXPECT_NE(compose(14, d).find(u"L\u00E4nge"), std::u16string::npos);
    EXPECT_NE(compose(18, d).find(u"Ma\u00DFstabs"), std::u16string::npos);
    EXPECT_NE(compose(1, d).find(u"ge\u00F6ffnet"), std::u16string::npos);
    // Three units are F, ü and r. In UTF-8 the ü would take two, and the r would fall outside the
    // comparison.
    EXPECT_EQ(compose(1108, d).substr(0, 3), u"F\u00FCr");
    // With the file name "D", a unit beyond ASCII can only come from the fixed texts. The four
    // values allowed below are ä, ö, ü and ß.
    for (std::int32_t code = 0; code < 1200; ++code) {
        for (const char16_t unit : compose(code, d)) {
            // No unit beyond Latin-1, and none of the lead bytes of UTF-8.
            EXPECT_TRUE(unit < 0x80 || unit == 0xE4 || unit == 0xF6 || unit == 0xFC || unit == 0xDF)
                << "code " << code << " unit " << static_cast<int>(unit);
        }
    }
}

TEST(Messages, LongestTextsFitTheDocumentedRoom) {
    // 128 units for a text without the file name, 90 plus the file name's
    // length for one with it.
    const std::u16string name(40, u'n');
    std::size_t longest_fixed = 0;
    std::size_t longest_with_name = 0;
    for (std::int32_t code = 0; code < 1200; ++code) {
        const std::u16string text = compose(code, name);
        // The run of forty n occurs in no fixed text, so finding it shows that the file name was
        // inserted. Codes without a text count as length 0 and do not affect the maximum.
        if (text.find(name) == std::u16string::npos) {
            longest_fixed = std::max(longest_fixed, text.size());
        } else {
            longest_with_name = std::max(longest_with_name, text.size() - name.size());
        }
    }
    // Equality, not an upper bound: shortening the longest text fails here too. Code 304 reaches
    // the 128 units, and code 1157 the 90 with 14 before the name and 76 after it.
    EXPECT_EQ(longest_fixed, 128u);
    EXPECT_EQ(longest_with_name, 90u);
}

}  // namespace
