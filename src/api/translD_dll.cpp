/*
 * Lets read_catalogue fill the caller's numbers directly and routes only the texts through 8-bit
 * buffers. Names leave as one flat array of 100 units per entry, so entry 2 starts at unit 200.
 */
#include "api/text_copy.h"
#include "config/catalogue.h"
#include "lagetrans.h"

extern "C" int32_t translD_dll(const lagetrans_char *directory, int32_t *scrambled_flag,
                               int32_t *count, int32_t *lagestatus, int32_t *entry_codes,
                               lagetrans_char *file_names) {
    char narrow_directory[kFileNameSize];
    narrow_copy(directory, narrow_directory, kFileNameSize);

    char names[kMaxCatalogueEntries][kFileNameSize];
    bool header_stored = false;
    const std::int32_t result = read_catalogue(narrow_directory, scrambled_flag, count,
                                               lagestatus, entry_codes, names, &header_stored);
    // Without a header, names is unset and *count is still the caller's.
    if (!header_stored) return result;
    for (int i = 0; i < *count; ++i) {
        wide_copy(names[i], file_names + kFileNameSize * i, kFileNameSize);
    }
    return result;
}
