/*
 * Reads the catalogue in one forward pass: header first, then a number line and a name line per
 * entry, with comment lines skipped by next_line. The first failure ends the loop, and its code
 * tells the kind and the entry. Once opened, the file is closed on every way out.
 */
#include "config/catalogue.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "config/line_reader.h"
#include "config/text_file.h"

namespace {

// Catalogue numbers are 32-bit; a longer number saturates as the 32-bit
// "%ld" of the Windows C runtime does.
std::int32_t to_int32(long value) {
    // Where long has 64 bits, 3000000000 becomes 2147483647.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Next significant line; false at the end of the file.
bool next_line(std::FILE *file, char *line) {
    // Key 0 means no descrambling: the catalogue itself is read as plain text, whatever flag its
    // header carries.
    int kind;
    while ((kind = read_config_line(file, line, 0)) == kCommentLine) {
    }
    return kind != kEndOfFile;
}

}  // namespace

std::int32_t read_catalogue(const char *directory, std::int32_t *scrambled_flag,
                            std::int32_t *count, std::int32_t *lagestatus,
                            std::int32_t *entry_codes,
                            char (*names)[kFileNameSize], bool *header_stored) {
    *header_stored = false;
    // A directory of 99 characters needs 108 bytes with the separator, "DEFAULT" and the
    // terminator.
    char path[kFileNameSize + 16];
    if (std::strcmp(directory, ".") == 0) {
        std::snprintf(path, sizeof path, "DEFAULT");
    } else {
        std::snprintf(path, sizeof path, "%s%cDEFAULT", directory, kPathSeparator);
    }

    std::FILE *file = open_text_file(path);
    if (file == nullptr) return 1;

    char line[kLineBufferSize];
    if (!next_line(file, line)) {
        close_text_file(file);
        return 100;
    }
    long header_count = 0;
    // Starts from the caller's value, which a header holding only a count keeps: "5" with 1 passed
    // in leaves 1.
    long flag = *scrambled_flag;
    if (std::sscanf(line, "%ld %ld %*s", &header_count, &flag) < 1) {
        close_text_file(file);
        return 2;
    }
    *scrambled_flag = (flag == 1) ? 1 : 0;
    std::int32_t entries = to_int32(header_count);
    if (entries > kMaxCatalogueEntries) entries = kMaxCatalogueEntries;
    *count = entries;
    *header_stored = true;
    if (entries <= 0) {
        close_text_file(file);
        return 0;
    }

    // Cleared before any entry is read, as translD_dll copies all count names even after a
    // failure.
    for (int i = 0; i < entries; ++i) names[i][0] = '\0';

    std::int32_t result = 0;
    for (int i = 0; i < entries && result == 0; ++i) {
        if (!next_line(file, line)) {
            result = 100;
            break;
        }
        long number = 0;
        long code = 0;
        const int items = std::sscanf(line, "%ld %ld %*s", &number, &code);
        if (items < 1) {
            // i counts from 0, so a bad number in the third entry gives 602.
            result = 600 + i;
            break;
        }
        lagestatus[i] = to_int32(number);
        // "%*s" is not counted, so 1 item means that the line has no entry code.
        entry_codes[i] = (items == 1) ? -1 : to_int32(code);

        if (!next_line(file, line)) {
            result = 100;
            break;
        }
        // Extracted aside, so that a failing entry's slot stays empty text.
        char name[kFileNameSize];
        if (extract_quoted(line, name, kFileNameSize) == 0) {
            result = 700 + i;
            break;
        }
        std::strcpy(names[i], name);
    }
    close_text_file(file);
    return result;
}
