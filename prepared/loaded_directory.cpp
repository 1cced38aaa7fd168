#include "loaded_directory.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "config/catalogue.h"
#include "config/text_file.h"
#include "core/system_type.h"
#include "extent_file.h"
#include "text_encoding.h"

namespace lagetrans::detail {

namespace {

// The directory text checked before anything is read: the exports take at
// most 99 bytes and stop at a NUL byte, so a longer text or one with a NUL
// would name another directory than the caller's.
const std::string &checked_directory(const std::string &path) {
    if (path.size() > 99) {
        throw std::invalid_argument("the directory \"" + path +
                                    "\" is longer than the 99 bytes the library takes");
    }
    if (path.find('\0') != std::string::npos) {
        throw std::invalid_argument("the directory text holds a NUL byte");
    }
    return path;
}

DefinitionRead read_definition(const std::string &directory, const char *base_name,
                               std::int32_t scrambled_flag, std::int32_t lagestatus, int mode) {
    DefinitionRead read;
    read.code = read_system_definition(mode, directory.c_str(), base_name, scrambled_flag,
                                       lagestatus, read.system_name, read.projection_type,
                                       read.ellipsoid_name, read.record, &read.zone_number);
    return read;
}

// Reads the lines of a text file. False when it cannot be opened or read:
// missing tells whether it is simply not there.
bool read_lines(const std::string &path, std::vector<std::string> *lines, bool *missing) {
    *missing = false;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *missing = errno == ENOENT;
        return false;
    }
    std::string line;
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') {
            lines->push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!line.empty()) lines->push_back(line);
    return !failed;
}

// "crs.txt": a Lagestatus, blanks, and the reference system to the end of
// the line. Comment and blank lines are passed over in silence; a line
// without a Lagestatus or a reference system, and a Lagestatus given again,
// are passed over with a note, and so is a file that cannot be read.
std::map<std::int32_t, std::string> read_crs_file(const std::string &directory,
                                                  std::vector<LoadNote> *notes) {
    std::map<std::int32_t, std::string> crs;
    std::map<std::int32_t, std::int64_t> line_of;
    const std::string path = library_path(directory, "crs.txt");
    std::vector<std::string> lines;
    bool missing = false;
    if (!read_lines(path, &lines, &missing)) {
        if (!missing) {
            notes->push_back({path, 0,
                              "cannot be read: no reference systems are known, vector files are "
                              "not checked against them"});
        }
        return crs;
    }
    const auto note = [&](std::int64_t number, const std::string &text) {
        notes->push_back({path, number, text + ", passed over"});
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::int64_t number = static_cast<std::int64_t>(n) + 1;
        std::string &line = lines[n];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#') continue;
        std::size_t end = i;
        if (end < line.size() && (line[end] == '-' || line[end] == '+')) ++end;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end == i || (end == i + 1 && !std::isdigit(static_cast<unsigned char>(line[i])))) {
            note(number, "not a Lagestatus and a reference system");
            continue;
        }
        const long long lagestatus = std::strtoll(line.c_str() + i, nullptr, 10);
        if (lagestatus < INT32_MIN || lagestatus > INT32_MAX ||
            (end < line.size() && line[end] != ' ' && line[end] != '\t')) {
            note(number, "not a Lagestatus and a reference system");
            continue;
        }
        const std::size_t start = line.find_first_not_of(" \t", end);
        if (start == std::string::npos) {
            note(number, "Lagestatus " + std::to_string(lagestatus) + " without a reference system");
            continue;
        }
        const auto value = static_cast<std::int32_t>(lagestatus);
        const auto earlier = line_of.find(value);
        if (earlier != line_of.end()) {
            note(number, "Lagestatus " + std::to_string(value) + " again (line " +
                             std::to_string(earlier->second) + " gives it)");
            continue;
        }
        line_of.emplace(value, number);
        const std::size_t last = line.find_last_not_of(" \t");
        crs.emplace(value, line.substr(start, last - start + 1));
    }
    return crs;
}

}  // namespace

SystemKind system_kind(const char *projection_type) {
    switch (coordinate_kind(projection_type)) {
    case kSoldnerCoordinates: return SystemKind::soldner;
    case kGaussKruegerCoordinates: return SystemKind::gauss_krueger;
    case kGeographicCoordinates: return SystemKind::geographic;
    case kGeocentricCoordinates: return SystemKind::geocentric;
    case kUnknownCoordinates: break;
    }
    return SystemKind::unknown;
}

std::string library_path(const std::string &directory, const std::string &file_name) {
    if (directory == ".") return file_name;
    return directory + kPathSeparator + file_name;
}

LoadedDirectory::LoadedDirectory(const std::string &directory, std::int64_t max_grid_values)
    : path(checked_directory(directory)) {
    std::int32_t count = 0;
    std::int32_t lagestatus[kMaxCatalogueEntries];
    std::int32_t codes[kMaxCatalogueEntries];
    char names[kMaxCatalogueEntries][kFileNameSize];
    bool header_stored = false;
    const std::int32_t result = read_catalogue(path.c_str(), &scrambled_flag, &count, lagestatus,
                                               codes, names, &header_stored);
    if (result != 0) throw Error(result, library_path(path, "DEFAULT"));

    const char *extension = scrambled_flag == 1 ? ".tr0" : ".tra";
    // A count below 1 lists no system (the driver then finds none); the
    // reader cuts counts above the catalogue's maximum.
    const std::int32_t listed =
        count < 0 ? 0 : (count > kMaxCatalogueEntries ? kMaxCatalogueEntries : count);
    entries.reserve(static_cast<std::size_t>(listed));
    for (std::int32_t i = 0; i < listed; ++i) {
        CatalogueSystem entry;
        entry.as_source = read_definition(path, names[i], scrambled_flag, lagestatus[i], 0);
        entry.as_target = read_definition(path, names[i], scrambled_flag, lagestatus[i], 1);
        System &info = entry.info;
        info.lagestatus = lagestatus[i];
        info.entry_code = codes[i];
        info.file_name = names[i];
        info.path = library_path(path, info.file_name + extension);
        info.code = entry.as_source.code;
        info.name = encoding::latin1_to_utf8(entry.as_source.system_name);
        info.ellipsoid = encoding::latin1_to_utf8(entry.as_source.ellipsoid_name);
        info.type = encoding::latin1_to_utf8(entry.as_source.projection_type);
        info.kind = system_kind(entry.as_source.projection_type);
        info.zone_number = entry.as_target.zone_number;
        entries.push_back(entry);
        systems.push_back(info);
    }

    // The height model after the catalogue: a catalogue that cannot be read
    // costs no grid read. A grid too large to hold fails only the
    // transformations that would read it.
    char model_path[kHeightModelPathSize];
    if (height_model_path(path.c_str(), model_path) == 0) height_model_file = model_path;
    try {
        height_model = std::make_unique<const LoadedHeightModel>(path, max_grid_values);
    } catch (const LimitError &limit) {
        height_model_limit = limit.what();
        notes.push_back({height_model_file, 0, height_model_limit});
    }
    crs = read_crs_file(path, &notes);
    const std::string extent_path = library_path(path, "extents.txt");
    extents = read_extent_file(extent_path, &notes);
    for (const auto &extent : extents) {
        if (find(extent.first) == nullptr) {
            notes.push_back({extent_path, 0,
                             "Lagestatus " + std::to_string(extent.first) +
                                 " has an area of use but is not in the catalogue"});
        }
    }
    // A faulty grids.txt or grid file fails the transformations that would
    // use it (GridError); the load notes it.
    grid_list = read_grid_list(path);
    if (!grid_list.problem.empty()) notes.push_back({grid_list.path, 0, grid_list.problem});
    for (const GridListLine &line : grid_list.lines) {
        if (grids.count(line.path) != 0) continue;
        LoadedGrid &loaded = grids[line.path];
        try {
            loaded.grid = load_grid_file(line.path);
        } catch (const GridError &error) {
            loaded.problem = error.reason();
            notes.push_back({line.path, 0, loaded.problem});
        }
    }
}

const CatalogueSystem *LoadedDirectory::find(std::int32_t lagestatus) const noexcept {
    for (const CatalogueSystem &entry : entries) {
        if (entry.info.lagestatus == lagestatus) return &entry;
    }
    return nullptr;
}

}  // namespace lagetrans::detail
