#include "config/system_definition.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/line_reader.h"
#include "config/text_file.h"
#include "core/angle_units.h"
#include "lagetrans.h"

namespace {

// Room for a quoted name as read, before it is cut to its field.
constexpr int kQuotedNameCapacity = 300;

// A directory and a base name (each at most 99 characters), the separator
// and the extension.
constexpr int kPathSize = 2 * 100 + 8;

// How a line from line 5 on is read and checked.
enum NumberKind {
    kLatitude,   // number line, degrees in [-90, 90], stored in radians
    kLongitude,  // number line, degrees >= 0; second word is the zone number
    kPlain,      // number line, no check
    kPositive,   // number line, > 0 (semi-axes, metres)
    kDatum       // two numbers: the first for the source, the second for the target
};

struct NumberLine {
    NumberKind kind;
    lagetrans_record_slot slot;  // receives the value
    int source_result;           // result on failure in mode 0 (every line)
    int target_result;           // result on failure in mode 1 (datum lines only)
};

// Lines 5 to 40 of a definition file, in file order. The record keeps
// Y before X where the file gives X first.
constexpr NumberLine kNumberLines[] = {
    {kLatitude, LAGETRANS_ORIGIN_LAT, 13, 0},        // 5  latitude of the origin
    {kLongitude, LAGETRANS_ORIGIN_LON, 14, 0},       // 6  longitude of the origin, zone number
    {kPlain, LAGETRANS_ADD_CONST_Y, 15, 0},          // 7  additive constant in Y
    {kPlain, LAGETRANS_ADD_CONST_X, 16, 0},          // 8  additive constant in X
    {kPlain, LAGETRANS_DECADAL_COMPLEMENT, 17, 0},   // 9  decadal complement
    {kPlain, LAGETRANS_MERIDIAN_SCALE, 18, 0},       // 10 scale of the central meridian
    {kPlain, LAGETRANS_SHIFT1_Y, 19, 0},             // 11 shift in Y
    {kPlain, LAGETRANS_SHIFT1_X, 20, 0},             // 12 shift in X
    {kPlain, LAGETRANS_ROTATION, 21, 0},             // 13 rotation of the plane system
    {kPlain, LAGETRANS_SHIFT2_Y, 22, 0},             // 14 second shift in Y
    {kPlain, LAGETRANS_SHIFT2_X, 23, 0},             // 15 second shift in X
    {kPlain, LAGETRANS_ORIGIN_Y, 24, 0},             // 16 origin coordinate in Y
    {kPlain, LAGETRANS_ORIGIN_X, 25, 0},             // 17 origin coordinate in X
    {kPlain, LAGETRANS_PLANE_SCALE, 26, 0},          // 18 scale of the plane system
    {kPositive, LAGETRANS_SEMI_MAJOR, 27, 0},        // 19 semi-major axis
    {kPositive, LAGETRANS_SEMI_MINOR, 28, 0},        // 20 semi-minor axis
    {kDatum, LAGETRANS_DATUM_TX, 29, 70},            // 21 translation in X
    {kDatum, LAGETRANS_DATUM_TY, 30, 71},            // 22 translation in Y
    {kDatum, LAGETRANS_DATUM_TZ, 31, 72},            // 23 translation in Z
    {kDatum, LAGETRANS_DATUM_RX, 32, 73},            // 24 rotation about X
    {kDatum, LAGETRANS_DATUM_RY, 33, 74},            // 25 rotation about Y
    {kDatum, LAGETRANS_DATUM_RZ, 34, 75},            // 26 rotation about Z
    {kDatum, LAGETRANS_DATUM_SCALE, 35, 76},         // 27 datum scale
    {kDatum, LAGETRANS_DATUM_REF_X, 36, 77},         // 28 reduction point in X
    {kDatum, LAGETRANS_DATUM_REF_Y, 37, 78},         // 29 reduction point in Y
    {kDatum, LAGETRANS_DATUM_REF_Z, 38, 79},         // 30 reduction point in Z
    {kDatum, LAGETRANS_INTER_TX, 39, 80},            // 31 translation in X to the intermediate system
    {kDatum, LAGETRANS_INTER_TY, 40, 81},            // 32 translation in Y to the intermediate system
    {kDatum, LAGETRANS_INTER_TZ, 41, 82},            // 33 translation in Z to the intermediate system
    {kDatum, LAGETRANS_INTER_RX, 42, 83},            // 34 rotation about X to the intermediate system
    {kDatum, LAGETRANS_INTER_RY, 43, 84},            // 35 rotation about Y to the intermediate system
    {kDatum, LAGETRANS_INTER_RZ, 44, 85},            // 36 rotation about Z to the intermediate system
    {kDatum, LAGETRANS_INTER_SCALE, 45, 86},         // 37 scale to the intermediate system
    {kDatum, LAGETRANS_INTER_REF_X, 46, 87},         // 38 reduction point in X to the intermediate system
    {kDatum, LAGETRANS_INTER_REF_Y, 47, 88},         // 39 reduction point in Y to the intermediate system
    {kDatum, LAGETRANS_INTER_REF_Z, 48, 89},         // 40 reduction point in Z to the intermediate system
};

// Next significant line of the file; false at the end of the file or on a
// failed read.
bool next_line(std::FILE *file, char *line, std::int32_t config_key) {
    int kind;
    while ((kind = read_config_line(file, line, config_key)) == kCommentLine) {
    }
    return kind != kEndOfFile;
}

// Copies at most length characters of text into field, fills the rest of
// its length characters with 0 (as strncpy does) and terminates it.
void store_cut(const char *text, char *field, int length) {
    int n = 0;
    for (; n < length && text[n] != '\0'; ++n) field[n] = text[n];
    for (int k = n; k < length; ++k) field[k] = '\0';
    field[length] = '\0';
}

// The four kinds of coordinates, recognised by their fixed-length prefixes.
bool is_projection_keyword(const char *type) {
    return std::strncmp(type, "Soldner", 7) == 0 || std::strncmp(type, "Gauss-Krueger", 13) == 0 ||
           std::strncmp(type, "Geozentrisch", 12) == 0 || std::strncmp(type, "Geographisch", 12) == 0;
}

// Reads lines 1 to 40 from an open file. Names and the zone number are
// stored as their lines are read; the numbers go to working_record.
std::int32_t read_lines(std::FILE *file, std::int32_t config_key, bool target_role,
                        std::int32_t lagestatus, char *system_name, char *projection_type,
                        char *ellipsoid_name, double *working_record, std::int32_t *zone_number) {
    char line[kLineBufferSize];
    // A trailing word may fill the whole line.
    char word[kLineBufferSize];

    // Line 1: the Lagestatus that the file declares.
    if (!next_line(file, line, config_key)) return 100;
    int declared_lagestatus = 0;
    if (std::sscanf(line, "%d %s", &declared_lagestatus, word) < 1) return 8;
    if (declared_lagestatus != lagestatus) return 9;

    // Lines 2 to 4: the three names in double quotes.
    char quoted[kQuotedNameCapacity];
    if (!next_line(file, line, config_key)) return 100;
    if (extract_quoted(line, quoted, kQuotedNameCapacity) == 0) return 10;
    store_cut(quoted, system_name, kSystemNameSize - 1);

    if (!next_line(file, line, config_key)) return 100;
    if (extract_quoted(line, quoted, kQuotedNameCapacity) == 0) return 11;
    store_cut(quoted, ellipsoid_name, kEllipsoidNameSize - 1);

    if (!next_line(file, line, config_key)) return 100;
    if (extract_quoted(line, quoted, kQuotedNameCapacity) == 0) return 12;
    // Stored before the test, so that a caller sees what the file said.
    store_cut(quoted, projection_type, kProjectionTypeSize - 1);
    if (!is_projection_keyword(projection_type)) return 12;

    // Lines 5 to 40: numbers. Every check is written so that NaN fails it.
    for (const NumberLine &entry : kNumberLines) {
        const bool target_value = target_role && entry.kind == kDatum;
        const std::int32_t failure = target_value ? entry.target_result : entry.source_result;
        if (!next_line(file, line, config_key)) return 100;

        // The target role skips the first number with "%*f": a suppressed
        // conversion stores nothing, so it matches exactly as "%*lf" does.
        double value = 0.0;
        const int items = target_value ? std::sscanf(line, "%*f %lf %s", &value, word)
                                       : std::sscanf(line, "%lf %s", &value, word);
        if (items < 1) return failure;

        switch (entry.kind) {
        case kLatitude:
            if (!(value >= -90.0 && value <= 90.0)) return failure;
            value = value * kRadiansPerDegree;
            break;
        case kLongitude:
            if (!(value >= 0.0)) return failure;
            // Without a second word the zone number stays 0: no zone prefix.
            if (items == 2) *zone_number = std::atoi(word);
            break;
        case kPositive:
            if (!(value > 0.0)) return failure;
            break;
        case kPlain:
        case kDatum:
            break;
        }
        working_record[entry.slot] = value;
    }
    return 0;
}

}  // namespace

std::int32_t read_system_definition(int mode, const char *directory, const char *base_name,
                                    std::int32_t scrambled_flag, std::int32_t lagestatus,
                                    char *system_name, char *projection_type,
                                    char *ellipsoid_name, double *record,
                                    std::int32_t *zone_number) {
    system_name[kSystemNameSize - 1] = '\0';
    projection_type[kProjectionTypeSize - 1] = '\0';
    ellipsoid_name[kEllipsoidNameSize - 1] = '\0';
    *zone_number = 0;

    const bool scrambled = (scrambled_flag == 1);
    const char *extension = scrambled ? "tr0" : "tra";
    char path[kPathSize];
    int path_length;
    if (std::strcmp(directory, ".") == 0) {
        path_length = std::snprintf(path, sizeof path, "%s.%s", base_name, extension);
    } else {
        path_length = std::snprintf(path, sizeof path, "%s%c%s.%s", directory, kPathSeparator,
                                    base_name, extension);
    }
    // A path that does not fit would name another file.
    if (path_length < 0 || path_length >= kPathSize) return 7;

    std::FILE *file = open_text_file(path);
    if (file == nullptr) return 7;

    std::int32_t config_key = 0;
    if (scrambled && !read_config_key(file, &config_key)) {
        close_text_file(file);
        return 100;
    }

    double working_record[kDefinitionRecordSize] = {};
    const std::int32_t result =
        read_lines(file, config_key, mode == 1, lagestatus, system_name, projection_type,
                   ellipsoid_name, working_record, zone_number);
    close_text_file(file);
    if (result != 0) return result;

    std::memcpy(record, working_record, sizeof working_record);
    return 0;
}
