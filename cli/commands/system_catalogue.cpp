/*
 * Fetches the catalogue and single definitions through the library's exports and hands them on in
 * the tool's own types. read_catalogue supplies the entries and the scrambled flag; find_system
 * picks an entry, and read_definition takes that entry with the directory and the flag to read its
 * file. Names are converted to the library's character units before a call, and the library's
 * result codes are returned unchanged.
 */
#include "commands/system_catalogue.h"

#include <cstring>

#include "text_encoding.h"

std::int32_t read_catalogue(const std::string &directory, Catalogue *catalogue) {
    const std::vector<lagetrans_char> wide_directory =
        lagetrans::encoding::bytes_to_units(directory);
    std::int32_t scrambled_flag = 0;
    std::int32_t count = 0;
    std::int32_t lagestatus[LAGETRANS_MAX_SYSTEMS] = {};
    std::int32_t entry_codes[LAGETRANS_MAX_SYSTEMS] = {};
    // One flat block of equal slots: name i starts at LAGETRANS_FILE_NAME_SIZE times i.
    std::vector<lagetrans_char> file_names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE, 0);
    const std::int32_t result = translD_dll(wide_directory.data(), &scrambled_flag, &count,
                                            lagestatus, entry_codes, file_names.data());
    catalogue->scrambled_flag = scrambled_flag;
    catalogue->entries.clear();
    // On failure the flag is still set, but the entries are empty, so nothing from an earlier read
    // remains.
    if (result != 0) return result;
    for (std::int32_t i = 0; i < count && i < LAGETRANS_MAX_SYSTEMS; ++i) {
        const lagetrans_char *name = file_names.data() + LAGETRANS_FILE_NAME_SIZE * i;
        catalogue->entries.push_back(
            {lagestatus[i], entry_codes[i], lagetrans::encoding::units_to_bytes(name)});
    }
    return 0;
}

const CatalogueEntry *find_system(const Catalogue &catalogue, std::int32_t lagestatus) {
    for (const CatalogueEntry &entry : catalogue.entries) {
        // Points into the catalogue's vector, so reading the catalogue again invalidates it.
        if (entry.lagestatus == lagestatus) return &entry;
    }
    return nullptr;
}

std::int32_t read_definition(const std::string &directory, const CatalogueEntry &entry,
                             std::int32_t scrambled_flag, SystemRole role,
                             SystemDefinition *definition) {
    // Clearing first makes the zone number 0 in the source role, whose call is not given that
    // field.
    std::memset(definition, 0, sizeof *definition);
    const std::vector<lagetrans_char> wide_directory =
        lagetrans::encoding::bytes_to_units(directory);
    const std::vector<lagetrans_char> file_name =
        lagetrans::encoding::bytes_to_units(entry.file_name);
    if (role == SystemRole::source) {
        return transla_dll(wide_directory.data(), file_name.data(), scrambled_flag,
                           entry.lagestatus, definition->system_name, definition->ellipsoid_name,
                           definition->projection_type, definition->record);
    }
    return translz_dll(wide_directory.data(), file_name.data(), scrambled_flag, entry.lagestatus,
                       definition->system_name, definition->ellipsoid_name,
                       definition->projection_type, &definition->zone_number, definition->record);
}
