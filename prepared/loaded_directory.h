// A directory of reference systems read once: the catalogue, every
// definition file it names in both roles, the height model and the
// reference systems of "crs.txt" and the areas of use of "extents.txt".
#ifndef LAGETRANS_PREPARED_LOADED_DIRECTORY_H
#define LAGETRANS_PREPARED_LOADED_DIRECTORY_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/system_definition.h"
#include "grid/grid_file.h"
#include "lagetrans/prepared.hpp"
#include "loaded_height_model.h"

namespace lagetrans::detail {

// One definition file as read_system_definition gave it in one role: its
// result, the 8-bit names (as far as they were read) and the record and
// zone number (valid on result 0).
struct DefinitionRead {
    std::int32_t code = 0;
    char system_name[kSystemNameSize] = {};
    char projection_type[kProjectionTypeSize] = {};
    char ellipsoid_name[kEllipsoidNameSize] = {};
    double record[kDefinitionRecordSize] = {};
    std::int32_t zone_number = 0;
};

struct CatalogueSystem {
    System info;
    DefinitionRead as_source;
    DefinitionRead as_target;
};

// A grid file named in "grids.txt", as loaded: the grid, or why not.
struct LoadedGrid {
    std::shared_ptr<const Ntv2Grid> grid;
    std::string problem;
};

struct LoadedDirectory {
    // Reads everything; throws Error for a catalogue that cannot be read.
    // A height model whose grid holds more than max_grid_values values is
    // not held.
    explicit LoadedDirectory(const std::string &path,
                             std::int64_t max_grid_values = kMaxGridValues);

    std::string path;  // 8-bit directory text, as the exports take it
    std::int32_t scrambled_flag = 0;
    std::vector<CatalogueSystem> entries;
    std::vector<System> systems;  // the entries' infos, in catalogue order
    std::string height_model_file;  // its path, as messages name it
    // The loaded model, or null when it is too large to hold; then
    // height_model_limit says why.
    std::unique_ptr<const LoadedHeightModel> height_model;
    std::string height_model_limit;
    std::map<std::int32_t, std::string> crs;
    std::map<std::int32_t, Extent> extents;
    GridList grid_list;
    std::map<std::string, LoadedGrid> grids;  // by path, each file of grid_list once
    std::vector<LoadNote> notes;

    // The first entry with this Lagestatus, or nullptr.
    const CatalogueSystem *find(std::int32_t lagestatus) const noexcept;
};

// The kind of a projection type, as the transformation classifies it.
SystemKind system_kind(const char *projection_type);

// The path under which the library opens file_name in directory: the bare
// name for ".", else the directory, the platform's separator and the name.
std::string library_path(const std::string &directory, const std::string &file_name);

}  // namespace lagetrans::detail

#endif
