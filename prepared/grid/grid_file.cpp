/*
 * Reads the list of grids of a directory and loads single grid files. read_grid_list hands each
 * line with content to parse_grid_line, whose std::invalid_argument it turns into the list's
 * problem text with a line number; it does not load the grids named there. load_grid_file brings a
 * whole file into memory, has parse_ntv2 read it and reports each failure it finds as a GridError
 * with the path.
 */
#include "grid_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"

namespace lagetrans::detail {

namespace {

// The next word of line from i on: a double-quoted text (for paths with
// blanks) or a run of non-blanks. false at the end of the line.
bool next_word(const std::string &line, std::size_t *i, std::string *word, bool *quoted) {
    // *i is left just behind the word, so repeated calls walk along the line. At the end of the
    // line word and quoted keep their old values.
    std::size_t at = line.find_first_not_of(" \t", *i);
    if (at == std::string::npos) return false;
    *quoted = line[at] == '"';
    if (*quoted) {
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string::npos) throw std::invalid_argument("a quote is not closed");
        *word = line.substr(at + 1, close - at - 1);
        *i = close + 1;
        // A blank or the end of the line must follow a closing quote; otherwise "a b"c would fall
        // apart into two words.
        if (*i < line.size() && line[*i] != ' ' && line[*i] != '\t') {
            throw std::invalid_argument("text follows a closing quote");
        }
        return true;
    }
    // find_first_of gives npos for the last word, and std::min brings that down to the line's
    // length.
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    *word = line.substr(at, end - at);
    *i = end;
    return true;
}

std::int32_t lagestatus_word(const std::string &word) {
    // word must not be empty. The caller ensures this: unquoted words have at least one character,
    // and quoted ones are refused before they get here.
    std::size_t digits = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (digits == word.size()) throw std::invalid_argument("\"" + word + "\" is no Lagestatus");
    for (std::size_t k = digits; k < word.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(word[k]))) {
            throw std::invalid_argument("\"" + word + "\" is no Lagestatus");
        }
    }
    // strtoll reports overflow only through errno, which it does not reset itself. The digits were
    // checked above, so no end pointer is needed.
    errno = 0;
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX) {
        throw std::invalid_argument("the Lagestatus " + word + " is out of range");
    }
    return static_cast<std::int32_t>(value);
}

// A grid line: file, Lagestatus..., "->", Lagestatus...; throws
// std::invalid_argument with what is wrong.
GridListLine parse_grid_line(const std::string &directory, const std::string &line) {
    GridListLine parsed;
    std::size_t i = 0;
    std::string word;
    bool quoted = false;
    // The result can be ignored because read_grid_list passes only lines that have a word. An
    // empty name can still come from a pair of quotes with nothing between them.
    next_word(line, &i, &word, &quoted);
    if (word.empty()) throw std::invalid_argument("the grid file is empty");
    // A relative path counts from the directory of the list, not from the working directory.
    parsed.path = is_absolute_path(word) ? word : library_path(directory, word);
    bool arrow = false;
    while (next_word(line, &i, &word, &quoted)) {
        // Only an unquoted arrow separates the sides. Numbers go to the sources before it and to
        // the targets after it: in "a.gsb 1 2 -> 3" the sources are 1 and 2 and the target is 3.
        if (!quoted && word == "->") {
            if (arrow) throw std::invalid_argument("\"->\" stands twice");
            arrow = true;
            continue;
        }
        if (quoted) throw std::invalid_argument("a Lagestatus is quoted");
        (arrow ? parsed.targets : parsed.sources).push_back(lagestatus_word(word));
    }
    if (!arrow) throw std::invalid_argument("\"->\" between the two datums' Lagestatus is missing");
    if (parsed.sources.empty() || parsed.targets.empty()) {
        throw std::invalid_argument("a side of \"->\" lists no Lagestatus");
    }
    return parsed;
}

}  // namespace

// Recognises a leading slash or backslash and a drive letter with a colon, on every platform
// alike.
bool is_absolute_path(const std::string &path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':';
}

std::shared_ptr<const Ntv2Grid> load_grid_file(const std::string &path) {
    std::error_code status_error;
    // Asked first because on some systems a directory can be opened as a stream and would fail
    // only later, with a less clear reason.
    if (std::filesystem::is_directory(std::filesystem::path(path), status_error)) {
        throw GridError(path, "the grid file is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw GridError(path, "the grid file cannot be opened");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0) throw GridError(path, "the grid file cannot be read");
    // The limit is tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxGridFileBytes) {
        throw GridError(path, "the grid file has " + std::to_string(size) +
                                  " bytes; at most " + std::to_string(kMaxGridFileBytes) +
                                  " are held in memory");
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0, std::ios::beg);
    // An empty file skips the read and goes to parse_ntv2 with a length of 0.
    if (size > 0 && !file.read(reinterpret_cast<char *>(bytes.data()), size)) {
        throw GridError(path, "the grid file cannot be read");
    }
    try {
        return std::make_shared<const Ntv2Grid>(parse_ntv2(bytes.data(), bytes.size()));
    } catch (const GridFormatError &error) {
        throw GridError(path, error.what());
    }
}

GridList read_grid_list(const std::string &directory) {
    GridList list;
    list.path = library_path(directory, "grids.txt");
    std::error_code status_error;
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::path(list.path), status_error);
    // The list is optional: a missing one leaves both lines and problem empty, which choose_grids
    // takes as no grids for any pair.
    if (status.type() == std::filesystem::file_type::not_found) return list;
    std::ifstream file(list.path, std::ios::binary);
    if (!file || std::filesystem::is_directory(status)) {
        list.problem = "the list of grids cannot be read";
        return list;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            list.lines.push_back(parse_grid_line(directory, line));
        } catch (const std::invalid_argument &error) {
            // One faulty line voids the whole list. The lines read so far are dropped and
            // choose_grids throws the problem as a GridError, so no pair is computed from half a
            // list.
            list.problem = "line " + std::to_string(number) + ": " + error.what();
            list.lines.clear();
            return list;
        }
    }
    // getline also ends the loop on a read error, so a list that broke off is told apart from a
    // complete one here.
    if (file.bad()) {
        list.problem = "the list of grids cannot be read";
        list.lines.clear();
    }
    return list;
}

}  // namespace lagetrans::detail
