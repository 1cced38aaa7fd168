#include "loaded_directory.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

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

// The kind of a projection type as the transformation takes it.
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

// "crs.txt": a Lagestatus, blanks, and the reference system to the end of
// the line. Comment and blank lines, lines without a Lagestatus and repeated
// Lagestatus are passed over.
std::map<std::int32_t, std::string> read_crs_file(const std::string &directory) {
    std::map<std::int32_t, std::string> crs;
    std::ifstream file(library_path(directory, "crs.txt"));
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#') continue;
        std::size_t end = i;
        if (end < line.size() && (line[end] == '-' || line[end] == '+')) ++end;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end == i || (end == i + 1 && !std::isdigit(static_cast<unsigned char>(line[i])))) {
            continue;
        }
        const long long lagestatus = std::strtoll(line.c_str() + i, nullptr, 10);
        if (lagestatus < INT32_MIN || lagestatus > INT32_MAX) continue;
        const std::size_t start = line.find_first_not_of(" \t", end);
        if (start == std::string::npos || start == end) continue;
        const std::size_t last = line.find_last_not_of(" \t");
        crs.emplace(static_cast<std::int32_t>(lagestatus), line.substr(start, last - start + 1));
    }
    return crs;
}

}  // namespace

std::string library_path(const std::string &directory, const std::string &file_name) {
    if (directory == ".") return file_name;
    return directory + kPathSeparator + file_name;
}

LoadedDirectory::LoadedDirectory(const std::string &directory)
    : path(checked_directory(directory)), height_model(directory) {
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
    crs = read_crs_file(path);
    const std::string extent_path = library_path(path, "extents.txt");
    extents = read_extent_file(extent_path, &notes);
    for (const auto &extent : extents) {
        if (find(extent.first) == nullptr) {
            notes.push_back({extent_path, 0,
                             "Lagestatus " + std::to_string(extent.first) +
                                 " has an area of use but is not in the catalogue"});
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
