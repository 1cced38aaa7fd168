#include "config/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/text_file.h"
#include "support/fixtures.h"

namespace {

struct Delivered {
    int kind;
    std::string text;
};

// Every result of read_config_line on a file holding bytes, up to and
// including the first 100.
std::vector<Delivered> read_all(const std::string &bytes, int key, bool with_key_header = false) {
    fixtures::TempDir dir;
    dir.write("f", bytes);
    std::FILE *f = open_text_file(dir.file("f").c_str());
    EXPECT_NE(f, nullptr);
    std::vector<Delivered> out;
    if (with_key_header) {
        std::int32_t k = -5;
        EXPECT_TRUE(read_config_key(f, &k));
        key = k;
    }
    char line[kLineBufferSize];
    for (int guard = 0; guard < 100; ++guard) {
        const int kind = read_config_line(f, line, key);
        out.push_back({kind, kind == kDataLine || kind == kQuotedDataLine ? std::string(line) : ""});
        if (kind == kEndOfFile) break;
    }
    close_text_file(f);
    return out;
}

TEST(LineReader, PlainLinesCommentsAndBlankLines) {
    const auto got = read_all("\n  \t\n  # comment\n  12.5 m\n\"quoted\" rest\nlast", 0);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].kind, kCommentLine);
    EXPECT_EQ(got[1].kind, kDataLine);
    EXPECT_EQ(got[1].text, "12.5 m\n");
    EXPECT_EQ(got[2].kind, kQuotedDataLine);
    EXPECT_EQ(got[2].text, "\"quoted\" rest\n");
    EXPECT_EQ(got[3].kind, kDataLine);
    EXPECT_EQ(got[3].text, "last");  // no final line feed
    EXPECT_EQ(got[4].kind, kEndOfFile);
}

TEST(LineReader, EmptyAndCommentOnlyFiles) {
    EXPECT_EQ(read_all("", 0).front().kind, kEndOfFile);
    const auto got = read_all("# a\n\n   # b\n\n", 0);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, kCommentLine);
    EXPECT_EQ(got[1].kind, kCommentLine);
    EXPECT_EQ(got[2].kind, kEndOfFile);
}

TEST(LineReader, NegativeKeyFailsEveryRead) {
    EXPECT_EQ(read_all("1 2 3\n", -1).front().kind, kEndOfFile);
}

TEST(LineReader, CarriageReturnBeforeLineFeedIsDropped) {
    const auto got = read_all(fixtures::crlf("# c\n  a b\n\"q\"\n"), 0);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].text, "a b\n");
    EXPECT_EQ(got[2].text, "\"q\"\n");
    // A carriage return elsewhere is an ordinary character.
    EXPECT_EQ(read_all("a\rb\n", 0)[0].text, "a\rb\n");
}

TEST(LineReader, LongLineIsDeliveredInParts) {
    const std::string body(1200, 'x');
    const auto got = read_all(body + "\nnext\n", 0);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].text, std::string(999, 'x'));
    EXPECT_EQ(got[1].text, std::string(201, 'x') + "\n");
    EXPECT_EQ(got[2].text, "next\n");
}

TEST(LineReader, CarriageReturnAtTheEndOfTheBufferAndAfterNulBytes) {
    // The line is read whole; text mode's CR LF is one character wherever
    // it falls, the 999th place of the buffer included.
    const std::string b997(997, 'b');
    struct Case {
        std::string bytes;
        std::string first;
        std::string second;
    } cases[] = {
        // CR LF in the last place: the line feed takes the CR's place.
        {"a" + b997 + "\r\nnext\n", "a" + b997 + "\n", "next\n"},
        // One character more: the line is full before the line feed.
        {"a" + b997 + "b\r\nnext\n", "a" + b997 + "b", "next\n"},
        // A lone CR in the last place stays; the CR LF after it is a blank.
        {"a" + b997 + "\r\r\nx\n", "a" + b997 + "\r", "x\n"},
        // A NUL byte ends the text, not the line.
        {std::string("a\0b\r\nnext\n", 10), "a", "next\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.size());
        const auto got = read_all(c.bytes, 0);
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[0].text, c.first);
        EXPECT_EQ(got[1].text, c.second);
        EXPECT_EQ(got[2].kind, kEndOfFile);
    }
}

TEST(LineReader, ScrambledLinesDecodeFromTheirFirstSignificantCharacter) {
    const std::string plain = "\n   \n  # comment text\n   1.25 word\n\"Name\"\n  x\n";
    for (int key : {1, 2, 7, 250, 2147483647}) {
        SCOPED_TRACE(key);
        const auto got = read_all(fixtures::scramble(plain, key), 0, true);
        ASSERT_EQ(got.size(), 5u);
        EXPECT_EQ(got[0].kind, kCommentLine);
        EXPECT_EQ(got[1].text, "1.25 word\n");
        EXPECT_EQ(got[2].kind, kQuotedDataLine);
        EXPECT_EQ(got[2].text, "\"Name\"\n");
        EXPECT_EQ(got[3].text, "x\n");
        EXPECT_EQ(got[4].kind, kEndOfFile);
    }
}

TEST(LineReader, ScrambledLongLineRestartsItsPositions) {
    // Key 3: the second part of a 1200-character line is decoded from
    // position 0 again, so it is scrambled as a line of its own.
    const std::string first(999, 'a');
    const std::string rest(201, 'b');
    std::string bytes = fixtures::scramble(first, 3);
    bytes += fixtures::scramble(rest + "\n", 3).substr(2);  // without key header
    const auto got = read_all(bytes, 0, true);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].text, first);
    EXPECT_EQ(got[1].text, rest + "\n");
}

TEST(LineReader, KeyHeader) {
    struct Case {
        std::string bytes;
        bool ok;
        int key;
    } cases[] = {
        {"7\nrest", true, 7},   {"  -3\n", true, -3}, {"12x", true, 12},
        {"word\n", false, 0},   {"5", false, 0},      {"", false, 0},
        {"+\n", false, 0},      {"0\r\n1\n", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        fixtures::TempDir dir;
        dir.write("k", c.bytes);
        std::FILE *f = open_text_file(dir.file("k").c_str());
        ASSERT_NE(f, nullptr);
        std::int32_t key = -99;
        EXPECT_EQ(read_config_key(f, &key), c.ok);
        if (c.ok) {
            EXPECT_EQ(key, c.key);
        }
        if (c.bytes == "0\r\n1\n") {
            // The CR LF after the key is one consumed character.
            char line[kLineBufferSize];
            EXPECT_EQ(read_config_line(f, line, key), kDataLine);
            EXPECT_STREQ(line, "1\n");
        }
        close_text_file(f);
    }
}

TEST(ExtractQuoted, Cases) {
    struct Case {
        std::string text;
        int capacity;
        int result;
        std::string copied;
    } cases[] = {
        {"before \"abc\" after", 100, 3, "abc"},
        {"\"\"", 100, 0, ""},
        {"\"open only", 100, 0, ""},
        {"no quotes", 100, 0, ""},
        {"", 100, 0, ""},
        {"\"" + std::string(99, 'n') + "\"", 100, 99, std::string(99, 'n')},
        {"\"" + std::string(100, 'n') + "\"", 100, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char destination[300] = {};
        EXPECT_EQ(extract_quoted(c.text.c_str(), destination, c.capacity), c.result);
        if (c.result > 0) {
            EXPECT_EQ(std::string(destination), c.copied);
        }
    }
}

TEST(TextFile, DirectoryCannotBeOpened) {
    fixtures::TempDir dir;
    EXPECT_EQ(open_text_file(dir.path().c_str()), nullptr);
    EXPECT_EQ(open_text_file(dir.file("missing").c_str()), nullptr);
}

}  // namespace
