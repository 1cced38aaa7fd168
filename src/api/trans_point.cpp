#include "api/trans_point.h"

#include <cstring>

#include "config/catalogue.h"
#include "config/system_definition.h"
#include "core/height_flags.h"
#include "core/transformation.h"

namespace {

// A Lagestatus that the catalogue does not list.
constexpr std::int32_t kLagestatusNotFound = 93;

// Index of the first catalogue entry with this Lagestatus, or -1.
int find_entry(std::int32_t count, const std::int32_t *lagestatus, std::int32_t wanted) {
    for (int i = 0; i < count; ++i) {
        if (lagestatus[i] == wanted) return i;
    }
    return -1;
}

}  // namespace

std::int32_t trans_point(double x, double y, double z, std::int32_t source_lagestatus,
                         std::int32_t target_lagestatus, const char *directory, char height_mode,
                         double *out, char *source_name, std::int32_t *entry_codes,
                         char *source_type, char *source_ellipsoid, char *target_name,
                         char *target_type, char *target_ellipsoid) {
    entry_codes[0] = -1;
    entry_codes[1] = -1;

    // The catalogue, read straight into 8-bit names: the same result as
    // translD_dll followed by narrow copies of its names.
    std::int32_t scrambled_flag = 0;
    std::int32_t count = 0;
    std::int32_t lagestatus[kMaxCatalogueEntries];
    std::int32_t codes[kMaxCatalogueEntries];
    char names[kMaxCatalogueEntries][kFileNameSize];
    bool header_stored = false;
    std::int32_t result = read_catalogue(directory, &scrambled_flag, &count, lagestatus, codes,
                                         names, &header_stored);
    if (result != 0) return result;

    // Both reads write the zone number in turn, so the target's remains.
    std::int32_t zone_number = 0;
    double source_record[kDefinitionRecordSize];
    double target_record[kDefinitionRecordSize];

    // The source is found and read in full before the target is looked up.
    const int source_entry = find_entry(count, lagestatus, source_lagestatus);
    if (source_entry < 0) return kLagestatusNotFound;
    entry_codes[0] = codes[source_entry];
    result = read_system_definition(0, directory, names[source_entry], scrambled_flag,
                                    source_lagestatus, source_name, source_type,
                                    source_ellipsoid, source_record, &zone_number);
    if (result != 0) return result;

    const int target_entry = find_entry(count, lagestatus, target_lagestatus);
    if (target_entry < 0) return kLagestatusNotFound;
    entry_codes[1] = codes[target_entry];
    result = read_system_definition(1, directory, names[target_entry], scrambled_flag,
                                    target_lagestatus, target_name, target_type,
                                    target_ellipsoid, target_record, &zone_number);
    if (result != 0) return result;

    const bool normal_heights = height_mode == 'N' || height_mode == 'n';
    std::int32_t source_height_flag = 0;
    std::int32_t target_height_flag = 0;
    choose_height_flags(normal_heights, source_type, target_type, &source_height_flag,
                        &target_height_flag);

    const double in[3] = {x, y, z};
    result = transform_point(in, source_type, target_type, out, source_ellipsoid, source_record,
                             target_ellipsoid, target_record, zone_number, source_height_flag,
                             target_height_flag, directory);
    return result > 0 ? result : 0;
}
