// transfm_dll at the exported interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

std::vector<lagetrans_char> message_for(std::int32_t code, const std::string &file_name) {
    // The 'M' fill means that a zero found later was written by transfm_dll and was not left over
    // from a fresh buffer.
    std::vector<lagetrans_char> message(LAGETRANS_MESSAGE_SIZE, 'M');
    transfm_dll(code, fixtures::wide(file_name).data(), message.data());
    return message;
}

TEST(MessageExport, LatinOneFileNameAndTextAsWideUnits) {
    const std::vector<lagetrans_char> m = message_for(7, "Gr\xE4" "fenhainichen");
    // "Parameterdatei Gräfenhainichen existiert nicht"
    EXPECT_EQ(fixtures::narrow(m.data()), "Parameterdatei Gr\xE4" "fenhainichen existiert nicht");
    // "Parameterdatei " takes indices 0 to 14, so the G is at 15 and the umlaut at 17, as one unit
    // and not a UTF-8 pair.
    EXPECT_EQ(m[17], 0x00E4);

    const std::vector<lagetrans_char> read_error = message_for(18, "D");
    EXPECT_EQ(fixtures::narrow(read_error.data()),
              "Lesefehler in D beim Lesen des Ma\xDF" "stabs des Meridians");
    EXPECT_EQ(read_error[33], 0x00DF);
}

TEST(MessageExport, UnknownCodeEmptiesTheBuffer) {
    for (const std::int32_t code : {0, -1, 49, 800, 1162}) {
        EXPECT_EQ(message_for(code, "D")[0], 0) << code;
    }
}

TEST(MessageExport, DocumentedBufferHoldsTheLongestTextWithA139UnitName) {
    // 90 units of text and 139 of file name, and the terminator.
    const std::string name(139, 'n');
    const std::vector<lagetrans_char> m = message_for(1157, name);
    EXPECT_EQ(fixtures::narrow(m.data()).size(), 229u);
    // The 90 + 139 = 229 units take indices 0 to 228 and leave 229 for the terminator. The last
    // element held 'M' before, so a zero there comes from the call.
    EXPECT_EQ(m[LAGETRANS_MESSAGE_SIZE - 1], 0);
}

}  // namespace
