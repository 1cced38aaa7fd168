// The catalogue "DEFAULT" and the system definitions of a directory, read
// through the library's exports translD_dll, transla_dll and translz_dll.
#ifndef LAGETRANS_CLI_SYSTEM_CATALOGUE_H
#define LAGETRANS_CLI_SYSTEM_CATALOGUE_H

#include <cstdint>
#include <string>
#include <vector>

#include "lagetrans.h"

struct CatalogueEntry {
    std::int32_t lagestatus;
    std::int32_t entry_code;  // -1 when the catalogue gives none
    std::string file_name;    // base name, Latin-1 bytes as the library reads them
};

struct Catalogue {
    std::int32_t scrambled_flag = 0;  // 1: ".tr0" files
    std::vector<CatalogueEntry> entries;
};

// Reads the catalogue of directory with translD_dll (scrambled flag
// starting at 0). Returns its result; on 0 the catalogue is complete.
std::int32_t read_catalogue(const std::string &directory, Catalogue *catalogue);

// The first entry with this Lagestatus, as the library's driver looks it
// up; nullptr when there is none.
const CatalogueEntry *find_system(const Catalogue &catalogue, std::int32_t lagestatus);

enum class SystemRole { source, target };

// One system definition as transla_dll (source role) or translz_dll
// (target role) returns it. The texts are kept as the library gave them,
// to be handed back to transr_dll unchanged.
struct SystemDefinition {
    lagetrans_char system_name[LAGETRANS_SYSTEM_NAME_SIZE];
    lagetrans_char ellipsoid_name[LAGETRANS_ELLIPSOID_NAME_SIZE];
    lagetrans_char projection_type[LAGETRANS_PROJECTION_TYPE_SIZE];
    std::int32_t zone_number;  // target role only; 0 in the source role
    double record[LAGETRANS_RECORD_SIZE];
};

// Reads entry's definition file in the given role. Returns the library's
// result; names read before a failure are kept, the record is written only
// on 0.
std::int32_t read_definition(const std::string &directory, const CatalogueEntry &entry,
                             std::int32_t scrambled_flag, SystemRole role,
                             SystemDefinition *definition);

#endif
