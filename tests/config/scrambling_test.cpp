// The scrambling of ".tr0" files: the encoder is the decoder's inverse for
// every byte, position and key, and a line's blanks before its first
// significant byte are stored as at position 0.
#include "config/scrambling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScrambledLines, EveryByteComesBackAtEveryPositionWithEveryKey) {
    for (const std::int32_t key : {1, 2, 7, 13, 255, 256, 1000, 2147483647}) {
        for (const std::int64_t position : {0, 1, 5, 12, 998, 999}) {
            for (int c = 0; c < 256; ++c) {
                const unsigned char stored =
                    scramble_byte(static_cast<unsigned char>(c), position, key);
                ASSERT_EQ(descramble_byte(stored, position, key), c)
                    << "key " << key << ", position " << position;
            }
        }
    }
    // Key 1 stores the text unchanged; key 2 shifts by the position's parity.
    EXPECT_EQ(scramble_byte('A', 5, 1), 'A');
    EXPECT_EQ(scramble_byte('A', 0, 2), 'B');
    EXPECT_EQ(scramble_byte('A', 1, 2), 'A');
}

TEST(ScrambledLines, PositionsCountFromTheFirstSignificantByte) {
    std::string line = " \tAB";
    EXPECT_EQ(scramble_line(line.data(), line.size(), 3, &line[0]), 2u);
    EXPECT_EQ(line[0], static_cast<char>(scramble_byte(' ', 0, 3)));
    EXPECT_EQ(line[1], static_cast<char>(scramble_byte('\t', 0, 3)));
    EXPECT_EQ(line[2], static_cast<char>(scramble_byte('A', 0, 3)));
    EXPECT_EQ(line[3], static_cast<char>(scramble_byte('B', 1, 3)));
    std::string blanks = "  ";
    EXPECT_EQ(scramble_line(blanks.data(), blanks.size(), 3, &blanks[0]), 2u);
}

}  // namespace
