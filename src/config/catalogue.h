// The catalogue file "DEFAULT" of a directory of reference systems.
//
// Header: count of entries, scrambled flag, optional comment. Then two
// significant lines per entry: Lagestatus with optional entry code, and the
// base name of the entry's definition file in double quotes.
#ifndef LAGETRANS_CONFIG_CATALOGUE_H
#define LAGETRANS_CONFIG_CATALOGUE_H

#include <cstdint>

constexpr int kMaxCatalogueEntries = 100;
constexpr int kFileNameSize = 100;  // at most 99 characters and the terminator

// Reads the catalogue of directory (8-bit text, "." for the current
// directory). On results 1, 2 and 100 before the header nothing is written.
// Otherwise scrambled_flag (normalised to 0 or 1) and count (cut to 100) are
// stored, the entries before a failing one are complete, and names[i] holds
// the base name of every entry read; every other slot below count is empty
// text. The Lagestatus and entry code arrays keep what was parsed of a
// failing entry and are untouched beyond it.
// header_stored tells whether the flag and count were stored.
// Result: 0, 1, 2, 100, 600 + i or 700 + i.
std::int32_t read_catalogue(const char *directory, std::int32_t *scrambled_flag,
                            std::int32_t *count, std::int32_t *lagestatus,
                            std::int32_t *entry_codes,
                            char (*names)[kFileNameSize], bool *header_stored);

#endif
