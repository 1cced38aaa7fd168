/*
 * Builds NTv2 grid shift files in memory for tests and tells where a given record lies in them, so
 * that a test can alter single fields. ntv2_file writes an overview header, then a header and the
 * nodes of each grid, then an end record, all through RecordWriter in units of 16 bytes. The
 * offset functions repeat that layout arithmetically, so a change in the order or number of
 * records must be made in both. nested_test_grids and nested_test_shift supply a matching set of
 * grids and shifts that join without steps at the borders.
 */
#include "support/ntv2_writer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace fixtures {

namespace {

class RecordWriter {
public:
    explicit RecordWriter(bool big_endian) : big_endian_(big_endian) {}

    // Longer values are cut to eight characters and shorter ones padded with spaces, which keeps
    // the record at 16 bytes.
    void text(const char *key, const std::string &value) {
        put_key(key);
        std::string padded = value.substr(0, 8);
        padded.resize(8, ' ');
        bytes_ += padded;
    }
    void integer(const char *key, std::int32_t value) {
        put_key(key);
        put(&value, 4);
        // Four zero bytes fill the value half of the record, since the integer takes only four of
        // its eight bytes.
        bytes_.append(4, '\0');
    }
    void real(const char *key, double value) {
        put_key(key);
        put(&value, 8);
    }
    void node(float lat_shift, float lon_shift_west) {
        // The last two floats are the accuracies of the two shifts, the same for every node.
        const float values[4] = {lat_shift, lon_shift_west, 0.01f, 0.01f};
        for (float v : values) put(&v, 4);
    }
    const std::string &bytes() const { return bytes_; }

private:
    void put_key(const char *key) {
        std::string padded(key);
        padded.resize(8, ' ');
        bytes_ += padded;
    }
    // Copies the value in host byte order and reverses it for big_endian_, which presumes a
    // little-endian host. The buffer limits n to 8.
    void put(const void *value, std::size_t n) {
        char b[8];
        std::memcpy(b, value, n);
        if (big_endian_) {
            for (std::size_t i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
        }
        bytes_.append(b, n);
    }

    bool big_endian_;
    std::string bytes_;
};

int nodes_along(double low, double high, double step) {
    // Rounds before adding the end node, because a quotient may fall just short: 0.3 / 0.1 is
    // slightly below 3 and truncation would lose a node. From 47 to 55 by 0.5 gives 16 steps and
    // 17 nodes.
    return static_cast<int>(std::lround((high - low) / step)) + 1;
}

std::size_t node_count(const Ntv2TestGrid &g) {
    return static_cast<std::size_t>(nodes_along(g.south, g.north, g.lat_step)) *
           nodes_along(g.west, g.east, g.lon_step);
}

// The position of a key here is its record number within the header, so both tables must keep the
// order in which ntv2_file writes the records, with 11 entries each.
const char *const kOverviewKeys[] = {"NUM_OREC", "NUM_SREC", "NUM_FILE", "GS_TYPE",
                                     "VERSION",  "SYSTEM_F", "SYSTEM_T", "MAJOR_F",
                                     "MINOR_F",  "MAJOR_T",  "MINOR_T"};
const char *const kSubgridKeys[] = {"SUB_NAME", "PARENT", "CREATED", "UPDATED",
                                    "S_LAT",    "N_LAT",  "E_LONG",  "W_LONG",
                                    "LAT_INC",  "LONG_INC", "GS_COUNT"};

int key_index(const char *const *keys, const std::string &key) {
    for (int i = 0; i < 11; ++i) {
        if (key == keys[i]) return i;
    }
    throw std::invalid_argument("no NTv2 key " + key);
}

// A tent over [low, high]: 0 at the ends, 1 in the middle, linear between.
double tent(double value, double low, double high) {
    // For 50.5 over [49, 51] this is 1 - |1.5 - 1| = 0.5. Outside the interval it goes negative
    // and is clipped to 0 below.
    const double t = 1 - std::fabs(2 * (value - low) / (high - low) - 1);
    return t > 0 ? t : 0;
}

}  // namespace

std::string ntv2_file(const std::vector<Ntv2TestGrid> &grids, const Ntv2ShiftFunction &shift,
                      bool big_endian) {
    RecordWriter w(big_endian);
    w.integer("NUM_OREC", 11);
    w.integer("NUM_SREC", 11);
    w.integer("NUM_FILE", static_cast<std::int32_t>(grids.size()));
    w.text("GS_TYPE", "SECONDS");
    w.text("VERSION", "NTv2.0");
    w.text("SYSTEM_F", "TEST_F");
    w.text("SYSTEM_T", "TEST_T");
    w.real("MAJOR_F", 6377397.155);
    w.real("MINOR_F", 6356078.963);
    w.real("MAJOR_T", 6378137.0);
    w.real("MINOR_T", 6356752.314);
    for (const Ntv2TestGrid &g : grids) {
        w.text("SUB_NAME", g.name);
        w.text("PARENT", g.parent);
        w.text("CREATED", "20261218");
        w.text("UPDATED", "20261218");
        w.real("S_LAT", g.south * 3600);
        w.real("N_LAT", g.north * 3600);
        // The file counts longitude positive to the west and in arc seconds, so 15 degrees east
        // becomes -54000 and W_LONG is greater than E_LONG.
        w.real("E_LONG", -g.east * 3600);
        w.real("W_LONG", -g.west * 3600);
        w.real("LAT_INC", g.lat_step * 3600);
        w.real("LONG_INC", g.lon_step * 3600);
        w.integer("GS_COUNT", static_cast<std::int32_t>(node_count(g)));
        const int rows = nodes_along(g.south, g.north, g.lat_step);
        const int columns = nodes_along(g.west, g.east, g.lon_step);
        // Rows from south to north, each from east to west.
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const double lat = g.south + r * g.lat_step;
                const double lon = g.east - c * g.lon_step;
                double lat_shift = 0;
                double lon_shift_east = 0;
                shift(g, lat, lon, &lat_shift, &lon_shift_east);
                // The shift function gives the longitude shift positive to the east; the sign is
                // turned for the file's west-positive convention.
                w.node(static_cast<float>(lat_shift), static_cast<float>(-lon_shift_east));
            }
        }
    }
    w.text("END", "");
    return w.bytes();
}

std::size_t ntv2_record_offset(const std::vector<Ntv2TestGrid> &grids, int subgrid,
                               const std::string &key) {
    // A negative subgrid selects the overview header. Otherwise the 11 header records end where
    // the nodes begin: S_LAT of subgrid 0 is at 352 - 176 + 16 * 4 = 240.
    if (subgrid < 0) return 16 * static_cast<std::size_t>(key_index(kOverviewKeys, key));
    return ntv2_node_offset(grids, subgrid) - 16 * 11 +
           16 * static_cast<std::size_t>(key_index(kSubgridKeys, key));
}

std::size_t ntv2_node_offset(const std::vector<Ntv2TestGrid> &grids, int subgrid) {
    std::size_t offset = 16 * 11;
    // Skips the header and nodes of each earlier grid. In the nested set the first grid has 17 *
    // 21 = 357 nodes, so the nodes of subgrid 1 start at 176 + 16 * 368 + 176 = 6240.
    for (int k = 0; k < subgrid; ++k) offset += 16 * (11 + node_count(grids[k]));
    return offset + 16 * 11;
}

// The steps are powers of two, so the node coordinates are exact in binary. The two children share
// the meridian 9, and the grandchild lies inside the first child.
std::vector<Ntv2TestGrid> nested_test_grids() {
    return {
        {"PARENT", "NONE", 47, 55, 5, 15, 0.5, 0.5},
        {"CHILD1", "PARENT", 49, 51, 7, 9, 0.125, 0.125},
        {"CHILD2", "PARENT", 49, 51, 9, 11, 0.25, 0.25},
        {"GRAND", "CHILD1", 50, 50.5, 8, 8.5, 1.0 / 32, 1.0 / 32},
    };
}

void nested_test_shift(const Ntv2TestGrid &grid, double lat, double lon, double *lat_shift,
                       double *lon_shift_east) {
    // Bilinear over the parent, so that its own interpolation reproduces it
    // and every child agrees with it on its border.
    const double u = lat - 51;
    const double v = lon - 10;
    // At the centre of the parent, 51 north and 10 east, u and v are zero and the shifts are 3.2
    // and 4.1.
    double dlat = 3.2 + 0.11 * u - 0.07 * v + 0.013 * u * v;
    double dlon = 4.1 - 0.05 * u + 0.16 * v - 0.009 * u * v;
    // A child's bump is a product of tents, bilinear in each quadrant of
    // the child; the grandchild lies in one quadrant of its parent, on its
    // nodes, so that it agrees with its parent's interpolation on its
    // border too.
    const bool in_child1 = grid.name == "CHILD1" || grid.name == "GRAND";
    // The grandchild takes its parent's bump as well, since its own is added on top. At 50.25,
    // 8.25 the first bump is 0.75 * 0.75 = 0.5625 and the grandchild's is 1, so dlat grows by
    // 0.225 + 0.2.
    if (in_child1) {
        const double bump = tent(lat, 49, 51) * tent(lon, 7, 9);
        dlat += 0.4 * bump;
        dlon -= 0.3 * bump;
    }
    if (grid.name == "CHILD2") {
        // Both children's bumps are zero on the meridian 9, so the neighbours agree there although
        // their signs differ.
        const double bump = tent(lat, 49, 51) * tent(lon, 9, 11);
        dlat -= 0.25 * bump;
        dlon += 0.35 * bump;
    }
    if (grid.name == "GRAND") {
        const double bump = tent(lat, 50, 50.5) * tent(lon, 8, 8.5);
        dlat += 0.2 * bump;
        dlon += 0.15 * bump;
    }
    *lat_shift = dlat;
    *lon_shift_east = dlon;
}

}  // namespace fixtures
