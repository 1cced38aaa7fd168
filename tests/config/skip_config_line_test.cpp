// skip_config_line divides a file into lines exactly as read_config_line
// does: after passing over any number of lines, read_config_line delivers
// the same next line as after reading them.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/line_reader.h"
#include "config/text_file.h"
#include "support/fixtures.h"

namespace {

// A file of lines built to hit the line reader's corners: blank lines,
// leading blanks of every kind, comments, quoted lines, CR LF and lone CR,
// lines around the 999-character limit, no final line feed.
std::string tricky_file(std::mt19937 &random) {
    const std::string bytes = std::string("ab1.5 #\"\t\r\v\f\xB0\xFF") + '\0';
    std::string text;
    const int lines = std::uniform_int_distribution<int>(0, 25)(random);
    for (int i = 0; i < lines; ++i) {
        switch (random() % 6) {
        case 0: text += "\n"; break;
        case 1: text += "  \t# comment\n"; break;
        default: break;
        }
        std::string line(random() % 3, ' ');
        int length;
        switch (random() % 4) {
        case 0: length = std::uniform_int_distribution<int>(995, 1003)(random); break;
        case 1: length = std::uniform_int_distribution<int>(1995, 2001)(random); break;
        default: length = std::uniform_int_distribution<int>(0, 80)(random); break;
        }
        for (int k = 0; k < length; ++k) line += bytes[random() % bytes.size()];
        text += line + (random() % 3 == 0 ? "\r\n" : "\n");
    }
    if (random() % 4 == 0) text += "7.25 last";
    return text;
}

struct Read {
    int kind;
    std::string text;
};

// What read_config_line delivers after the first `passed` calls, made with
// read_config_line itself or with skip_config_line.
Read next_after(const std::string &path, std::int32_t key, int passed, bool skip) {
    std::FILE *file = open_text_file(path.c_str());
    char line[kLineBufferSize];
    for (int i = 0; i < passed; ++i) {
        if (skip) {
            skip_config_line(file, key);
        } else {
            read_config_line(file, line, key);
        }
    }
    Read r;
    r.kind = read_config_line(file, line, key);
    r.text = r.kind == kDataLine || r.kind == kQuotedDataLine ? std::string(line) : "";
    close_text_file(file);
    return r;
}

TEST(GridLineSkip, DividesLinesAsTheLineReader) {
    std::mt19937 random(20240611);
    fixtures::TempDir dir;
    const std::string path = dir.file("f");
    for (int round = 0; round < 120; ++round) {
        const std::string text = tricky_file(random);
        fixtures::write_file(path, text);
        for (std::int32_t key : {0, 1, 3, 7, 200, -2}) {
            // The kinds, call by call.
            std::FILE *a = open_text_file(path.c_str());
            std::FILE *b = open_text_file(path.c_str());
            char line[kLineBufferSize];
            int calls = 0;
            for (;; ++calls) {
                const int read = read_config_line(a, line, key);
                const int skipped = skip_config_line(b, key);
                ASSERT_EQ(read == kQuotedDataLine ? kDataLine : read, skipped)
                    << "round " << round << " key " << key << " call " << calls;
                if (read == kEndOfFile) break;
            }
            close_text_file(a);
            close_text_file(b);
            // The line delivered after passing over some of them.
            for (int passed = 0; passed <= calls; passed += 1 + calls / 6) {
                const Read expected = next_after(path, key, passed, false);
                const Read got = next_after(path, key, passed, true);
                ASSERT_EQ(got.kind, expected.kind) << "round " << round << " key " << key;
                ASSERT_EQ(got.text, expected.text) << "round " << round << " key " << key;
            }
        }
    }
}

TEST(GridLineSkip, CarriageReturnAtTheLimit) {
    // A data line of exactly 999 characters with CR LF: text mode drops
    // the CR, so read_config_line takes the line with its line feed; the
    // skip may stop at the CR, and the line feed is passed over as blank.
    fixtures::TempDir dir;
    const std::string text = std::string(998, '1') + "\r\n" + "2.5\n";
    dir.write("f", text);
    for (int skip = 0; skip < 2; ++skip) {
        std::FILE *file = open_text_file(dir.file("f").c_str());
        char line[kLineBufferSize];
        EXPECT_EQ(skip ? skip_config_line(file, 0) : read_config_line(file, line, 0), kDataLine);
        ASSERT_EQ(read_config_line(file, line, 0), kDataLine);
        EXPECT_STREQ(line, "2.5\n");
        EXPECT_EQ(read_config_line(file, line, 0), kEndOfFile);
        close_text_file(file);
    }
}

}  // namespace
