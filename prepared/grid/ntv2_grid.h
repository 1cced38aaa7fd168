// An NTv2 grid file held in memory: its sub-grids with their shifts, the
// search for the finest sub-grid at a point and the bilinear interpolation
// of the shifts there.
//
// The file is a sequence of 16-byte records, each an 8-character key and
// an 8-byte value (a 4-byte integer padded to 8, a double, or 8
// characters): an overview of 11 records (NUM_OREC, NUM_SREC, NUM_FILE,
// GS_TYPE, VERSION, SYSTEM_F, SYSTEM_T, MAJOR_F, MINOR_F, MAJOR_T,
// MINOR_T), then per sub-grid a header of 11 records (SUB_NAME, PARENT,
// CREATED, UPDATED, S_LAT, N_LAT, E_LONG, W_LONG, LAT_INC, LONG_INC,
// GS_COUNT) and GS_COUNT nodes of four float32 values: the latitude shift,
// the longitude shift, and their accuracies. Angles are seconds of arc,
// longitudes positive west; nodes run in rows from south to north, each
// row from east to west. Both byte orders occur: the file's is the one in
// which NUM_OREC reads 11.
#ifndef LAGETRANS_PREPARED_GRID_NTV2_GRID_H
#define LAGETRANS_PREPARED_GRID_NTV2_GRID_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lagetrans::detail {

// A file that is no NTv2 grid this reader can hold, with the reason.
class GridFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Ntv2SubGrid {
    std::string name;
    std::string parent;  // as in the file; "NONE" for a top-level grid
    // Extent and spacing in seconds of arc, longitudes positive west.
    double south = 0;
    double north = 0;
    double east = 0;
    double west = 0;
    double lat_step = 0;
    double lon_step = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    // Per node, in the file's order: latitude shift, longitude shift
    // (seconds, the longitude's positive west).
    std::vector<float> shifts;
    std::vector<std::size_t> children;  // indices into Ntv2Grid::subgrids, file order
};

struct Ntv2Grid {
    std::string source_datum;  // SYSTEM_F, blanks cut
    std::string target_datum;  // SYSTEM_T
    // Semi-axes of the two datums' ellipsoids (MAJOR_F, MINOR_F, MAJOR_T,
    // MINOR_T), metres; NaN where the file does not give one.
    double major_from = 0;
    double minor_from = 0;
    double major_to = 0;
    double minor_to = 0;
    bool big_endian = false;
    std::vector<Ntv2SubGrid> subgrids;  // file order
    std::vector<std::size_t> top_level;  // sub-grids without a parent, file order

    // The finest sub-grid holding the point (seconds; longitude positive
    // west), borders included: a child before its parent, children and
    // top-level grids in file order. nullptr outside every sub-grid.
    const Ntv2SubGrid *find(double lat, double lon_west) const noexcept;

    // The shifts at the point, bilinear in the finest sub-grid (seconds;
    // the longitude shift positive west). false outside every sub-grid.
    bool shift_at(double lat, double lon_west, double *lat_shift,
                  double *lon_shift_west) const noexcept;
};

// Most sub-grids a file may hold.
constexpr std::size_t kMaxSubGrids = 10000;

// Parses a whole file held in memory. Throws GridFormatError with the
// reason for anything it cannot take: a file cut short, counts and sizes
// that disagree, extents or spacings that are not finite or do not make a
// grid, shifts that are not finite or beyond one degree, a parent that is
// missing or a cycle of parents, a child beyond its parent.
Ntv2Grid parse_ntv2(const unsigned char *bytes, std::size_t size);

}  // namespace lagetrans::detail

#endif
