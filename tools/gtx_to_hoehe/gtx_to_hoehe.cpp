// gtx_to_hoehe: turns a window of a GTX geoid grid into the grid part of a
// height model file "hoehe.ini" (the two range lines and the grid lines).
//
//   gtx_to_hoehe [--head FILE] [--output FILE] GTX WEST EAST SOUTH NORTH
//
// WEST, EAST, SOUTH and NORTH are decimal degrees and must be nodes of the
// GTX grid; the window's nodes are exactly the GTX nodes, at the GTX
// spacing. --head copies FILE (the key and lines 1 to 29) in front of the
// range lines. The output goes to standard output unless --output is given.
//
// GTX layout: a 40-byte big-endian header (lower-left latitude and
// longitude, latitude and longitude spacing, all doubles in degrees; rows
// and columns, 32-bit integers), then rows x columns big-endian 32-bit
// floats in metres, rows from south to north, each row from west to east.
// The value -88.8888 marks a node without a value; it becomes 999999.0.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kGtxHeaderSize = 40;
constexpr float kGtxNoData = -88.8888f;
constexpr double kHoeheNoData = 999999.0;
constexpr int kValuesPerLine = 7;

struct GtxHeader {
    double south;        // latitude of the first row, degrees
    double west;         // longitude of the first column, degrees
    double lat_spacing;  // degrees
    double lon_spacing;  // degrees
    std::int32_t rows;
    std::int32_t columns;
};

std::uint64_t big_endian(const unsigned char *bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

double big_endian_double(const unsigned char *bytes) {
    const std::uint64_t bits = big_endian(bytes, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float big_endian_float(const unsigned char *bytes) {
    const std::uint32_t bits = static_cast<std::uint32_t>(big_endian(bytes, 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool read_header(std::FILE *file, GtxHeader *header) {
    unsigned char bytes[kGtxHeaderSize];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    header->south = big_endian_double(bytes);
    header->west = big_endian_double(bytes + 8);
    header->lat_spacing = big_endian_double(bytes + 16);
    header->lon_spacing = big_endian_double(bytes + 24);
    header->rows = static_cast<std::int32_t>(big_endian(bytes + 32, 4));
    header->columns = static_cast<std::int32_t>(big_endian(bytes + 36, 4));
    return header->rows > 0 && header->columns > 0 && header->lat_spacing > 0.0 &&
           header->lon_spacing > 0.0;
}

// The node index of angle counted from origin at spacing; false unless the
// angle is a node (to a millionth of the spacing).
bool node_index(double angle, double origin, double spacing, long *index) {
    const double q = (angle - origin) / spacing;
    const double nearest = std::floor(q + 0.5);
    if (std::fabs(q - nearest) > 1e-6) return false;
    *index = static_cast<long>(nearest);
    return true;
}

bool parse_degrees(const char *text, double *value) {
    char *end;
    errno = 0;
    *value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0';
}

// Text of a range bound or spacing: the fewest decimals that read back
// exactly, without an exponent.
void format_angle(double value, char *text, int size) {
    for (int decimals = 0; decimals <= 17; ++decimals) {
        std::snprintf(text, size, "%.*f", decimals, value);
        if (std::strtod(text, nullptr) == value) return;
    }
}

// The file name without its directories.
const char *base_name(const char *path) {
    const char *name = path;
    for (const char *p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') name = p + 1;
    }
    return name;
}

int usage() {
    std::fprintf(stderr,
                 "usage: gtx_to_hoehe [--head FILE] [--output FILE] GTX WEST EAST SOUTH NORTH\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    const char *head_path = nullptr;
    const char *output_path = nullptr;
    int arg = 1;
    while (arg < argc && std::strncmp(argv[arg], "--", 2) == 0) {
        if (std::strcmp(argv[arg], "--head") == 0 && arg + 1 < argc) {
            head_path = argv[arg + 1];
        } else if (std::strcmp(argv[arg], "--output") == 0 && arg + 1 < argc) {
            output_path = argv[arg + 1];
        } else {
            return usage();
        }
        arg += 2;
    }
    if (argc - arg != 5) return usage();
    const char *gtx_path = argv[arg];
    double west, east, south, north;
    if (!parse_degrees(argv[arg + 1], &west) || !parse_degrees(argv[arg + 2], &east) ||
        !parse_degrees(argv[arg + 3], &south) || !parse_degrees(argv[arg + 4], &north)) {
        return usage();
    }
    if (!(east > west) || !(north > south) || west < 0.0 || south < 0.0) {
        // hoehe.ini ranges are non-negative and increasing.
        std::fprintf(stderr, "gtx_to_hoehe: the window must satisfy 0 <= WEST < EAST and 0 <= SOUTH < NORTH\n");
        return 2;
    }

    std::FILE *gtx = std::fopen(gtx_path, "rb");
    if (gtx == nullptr) {
        std::fprintf(stderr, "gtx_to_hoehe: cannot open %s\n", gtx_path);
        return 1;
    }
    GtxHeader h;
    if (!read_header(gtx, &h)) {
        std::fprintf(stderr, "gtx_to_hoehe: %s has no valid GTX header\n", gtx_path);
        return 1;
    }

    // GTX longitudes may start anywhere; a grid that spans the globe wraps.
    const bool global = std::fabs(h.columns * h.lon_spacing - 360.0) < 1e-6 * h.lon_spacing;
    long c0, c1, r0, r1;
    double west_from_origin = west;
    if (global) {
        while (west_from_origin < h.west) west_from_origin += 360.0;
        while (west_from_origin >= h.west + 360.0) west_from_origin -= 360.0;
    }
    if (!node_index(west_from_origin, h.west, h.lon_spacing, &c0) ||
        !node_index(west_from_origin + (east - west), h.west, h.lon_spacing, &c1) ||
        !node_index(south, h.south, h.lat_spacing, &r0) ||
        !node_index(north, h.south, h.lat_spacing, &r1)) {
        std::fprintf(stderr, "gtx_to_hoehe: the window's bounds are not nodes of the grid "
                             "(origin %.10g E %.10g N, spacing %.10g x %.10g degrees)\n",
                     h.west, h.south, h.lon_spacing, h.lat_spacing);
        return 1;
    }
    const long columns = c1 - c0 + 1;
    if (r0 < 0 || r1 >= h.rows || c0 < 0 || (!global && c1 >= h.columns) ||
        (global && columns > h.columns)) {
        std::fprintf(stderr, "gtx_to_hoehe: the window leaves the grid\n");
        return 1;
    }
    // The reader of hoehe.ini counts the columns from the range line.
    const long reader_columns =
        static_cast<long>((east - west) / h.lon_spacing + 1.000005);
    if (reader_columns != columns) {
        std::fprintf(stderr, "gtx_to_hoehe: the range line would give %ld columns, not %ld\n",
                     reader_columns, columns);
        return 1;
    }

    std::FILE *out = stdout;
    if (output_path != nullptr) {
        out = std::fopen(output_path, "w");
        if (out == nullptr) {
            std::fprintf(stderr, "gtx_to_hoehe: cannot write %s\n", output_path);
            return 1;
        }
    }
    if (head_path != nullptr) {
        std::FILE *head = std::fopen(head_path, "r");
        if (head == nullptr) {
            std::fprintf(stderr, "gtx_to_hoehe: cannot open %s\n", head_path);
            return 1;
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, head)) > 0) std::fwrite(buffer, 1, n, out);
        std::fclose(head);
    }

    char w[32], e[32], s[32], n[32], dlon[32], dlat[32];
    format_angle(west, w, sizeof w);
    format_angle(east, e, sizeof e);
    format_angle(south, s, sizeof s);
    format_angle(north, n, sizeof n);
    format_angle(h.lon_spacing, dlon, sizeof dlon);
    format_angle(h.lat_spacing, dlat, sizeof dlat);
    std::fprintf(out, "# Grid range: lower bound, upper bound, spacing (degrees, GRS80)\n");
    std::fprintf(out, "%s %s %s Laenge\n", w, e, dlon);
    std::fprintf(out, "%s %s %s Breite\n", s, n, dlat);
    std::fprintf(out, "# %ld x %ld absolute height anomalies in metres from %s,\n"
                      "# rows from %s N northward, each from %s E eastward, 7 to a line\n",
                 r1 - r0 + 1, columns, base_name(gtx_path), s, w);

    std::vector<unsigned char> row(static_cast<size_t>(h.columns) * 4);
    long m = 0;
    for (long r = r0; r <= r1; ++r) {
        if (std::fseek(gtx, kGtxHeaderSize + static_cast<long>(r) * h.columns * 4, SEEK_SET) != 0 ||
            std::fread(row.data(), 1, row.size(), gtx) != row.size()) {
            std::fprintf(stderr, "gtx_to_hoehe: %s ends early\n", gtx_path);
            return 1;
        }
        for (long c = 0; c < columns; ++c) {
            const long column = (c0 + c) % h.columns;
            const float value = big_endian_float(&row[static_cast<size_t>(column) * 4]);
            if (value == kGtxNoData || std::isnan(value)) {
                std::fprintf(out, "%.1f", kHoeheNoData);
            } else {
                std::fprintf(out, "%.4f", static_cast<double>(value));
            }
            ++m;
            std::fputc(m % kValuesPerLine == 0 ? '\n' : ' ', out);
        }
    }
    if (m % kValuesPerLine != 0) std::fputc('\n', out);
    std::fclose(gtx);
    if (out != stdout && std::fclose(out) != 0) {
        std::fprintf(stderr, "gtx_to_hoehe: cannot write %s\n", output_path);
        return 1;
    }
    return 0;
}
