// System definition files: plain ".tra" and scrambled ".tr0".
#ifndef LAGETRANS_CONFIG_SYSTEM_DEFINITION_H
#define LAGETRANS_CONFIG_SYSTEM_DEFINITION_H

#include <cstdint>

constexpr int kSystemNameSize = 100;      // at most 99 characters
constexpr int kEllipsoidNameSize = 11;    // at most 10 characters
constexpr int kProjectionTypeSize = 14;   // at most 13 characters
constexpr int kDefinitionRecordSize = 36; // slots: lagetrans_record_slot

// Reads base_name's definition file in directory (8-bit texts) for use as
// the source (mode 0) or the target (mode 1) system. The names are filled
// as their lines are read; record (36 doubles) is written only on full
// success; *zone_number is 0 until line 6 has been read.
// Result 0, 7, 8 to 48, 70 to 89, 100.
std::int32_t read_system_definition(int mode, const char *directory, const char *base_name,
                                    std::int32_t scrambled_flag, std::int32_t lagestatus,
                                    char *system_name, char *projection_type,
                                    char *ellipsoid_name, double *record,
                                    std::int32_t *zone_number);

#endif
