/*
 * Converts definition texts to the scrambled form and back, working on whole texts in memory. Both
 * directions drop carriage returns before line feeds and then count positions anew in each line,
 * from its first non-blank character; blanks before it count as position 0. Scrambling refuses a
 * text whose stored form would not read back the same, while unscrambling parses the key header
 * before it decodes the rest. The resulting text is handed over only on success.
 */
#include "commands/scrambling.h"

#include <cerrno>
#include <cstdlib>

#include "config/scrambling.h"

namespace {

constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kCarriageReturn = '\r';
constexpr unsigned char kControlZ = 26;

// The text with every carriage return directly before a line feed dropped.
std::string drop_carriage_returns(const std::string &text, size_t from) {
    std::string out;
    out.reserve(text.size() - from);
    for (size_t i = from; i < text.size(); ++i) {
        // Just the carriage return next to the line feed goes: CR CR LF becomes CR LF, and one at
        // the very end of the text stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

bool scramble_text(const std::string &plain, std::int32_t key, std::string *scrambled,
                   ScrambleFault *fault) {
    const std::string text = drop_carriage_returns(plain, 0);
    std::string out = std::to_string(key) + "\n";
    out.reserve(out.size() + text.size());
    std::int64_t line_number = 1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line feed; it then ends with the text, and none is added to
        // the output.
        if (end == std::string::npos) end = text.size();
        std::string stored(end - start, '\0');
        // scramble_line fills stored and returns the offset of the first non-blank character
        // within the line, which is made an index into text here.
        const size_t first =
            start + scramble_line(text.data() + start, end - start, key, &stored[0]);
        // Beyond this length unscramble_text starts again at position 0, so the rest of the line
        // would be decoded with wrong shifts. The column named is the first one too many: with a
        // limit of 999 and two leading blanks it is 2 + 999 + 1 = 1002.
        if (static_cast<std::int64_t>(end - first) > kLongestScrambledLine) {
            fault->line = line_number;
            fault->column = static_cast<std::int64_t>(first - start) + kLongestScrambledLine + 1;
            fault->reason = "the line is longer than " + std::to_string(kLongestScrambledLine) +
                            " characters from its first non-blank one";
            return false;
        }
        for (size_t i = start; i < end; ++i) {
            // Used for the message only; the shift itself was already applied by scramble_line.
            const std::int64_t position = i < first ? 0 : static_cast<std::int64_t>(i - first);
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const unsigned char s = static_cast<unsigned char>(stored[i - start]);
            const char *reason = nullptr;
            // A stored line feed would split the line when it is read back, as line ends are
            // recognised before decoding.
            if (s == kLineFeed) {
                reason = "would be stored as a line feed";
            } else if (s == 0) {
                reason = "would be stored as a NUL byte";
            } else if (s == kControlZ) {
                reason = "would be stored as Ctrl-Z (26), the end of a text file on Windows";
            } else if (s == kCarriageReturn && i + 1 == end && end < text.size()) {
                reason = "would be stored as a carriage return before the line feed";
            }
            if (reason != nullptr) {
                fault->line = line_number;
                fault->column = static_cast<std::int64_t>(i - start) + 1;
                fault->reason = "character " + std::to_string(c) + " at position " +
                                std::to_string(position) + " " + reason + " with key " +
                                std::to_string(key);
                return false;
            }
            out.push_back(static_cast<char>(s));
        }
        if (end < text.size()) out.push_back('\n');
        // After a last line without a line feed this is one past the end of the text, which ends
        // the loop as well: in "ab\ncd" the second line ends at 5 and start becomes 6.
        start = end + 1;
        ++line_number;
    }
    *scrambled = out;
    return true;
}

bool unscramble_text(const std::string &scrambled, std::string *plain, std::int32_t *key,
                     std::string *error) {
    // The key header, as "%d" reads it: blanks, a sign, digits.
    size_t i = 0;
    while (i < scrambled.size() && is_scrambling_blank(static_cast<unsigned char>(scrambled[i]))) {
        ++i;
    }
    const size_t number_start = i;
    if (i < scrambled.size() && (scrambled[i] == '+' || scrambled[i] == '-')) ++i;
    const size_t digits_start = i;
    while (i < scrambled.size() && scrambled[i] >= '0' && scrambled[i] <= '9') ++i;
    // Also catches a sign without digits after it.
    if (i == digits_start) {
        *error = "the file does not begin with its key";
        return false;
    }
    errno = 0;
    const long long value =
        std::strtoll(scrambled.substr(number_start, i - number_start).c_str(), nullptr, 10);
    // The wider type holds values such as 3000000000, which the comparison then refuses; ERANGE
    // covers numbers too long even for long long.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        *error = "the key is out of range";
        return false;
    }
    // One character after the key is consumed; a CR LF there is one line end.
    if (i == scrambled.size()) {
        *error = "the file ends right after its key";
        return false;
    }
    // Steps over the carriage return, and the next increment over the line feed: after "12\r\n" i
    // goes from 2 to 4.
    if (scrambled[i] == '\r' && i + 1 < scrambled.size() && scrambled[i + 1] == '\n') ++i;
    ++i;
    *key = static_cast<std::int32_t>(value);
    // The key has already been stored for the caller at this point, even though the call fails.
    if (*key < 0) {
        *error = "the key " + std::to_string(*key) + " is negative: no line can be read";
        return false;
    }

    const std::string text = drop_carriage_returns(scrambled, i);
    // Key 0 means no shift, so the text is passed on with just its line ends changed.
    if (*key == 0) {
        *plain = text;
        return true;
    }
    std::string out;
    out.reserve(text.size());
    // Before a line's first non-blank character every byte is decoded at
    // position 0; from there on positions count up to the line feed. As
    // the reader does, a line is taken in pieces of at most 999
    // characters, each piece starting again at position 0.
    bool in_line = false;
    // Position of the next character; it has a meaning only while in_line is true.
    std::int64_t position = 0;
    for (unsigned char s : text) {
        // Tested on the stored byte, before any decoding, since line feeds are never shifted.
        if (s == kLineFeed) {
            out.push_back('\n');
            in_line = false;
            continue;
        }
        if (!in_line) {
            const unsigned char c = descramble_byte(s, 0, *key);
            out.push_back(static_cast<char>(c));
            // Blankness is judged by the decoded character, because leading blanks are stored
            // shifted too.
            if (!is_scrambling_blank(c)) {
                in_line = true;
                // The first non-blank character itself took position 0.
                position = 1;
            }
            continue;
        }
        out.push_back(static_cast<char>(descramble_byte(s, position, *key)));
        // With a limit of 999 the piece covers positions 0 to 998; clearing in_line makes the next
        // character start a new piece, in which leading blanks again stay at position 0.
        if (++position == kLongestScrambledLine) in_line = false;
    }
    *plain = out;
    return true;
}
