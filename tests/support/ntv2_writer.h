// NTv2 grid files written by the tests: sub-grids with parents, shifts
// from a function, in either byte order.
#ifndef LAGETRANS_TESTS_SUPPORT_NTV2_WRITER_H
#define LAGETRANS_TESTS_SUPPORT_NTV2_WRITER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

// One sub-grid, extent in degrees with longitudes positive east (the writer
// turns them into NTv2's seconds, positive west), steps in degrees.
struct Ntv2TestGrid {
    std::string name;
    std::string parent = "NONE";
    double south = 0;
    double north = 0;
    double west = 0;
    double east = 0;
    double lat_step = 0;
    double lon_step = 0;
};

// Shifts at a node (degrees, east-positive): latitude and longitude shift
// in seconds of arc, the longitude's positive east (the writer stores it
// positive west, as NTv2 does).
using Ntv2ShiftFunction =
    std::function<void(const Ntv2TestGrid &grid, double lat, double lon, double *lat_shift,
                       double *lon_shift_east)>;

// The bytes of an NTv2 file with these sub-grids in this order, an END
// record at the end.
std::string ntv2_file(const std::vector<Ntv2TestGrid> &grids, const Ntv2ShiftFunction &shift,
                      bool big_endian);

// Offsets into such a file, for tests that break it: the record of the
// overview or of sub-grid k's header with this key (its 8-byte value
// follows 8 bytes later), and the first node record of sub-grid k.
std::size_t ntv2_record_offset(const std::vector<Ntv2TestGrid> &grids, int subgrid,
                               const std::string &key);
std::size_t ntv2_node_offset(const std::vector<Ntv2TestGrid> &grids, int subgrid);

// The nested grid of the tests: a parent over Germany (47 to 55 N, 5 to 15
// E, 0.5 degree), two children side by side sharing the meridian 9 E (49 to
// 51 N, 7 to 9 E at 0.125 degree; 49 to 51 N, 9 to 11 E at 0.25 degree),
// and a grandchild in the first (50 to 50.5 N, 8 to 8.5 E, 1/32 degree).
std::vector<Ntv2TestGrid> nested_test_grids();

// Shifts for nested_test_grids: a smooth shift of a few seconds (as
// between DHDN and ETRS89) over the parent, and in each child and the
// grandchild a bump of some tenths of a second that vanishes on its border,
// so that a wrong sub-grid shows by metres inside it while the shift is
// continuous across every border (as in grids made for use).
void nested_test_shift(const Ntv2TestGrid &grid, double lat, double lon, double *lat_shift,
                       double *lon_shift_east);

}  // namespace fixtures

#endif
