/*
 * Copies the numbers and texts of a System out for C callers. Numbers are stored together into
 * whichever outputs are given, while a text is picked by field value in system_text and then
 * written to the caller's buffer by write_system_text. Compile-time checks tie the library's kinds
 * to the C constants.
 */
#include "system_fields.h"

#include "lagetrans/prepared.h"
#include "text_encoding.h"

namespace lagetrans::c_interface {

void system_numbers(const System &system, std::int32_t *lagestatus, std::int32_t *entry_code,
                    std::int32_t *code, std::int32_t *zone_number, std::int32_t *kind) noexcept {
    if (lagestatus != nullptr) *lagestatus = system.lagestatus;
    if (entry_code != nullptr) *entry_code = system.entry_code;
    if (code != nullptr) *code = system.code;
    if (zone_number != nullptr) *zone_number = system.zone_number;
    // The kind goes out as its bare enumerator value, which is correct only while the assertions
    // below hold; a new SystemKind needs a matching constant and assertion.
    if (kind != nullptr) *kind = static_cast<std::int32_t>(system.kind);
}

// The LAGETRANS_KIND_ values are SystemKind's, in its order.
static_assert(static_cast<int>(SystemKind::soldner) == LAGETRANS_KIND_SOLDNER);
static_assert(static_cast<int>(SystemKind::gauss_krueger) == LAGETRANS_KIND_GAUSS_KRUEGER);
static_assert(static_cast<int>(SystemKind::geographic) == LAGETRANS_KIND_GEOGRAPHIC);
static_assert(static_cast<int>(SystemKind::geocentric) == LAGETRANS_KIND_GEOCENTRIC);
static_assert(static_cast<int>(SystemKind::unknown) == LAGETRANS_KIND_UNKNOWN);

// The name, ellipsoid and type are copied as they stand; only the file name and path are
// converted. For an unknown field *text is left untouched.
bool system_text(const System &system, std::int32_t field, std::string *text) {
    switch (field) {
    case LAGETRANS_SYSTEM_FIELD_NAME:
        *text = system.name;
        return true;
    case LAGETRANS_SYSTEM_FIELD_ELLIPSOID:
        *text = system.ellipsoid;
        return true;
    case LAGETRANS_SYSTEM_FIELD_TYPE:
        *text = system.type;
        return true;
    case LAGETRANS_SYSTEM_FIELD_FILE_NAME:
        // File names and paths are bytes; shown as UTF-8 where they are,
        // else as Latin-1, as the library reads its files.
        *text = encoding::text_to_utf8(system.file_name);
        return true;
    case LAGETRANS_SYSTEM_FIELD_PATH:
        *text = encoding::text_to_utf8(system.path);
        return true;
    default:
        return false;
    }
}

}  // namespace lagetrans::c_interface
