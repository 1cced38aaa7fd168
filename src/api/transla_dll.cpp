#include "api/text_copy.h"
#include "config/catalogue.h"
#include "config/system_definition.h"
#include "lagetrans.h"

namespace {

// Reads a definition file in the given role through 8-bit working copies of
// the caller's texts. Names that the reader did not reach come back empty.
std::int32_t read_definition_wide(int mode, const lagetrans_char *directory,
                                  const lagetrans_char *file_name, std::int32_t scrambled_flag,
                                  std::int32_t lagestatus, lagetrans_char *system_name,
                                  lagetrans_char *ellipsoid_name, lagetrans_char *projection_type,
                                  std::int32_t *zone_number, double *record) {
    char narrow_directory[kFileNameSize];
    char narrow_file_name[kFileNameSize];
    narrow_copy(directory, narrow_directory, kFileNameSize);
    narrow_copy(file_name, narrow_file_name, kFileNameSize);

    char narrow_system_name[kSystemNameSize] = "";
    char narrow_projection_type[kProjectionTypeSize] = "";
    char narrow_ellipsoid_name[kEllipsoidNameSize] = "";
    const std::int32_t result = read_system_definition(
        mode, narrow_directory, narrow_file_name, scrambled_flag, lagestatus, narrow_system_name,
        narrow_projection_type, narrow_ellipsoid_name, record, zone_number);

    wide_copy(narrow_system_name, system_name, kSystemNameSize);
    wide_copy(narrow_projection_type, projection_type, kProjectionTypeSize);
    wide_copy(narrow_ellipsoid_name, ellipsoid_name, kEllipsoidNameSize);
    return result;
}

}  // namespace

// Source role: the first number of every datum line.
extern "C" int32_t transla_dll(const lagetrans_char *directory, const lagetrans_char *file_name,
                               int32_t scrambled_flag, int32_t lagestatus,
                               lagetrans_char *system_name, lagetrans_char *ellipsoid_name,
                               lagetrans_char *projection_type, double *record) {
    // The zone number matters only for a target system.
    std::int32_t zone_number = 0;
    return read_definition_wide(0, directory, file_name, scrambled_flag, lagestatus, system_name,
                                ellipsoid_name, projection_type, &zone_number, record);
}

// Target role: the second number of every datum line, and the zone number.
extern "C" int32_t translz_dll(const lagetrans_char *directory, const lagetrans_char *file_name,
                               int32_t scrambled_flag, int32_t lagestatus,
                               lagetrans_char *system_name, lagetrans_char *ellipsoid_name,
                               lagetrans_char *projection_type, int32_t *zone_number,
                               double *record) {
    std::int32_t read_zone_number = 0;
    const std::int32_t result =
        read_definition_wide(1, directory, file_name, scrambled_flag, lagestatus, system_name,
                             ellipsoid_name, projection_type, &read_zone_number, record);
    *zone_number = read_zone_number;
    return result;
}
