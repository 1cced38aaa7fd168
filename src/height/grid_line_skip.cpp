#include "height/grid_line_skip.h"

#include "config/line_reader.h"
#include "config/text_file.h"

namespace {

// Blank characters of the C locale.
inline bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int skip_config_line(std::FILE *file, std::int32_t config_key) {
    if (config_key < 0) return kEndOfFile;

    int c;
    for (;;) {
        c = text_getc(file);
        if (c == EOF) return kEndOfFile;
        // Before its first significant byte a scrambled line is decoded at
        // position 0: (s + 1 - K) mod 256. Line feeds stay.
        if (config_key > 0 && c != '\n') {
            c = static_cast<int>(((static_cast<std::int64_t>(c) + 1 - config_key) % 256 + 256) % 256);
        }
        if (!is_blank(c)) break;
    }

    // The rest of the line, up to the 999 characters of the line buffer:
    // all of them after '#' (a comment whose rest cannot be read is the end
    // of the file), 998 after the first character of a data line. A carriage
    // return that text_getc would have dropped before the line feed can
    // only make this read stop short of that line feed, which the next call
    // then passes over as a blank, as read_config_line does.
    char rest[kLineBufferSize];
    if (c == '#') {
        return text_gets(rest, kLineBufferSize, file) == nullptr ? kEndOfFile : kCommentLine;
    }
    text_gets(rest, kLineBufferSize - 1, file);
    return kDataLine;
}
