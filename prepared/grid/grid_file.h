// Grid files read whole into memory, and the list of grids of a directory
// ("grids.txt").
#ifndef LAGETRANS_PREPARED_GRID_GRID_FILE_H
#define LAGETRANS_PREPARED_GRID_GRID_FILE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ntv2_grid.h"

namespace lagetrans::detail {

// Reads and parses an NTv2 file. Throws lagetrans::GridError naming path
// for a file that cannot be opened or read, one larger than
// kMaxGridFileBytes, or one parse_ntv2 refuses.
std::shared_ptr<const Ntv2Grid> load_grid_file(const std::string &path);

// One line of "grids.txt": a grid file and the Lagestatus on its source
// and on its target datum.
struct GridListLine {
    std::string path;  // as the library opens it: relative ones under the directory
    std::vector<std::int32_t> sources;
    std::vector<std::int32_t> targets;
};

struct GridList {
    std::string path;                // of grids.txt, as named in messages
    std::vector<GridListLine> lines;  // file order
    std::string problem;             // the first fault of the file; "" when sound
};

// Reads "grids.txt" of directory. A missing file lists no grid; a file that
// cannot be read or holds a line that is neither comment nor grid line
// gives its problem (line number and what is wrong) and no lines.
GridList read_grid_list(const std::string &directory);

// Whether path names a file from the root (/..., \..., C:...), so that it is
// not taken relative to the directory.
bool is_absolute_path(const std::string &path);

}  // namespace lagetrans::detail

#endif
