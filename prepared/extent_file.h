// The optional file "extents.txt" of a directory: an area of use per
// Lagestatus, for the plausibility checks of points against their source
// system (see data/systems/extents.txt for the format).
#ifndef LAGETRANS_PREPARED_EXTENT_FILE_H
#define LAGETRANS_PREPARED_EXTENT_FILE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"

namespace lagetrans::detail {

// Reads the file at path (nothing when it does not exist): one line per
// Lagestatus, "LS west south east north" in degrees. A line that is not of
// that form, whose values are out of range or out of order, or whose
// Lagestatus came before, is passed over with a note; so is a file that
// exists but cannot be read.
std::map<std::int32_t, Extent> read_extent_file(const std::string &path,
                                                std::vector<LoadNote> *notes);

}  // namespace lagetrans::detail

#endif
