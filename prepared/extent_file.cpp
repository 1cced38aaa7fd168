/*
 * Reads areas of use line by line into a map keyed by Lagestatus. Each line is cut into words,
 * turned into numbers and checked for range and order; parse_extent_line returns the reason for a
 * refusal, which the reader turns into a note with path and line number. Faults do not throw here:
 * a bad line costs only itself, and the rest of the file still counts.
 */
#include "extent_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace lagetrans::detail {

namespace {

// The next word of line from *position on (blanks and tabs between words).
std::string_view next_word(std::string_view line, std::size_t *position) {
    // An empty word means the end of the line, since words between blanks have at least one
    // character.
    std::size_t begin = line.find_first_not_of(" \t", *position);
    if (begin == std::string_view::npos) {
        *position = line.size();
        return {};
    }
    std::size_t end = line.find_first_of(" \t", begin);
    if (end == std::string_view::npos) end = line.size();
    *position = end;
    return line.substr(begin, end - begin);
}

bool read_number(std::string_view word, double *value) {
    const char *first = word.data();
    const char *last = word.data() + word.size();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (first != last && *first == '+') ++first;
    const std::from_chars_result result = std::from_chars(first, last, *value);
    // Requiring ptr == last refuses "12abc", of which from_chars would take the 12. The isfinite
    // test is needed because from_chars also accepts "inf" and "nan".
    return !word.empty() && result.ec == std::errc() && result.ptr == last &&
           std::isfinite(*value);
}

bool read_lagestatus(std::string_view word, std::int32_t *value) {
    const char *first = word.data();
    const char *last = word.data() + word.size();
    if (first != last && *first == '+') ++first;
    const std::from_chars_result result = std::from_chars(first, last, *value);
    // A number too large for 32 bits gives an error in result.ec and is refused, not cut down.
    return !word.empty() && result.ec == std::errc() && result.ptr == last;
}

// Why the words of a line give no extent; "" when they give one.
std::string parse_extent_line(std::string_view line, std::int32_t *lagestatus, Extent *extent) {
    std::size_t position = 0;
    if (!read_lagestatus(next_word(line, &position), lagestatus)) {
        return "the line does not start with a Lagestatus";
    }
    static const char *const kNames[] = {"west", "south", "east", "north"};
    double values[4];
    for (int k = 0; k < 4; ++k) {
        const std::string_view word = next_word(line, &position);
        if (word.empty()) return std::string("no value for ") + kNames[k];
        if (!read_number(word, &values[k])) {
            return std::string(kNames[k]) + " \"" + std::string(word) + "\" is not a number";
        }
    }
    const std::string_view extra = next_word(line, &position);
    // A comment may follow the values: "101 5.9 50.3 9.5 52.6 # west" is accepted, while a fifth
    // number is refused.
    if (!extra.empty() && extra.front() != '#') {
        return "text after the four values: \"" + std::string(extra) + "\"";
    }
    *extent = Extent{values[0], values[1], values[2], values[3]};
    if (std::fabs(extent->west) > 180.0 || std::fabs(extent->east) > 180.0) {
        return "a longitude beyond 180 degrees";
    }
    if (std::fabs(extent->south) > 90.0 || std::fabs(extent->north) > 90.0) {
        return "a latitude beyond 90 degrees";
    }
    // Equal edges pass. An area across the 180 degree meridian, such as west 170 and east -170,
    // cannot be given.
    if (extent->west > extent->east) return "west lies east of east";
    if (extent->south > extent->north) return "south lies north of north";
    return "";
}

}  // namespace

std::map<std::int32_t, Extent> read_extent_file(const std::string &path,
                                                std::vector<LoadNote> *notes) {
    std::map<std::int32_t, Extent> extents;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return extents;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        notes->push_back({path, 0, "the file cannot be read; no areas of use"});
        return extents;
    }
    std::string line;
    std::int64_t number = 0;
    while (std::getline(file, line)) {
        ++number;
        // The file is opened in binary mode, so the carriage return of a Windows line end is still
        // there and would cling to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::int32_t lagestatus = 0;
        Extent extent;
        const std::string why = parse_extent_line(line, &lagestatus, &extent);
        if (!why.empty()) {
            // The note gets the line's number in the file, with blank and comment lines counted.
            notes->push_back({path, number, why + "; line passed over"});
        } else if (!extents.emplace(lagestatus, extent).second) {
            // emplace does not overwrite, so the first line for a Lagestatus wins.
            notes->push_back({path, number,
                              "Lagestatus " + std::to_string(lagestatus) +
                                  " was given before; line passed over"});
        }
    }
    if (file.bad()) notes->push_back({path, number, "reading the file failed"});
    return extents;
}

}  // namespace lagetrans::detail
