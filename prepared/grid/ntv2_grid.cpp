/*
 * Turns the bytes of an NTv2 file into an Ntv2Grid and answers shift queries on it. parse_ntv2
 * settles the byte order on the first record, checks the overview, then walks the file with a
 * running record number, taking header and nodes of one sub-grid after another, and links parents
 * last. A query enters at shift_at, which lets find descend to the finest sub-grid and
 * interpolates between four of its nodes. Queries do not check the grid again: they rely on the
 * positive steps, node counts and cycle-free links that parsing enforced.
 */
#include "ntv2_grid.h"

#include <cmath>
#include <cstring>
#include <map>

namespace lagetrans::detail {

namespace {

constexpr std::size_t kRecordSize = 16;
// Serves both as the length of a header in records and as the value NUM_OREC and NUM_SREC must
// hold.
constexpr std::size_t kHeaderRecords = 11;
// Shifts beyond one degree are no datum shift between realisations of a
// datum; they would only carry a broken file's values into the points.
constexpr double kMaxShiftSeconds = 3600;
// Extents: latitudes within the poles, longitudes within two turns (some
// grids count from 0 to 360 degrees).
constexpr double kMaxLatitudeSeconds = 90 * 3600.0;
constexpr double kMaxLongitudeSeconds = 720 * 3600.0;
// How far an extent may miss a whole number of steps, in steps, and how
// far a point may lie beyond a border and still count as on it.
constexpr double kStepTolerance = 1e-6;
constexpr double kBorderTolerance = 1e-9;

// The records of the file, read in its byte order.
class RecordReader {
public:
    // Keeps the caller's pointer without a copy, so the bytes must outlive the reader. The
    // accessors do not compare the record number with records(); callers do so before they read.
    RecordReader(const unsigned char *bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // The division drops an incomplete record at the end: 180 bytes count as 11 records, the last
    // 4 bytes ignored.
    std::size_t records() const { return size_ / kRecordSize; }

    std::string key(std::size_t record) const {
        return trimmed(reinterpret_cast<const char *>(at(record)), 8);
    }
    std::string text(std::size_t record) const {
        return trimmed(reinterpret_cast<const char *>(at(record) + 8), 8);
    }
    std::int32_t integer(std::size_t record) const {
        unsigned char b[4];
        // Copied out byte by byte because the file's bytes need not be aligned for the type, and
        // so that they can be reversed without touching the caller's buffer.
        std::memcpy(b, at(record) + 8, 4);
        if (big_endian) swap(b, 4);
        std::int32_t value;
        std::memcpy(&value, b, 4);
        return value;
    }
    double real(std::size_t record) const {
        unsigned char b[8];
        std::memcpy(b, at(record) + 8, 8);
        if (big_endian) swap(b, 8);
        double value;
        std::memcpy(&value, b, 8);
        return value;
    }
    // The k-th float32 (0 to 3) of a node record.
    float node_value(std::size_t record, int k) const {
        unsigned char b[4];
        std::memcpy(b, at(record) + 4 * k, 4);
        if (big_endian) swap(b, 4);
        float value;
        std::memcpy(&value, b, 4);
        return value;
    }

    // Set by parse_ntv2 before any number but NUM_OREC is used. Numbers have their bytes reversed
    // when it is true; keys and texts read the same either way.
    bool big_endian = false;

private:
    const unsigned char *at(std::size_t record) const { return bytes_ + record * kRecordSize; }

    static void swap(unsigned char *b, int n) {
        for (int i = 0; i < n / 2; ++i) {
            const unsigned char t = b[i];
            b[i] = b[n - 1 - i];
            b[n - 1 - i] = t;
        }
    }

    // Blanks and NUL bytes cut from the end; other bytes kept as they are.
    static std::string trimmed(const char *p, std::size_t n) {
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
        return std::string(p, n);
    }

    const unsigned char *bytes_;
    std::size_t size_;
};

// The 11 records of a header starting at first, by key. A key missing
// or given twice is refused.
std::map<std::string, std::size_t> header_keys(const RecordReader &reader, std::size_t first,
                                               const char *what) {
    std::map<std::string, std::size_t> keys;
    for (std::size_t r = first; r < first + kHeaderRecords; ++r) {
        // emplace leaves the earlier entry alone and returns false for a repeated key. Unknown
        // keys are stored too, so a missing one shows only when required looks for it. Records may
        // stand in any order within the header.
        if (!keys.emplace(reader.key(r), r).second) {
            throw GridFormatError(std::string("the ") + what + " names " + reader.key(r) +
                                  " twice");
        }
    }
    return keys;
}

// Gives the number of the record that holds key, not its value; the caller picks text, integer or
// real to read it.
std::size_t required(const std::map<std::string, std::size_t> &keys, const char *key,
                     const std::string &where) {
    const auto found = keys.find(key);
    if (found == keys.end()) throw GridFormatError(where + " lacks " + key);
    return found->second;
}

// The number of steps from low to high, refused unless whole and at least 1.
std::int32_t whole_steps(double low, double high, double step, const std::string &where,
                         const char *axis) {
    const double steps = (high - low) / step;
    const double whole = std::round(steps);
    // Written as !(whole >= 1) so that a NaN is refused as well. The cap of 1e7 keeps the cast and
    // the caller's + 1 within 32 bits. The tolerance grows with the count: 100 steps may miss a
    // whole number by 0.0001 of a step. An extent from 36000 to 39600 with step 300 gives 12.
    if (!(whole >= 1) || whole > 1e7 || std::fabs(steps - whole) > kStepTolerance * whole) {
        throw GridFormatError(where + ": the " + axis +
                              " extent is no whole number of steps of at least one");
    }
    return static_cast<std::int32_t>(whole);
}

// Reads and checks the header alone; shifts stay empty until read_nodes. The caller has made sure
// that 11 records remain from first. index counts from 0, the messages from 1.
Ntv2SubGrid read_subgrid(const RecordReader &reader, std::size_t first, std::size_t index) {
    const std::map<std::string, std::size_t> keys =
        header_keys(reader, first, "header of a sub-grid");
    Ntv2SubGrid grid;
    std::string where = "sub-grid " + std::to_string(index + 1);
    grid.name = reader.text(required(keys, "SUB_NAME", where));
    where += " (" + grid.name + ")";
    grid.parent = reader.text(required(keys, "PARENT", where));
    grid.south = reader.real(required(keys, "S_LAT", where));
    grid.north = reader.real(required(keys, "N_LAT", where));
    grid.east = reader.real(required(keys, "E_LONG", where));
    grid.west = reader.real(required(keys, "W_LONG", where));
    grid.lat_step = reader.real(required(keys, "LAT_INC", where));
    grid.lon_step = reader.real(required(keys, "LONG_INC", where));
    const std::int32_t count = reader.integer(required(keys, "GS_COUNT", where));

    // Finiteness comes before the range checks, since a NaN compares false and would pass the
    // tests for too large an extent.
    const double values[] = {grid.south, grid.north, grid.east, grid.west, grid.lat_step,
                             grid.lon_step};
    for (double v : values) {
        if (!std::isfinite(v)) throw GridFormatError(where + ": an extent or step is not finite");
    }
    if (std::fabs(grid.south) > kMaxLatitudeSeconds ||
        std::fabs(grid.north) > kMaxLatitudeSeconds ||
        std::fabs(grid.east) > kMaxLongitudeSeconds ||
        std::fabs(grid.west) > kMaxLongitudeSeconds) {
        throw GridFormatError(where + ": the extent lies beyond the poles or two turns");
    }
    // Must precede whole_steps, which divides by the step.
    if (!(grid.lat_step > 0) || !(grid.lon_step > 0)) {
        throw GridFormatError(where + ": a step is not positive");
    }
    // East is the smaller number because longitudes count positive west: a grid from 6 to 7
    // degrees east of Greenwich has east = -25200 and west = -21600.
    if (!(grid.south < grid.north) || !(grid.east < grid.west)) {
        throw GridFormatError(where + ": the extent is empty (S_LAT >= N_LAT or E_LONG >= W_LONG)");
    }
    // Nodes lie on both borders, hence one more than the steps: 12 steps make 13 rows. Each axis
    // therefore has at least 2 nodes, which cell needs.
    grid.rows = whole_steps(grid.south, grid.north, grid.lat_step, where, "latitude") + 1;
    grid.columns = whole_steps(grid.east, grid.west, grid.lon_step, where, "longitude") + 1;
    // Multiplied in 64 bits, as two axes of up to 10000001 nodes overflow 32. Once the product
    // equals GS_COUNT it is known to fit an int32.
    const std::int64_t nodes = static_cast<std::int64_t>(grid.rows) * grid.columns;
    if (count != nodes) {
        throw GridFormatError(where + ": GS_COUNT is " + std::to_string(count) +
                              ", the extent has " + std::to_string(nodes) + " nodes");
    }
    return grid;
}

// The caller has checked that all the nodes lie within the file. Values 2 and 3 of each record,
// the accuracies, are not kept.
void read_nodes(const RecordReader &reader, std::size_t first, Ntv2SubGrid *grid,
                const std::string &where) {
    const std::size_t nodes = static_cast<std::size_t>(grid->rows) * grid->columns;
    // Two floats per node, latitude shift at 2 * i and longitude shift at 2 * i + 1; shift_at
    // indexes by the same layout.
    grid->shifts.resize(2 * nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        const float lat = reader.node_value(first + i, 0);
        const float lon = reader.node_value(first + i, 1);
        if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > kMaxShiftSeconds ||
            std::fabs(lon) > kMaxShiftSeconds) {
            throw GridFormatError(where + ": the shift of node " + std::to_string(i + 1) +
                                  " is not finite or beyond one degree");
        }
        grid->shifts[2 * i] = lat;
        grid->shifts[2 * i + 1] = lon;
    }
}

bool within(const Ntv2SubGrid &child, const Ntv2SubGrid &parent) {
    // The slack is measured in the parent's steps and absorbs rounding in the file's extents: with
    // a parent step of 3600 seconds a child may stick out by 0.0036 seconds.
    const double lat_slack = kStepTolerance * parent.lat_step;
    const double lon_slack = kStepTolerance * parent.lon_step;
    return child.south >= parent.south - lat_slack && child.north <= parent.north + lat_slack &&
           child.east >= parent.east - lon_slack && child.west <= parent.west + lon_slack;
}

// Links every sub-grid to its parent; refuses missing parents, cycles and
// children beyond their parents.
void link_parents(Ntv2Grid *grid) {
    std::map<std::string, std::size_t> by_name;
    for (std::size_t i = 0; i < grid->subgrids.size(); ++i) {
        // Children refer to their parent by name alone, so a name used twice would leave the link
        // ambiguous.
        if (!by_name.emplace(grid->subgrids[i].name, i).second) {
            throw GridFormatError("two sub-grids are named " + grid->subgrids[i].name);
        }
    }
    // The number of sub-grids, an index none of them has, marks "no parent".
    std::vector<std::size_t> parent_of(grid->subgrids.size(), grid->subgrids.size());
    for (std::size_t i = 0; i < grid->subgrids.size(); ++i) {
        Ntv2SubGrid &sub = grid->subgrids[i];
        if (sub.parent == "NONE") {
            grid->top_level.push_back(i);
            continue;
        }
        const auto parent = by_name.find(sub.parent);
        if (parent == by_name.end()) {
            throw GridFormatError("the parent " + sub.parent + " of sub-grid " + sub.name +
                                  " is not in the file");
        }
        parent_of[i] = parent->second;
    }
    // Walking up from any sub-grid must reach a top-level grid within as
    // many steps as there are sub-grids.
    for (std::size_t i = 0; i < grid->subgrids.size(); ++i) {
        std::size_t at = i;
        for (std::size_t steps = 0; parent_of[at] != grid->subgrids.size(); ++steps) {
            // A chain without a cycle among n sub-grids has at most n - 1 links. With two that
            // name each other the walk goes 0, 1, 0 and is refused at steps = 2. Undetected, such
            // sub-grids would be out of find's reach, because no top-level grid leads to them.
            if (steps >= grid->subgrids.size()) {
                throw GridFormatError("the parents of sub-grid " + grid->subgrids[i].name +
                                      " form a cycle");
            }
            at = parent_of[at];
        }
    }
    // Children are entered in file order, which decides in find between siblings that share a
    // border or overlap. Links are indices, not pointers, so they stay valid when the Ntv2Grid is
    // moved or copied.
    for (std::size_t i = 0; i < grid->subgrids.size(); ++i) {
        if (parent_of[i] == grid->subgrids.size()) continue;
        Ntv2SubGrid &parent = grid->subgrids[parent_of[i]];
        if (!within(grid->subgrids[i], parent)) {
            throw GridFormatError("sub-grid " + grid->subgrids[i].name +
                                  " extends beyond its parent " + parent.name);
        }
        parent.children.push_back(i);
    }
}

// Borders included, with a slack of a billionth of a step for the
// rounding of a point given on a border in other units.
bool contains(const Ntv2SubGrid &grid, double lat, double lon_west) {
    const double lat_slack = kBorderTolerance * grid.lat_step;
    const double lon_slack = kBorderTolerance * grid.lon_step;
    return lat >= grid.south - lat_slack && lat <= grid.north + lat_slack &&
           lon_west >= grid.east - lon_slack && lon_west <= grid.west + lon_slack;
}

// The cell of a coordinate along one axis: index and fraction, with the
// last node's coordinate in the last cell at fraction 1.
void cell(double position, std::int32_t nodes, std::int32_t *index, double *fraction) {
    double whole = std::floor(position);
    // The slack in contains lets position fall a hair below 0; the point then stays in the first
    // cell with a tiny negative fraction.
    if (whole < 0) whole = 0;
    // Keeps index + 1 a valid node, which shift_at reads. With 5 nodes, position 4.0 becomes cell
    // 3 at fraction 1 instead of cell 4, whose far side does not exist.
    if (whole > nodes - 2) whole = nodes - 2;
    *index = static_cast<std::int32_t>(whole);
    *fraction = position - whole;
}

}  // namespace

const Ntv2SubGrid *Ntv2Grid::find(double lat, double lon_west) const noexcept {
    for (std::size_t top : top_level) {
        // The first top-level grid that holds the point is final; later ones are not tried, even
        // if they have finer children there.
        if (!contains(subgrids[top], lat, lon_west)) continue;
        const Ntv2SubGrid *at = &subgrids[top];
        // Each pass goes down one level and the loop ends when no child holds the point. Having no
        // cycles in the links guarantees that it ends.
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (std::size_t child : at->children) {
                if (contains(subgrids[child], lat, lon_west)) {
                    at = &subgrids[child];
                    deeper = true;
                    // Stops at the first matching child; without it a later sibling holding the
                    // same point would win.
                    break;
                }
            }
        }
        return at;
    }
    return nullptr;
}

bool Ntv2Grid::shift_at(double lat, double lon_west, double *lat_shift,
                        double *lon_shift_west) const noexcept {
    const Ntv2SubGrid *grid = find(lat, lon_west);
    // The outputs are left untouched in this case.
    if (grid == nullptr) return false;
    std::int32_t row = 0;
    std::int32_t column = 0;
    double along_lat = 0;
    double along_lon = 0;
    // Positions are counted in steps from the south-east corner, where the nodes start. A point
    // 450 seconds north of south with a step of 300 is at 1.5: row 1, fraction 0.5.
    cell((lat - grid->south) / grid->lat_step, grid->rows, &row, &along_lat);
    cell((lon_west - grid->east) / grid->lon_step, grid->columns, &column, &along_lon);
    // Nodes: 00 at (row, column), 01 one column west, 10 one row north.
    const std::size_t n00 = static_cast<std::size_t>(row) * grid->columns + column;
    const std::size_t n01 = n00 + 1;
    // A row holds columns nodes, so adding columns moves one row north.
    const std::size_t n10 = n00 + grid->columns;
    const std::size_t n11 = n10 + 1;
    const float *s = grid->shifts.data();
    // The weights add up to 1. With along_lat 0.25 and along_lon 0.5 they are 0.375, 0.375, 0.125
    // and 0.125; on a node one weight is 1 and the others are 0.
    const double w00 = (1 - along_lat) * (1 - along_lon);
    const double w01 = (1 - along_lat) * along_lon;
    const double w10 = along_lat * (1 - along_lon);
    const double w11 = along_lat * along_lon;
    *lat_shift = w00 * s[2 * n00] + w01 * s[2 * n01] + w10 * s[2 * n10] + w11 * s[2 * n11];
    *lon_shift_west =
        w00 * s[2 * n00 + 1] + w01 * s[2 * n01 + 1] + w10 * s[2 * n10 + 1] + w11 * s[2 * n11 + 1];
    return true;
}

Ntv2Grid parse_ntv2(const unsigned char *bytes, std::size_t size) {
    RecordReader reader(bytes, size);
    if (reader.records() < kHeaderRecords) {
        throw GridFormatError("the file is too short for the overview of an NTv2 grid");
    }
    if (reader.key(0) != "NUM_OREC") {
        throw GridFormatError("the file does not begin with NUM_OREC: not an NTv2 grid");
    }
    // The first try reads the bytes in the host's order. On a little-endian host a big-endian 11
    // (00 00 00 0B) reads as 184549376, and reversing the bytes gives 11.
    if (reader.integer(0) != static_cast<std::int32_t>(kHeaderRecords)) {
        reader.big_endian = true;
        if (reader.integer(0) != static_cast<std::int32_t>(kHeaderRecords)) {
            throw GridFormatError("NUM_OREC is not 11 in either byte order");
        }
    }
    const std::map<std::string, std::size_t> keys = header_keys(reader, 0, "overview");
    if (reader.integer(required(keys, "NUM_SREC", "the overview")) !=
        static_cast<std::int32_t>(kHeaderRecords)) {
        throw GridFormatError("NUM_SREC is not 11");
    }
    const std::string type = reader.text(required(keys, "GS_TYPE", "the overview"));
    if (type != "SECONDS") {
        throw GridFormatError("GS_TYPE is \"" + type + "\"; only SECONDS is supported");
    }
    const std::int32_t count = reader.integer(required(keys, "NUM_FILE", "the overview"));
    // The test for count < 1 comes first, so that a negative count is not cast to a huge unsigned
    // number.
    if (count < 1 || static_cast<std::size_t>(count) > kMaxSubGrids) {
        throw GridFormatError("NUM_FILE is " + std::to_string(count) + "; 1 to " +
                              std::to_string(kMaxSubGrids) + " sub-grids are supported");
    }

    Ntv2Grid grid;
    grid.big_endian = reader.big_endian;
    const auto system_f = keys.find("SYSTEM_F");
    const auto system_t = keys.find("SYSTEM_T");
    if (system_f != keys.end()) grid.source_datum = reader.text(system_f->second);
    if (system_t != keys.end()) grid.target_datum = reader.text(system_t->second);
    // Datum names and axes are optional, unlike the keys fetched through required: an absent name
    // stays empty and an absent axis becomes NaN.
    const auto axis = [&](const char *key) {
        const auto found = keys.find(key);
        return found == keys.end() ? std::nan("") : reader.real(found->second);
    };
    grid.major_from = axis("MAJOR_F");
    grid.minor_from = axis("MINOR_F");
    grid.major_to = axis("MAJOR_T");
    grid.minor_to = axis("MINOR_T");

    std::size_t record = kHeaderRecords;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string where = "sub-grid " + std::to_string(i + 1);
        // record never passes records(), because each advance follows a check that so many records
        // remain; the unsigned difference therefore cannot wrap.
        if (reader.records() - record < kHeaderRecords) {
            throw GridFormatError("the file ends within the header of " + where);
        }
        Ntv2SubGrid sub = read_subgrid(reader, record, static_cast<std::size_t>(i));
        record += kHeaderRecords;
        const std::size_t nodes = static_cast<std::size_t>(sub.rows) * sub.columns;
        // Checked before read_nodes allocates, so the memory for shifts is bounded by the size of
        // the file and not by what a header claims.
        if (reader.records() - record < nodes) {
            throw GridFormatError("the file ends within the nodes of " + where + " (" + sub.name +
                                  ")");
        }
        read_nodes(reader, record, &sub, where + " (" + sub.name + ")");
        record += nodes;
        grid.subgrids.push_back(std::move(sub));
    }
    // Waits until all sub-grids are read, since a parent may come after its child in the file.
    link_parents(&grid);
    return grid;
}

}  // namespace lagetrans::detail
