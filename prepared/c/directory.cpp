// lagetrans/prepared.h: directories of reference systems.
#include <optional>

#include "handle_table.h"
#include "interface_errors.h"
#include "lagetrans/prepared.h"
#include "system_fields.h"
#include "text_encoding.h"
#include "text_output.h"

using namespace lagetrans::c_interface;
using lagetrans::Directory;

namespace {

// Loads the directory of an 8-bit directory text into a new handle.
std::int32_t open_directory(const std::string &path, lagetrans_directory **directory,
                            lagetrans_error **error) {
    // Cleared before any check, so a caller who reuses the variable does not find the error of an
    // earlier call in it.
    if (error != nullptr) *error = nullptr;
    if (directory == nullptr) return reported(error, [] { return LAGETRANS_ERROR_INVALID_ARGUMENT; });
    // The limit counts bytes: 99 pass, 100 are refused. For the UTF-16 entry point the count is
    // taken after its units have become bytes.
    if (path.size() > 99 || path.find('\0') != std::string::npos) {
        // Refused before the C++ interface refuses it, for a German text.
        ErrorRecord record;
        record.code = LAGETRANS_ERROR_INVALID_ARGUMENT;
        record.text = "Die Verzeichnisangabe ist länger als 99 Byte oder enthält ein NUL-Byte: "
                      "die Bibliothek würde ein anderes Verzeichnis lesen";
        return report(error, std::move(record));
    }
    return reported(error, [&] {
        // The directory is loaded first and the handle written last, so if loading throws,
        // *directory keeps the value the caller had in it. The table shares ownership of the
        // object; the caller holds only a handle to pass to lagetrans_directory_close.
        auto loaded = std::make_shared<const Directory>(path);
        *directory = handle_pointer<lagetrans_directory>(
            handle_table().add(HandleKind::directory, std::move(loaded)));
        return 0;
    });
}

// Runs use(directory) on the directory behind a handle.
template <typename Use>
std::int32_t with_directory(const lagetrans_directory *directory, const Use &use) noexcept {
    return guarded([&] {
        // Left unset because find_object fills it; it is read only when no object came back.
        std::int32_t status;
        const auto loaded = find_object<Directory>(directory, HandleKind::directory, &status);
        if (!loaded) return status;
        // The lambda declares no return type, so both returns must agree: use has to return
        // std::int32_t, as status does.
        return use(*loaded);
    });
}

// Runs use(system) on catalogue entry index.
template <typename Use>
std::int32_t with_entry(const lagetrans_directory *directory, std::int32_t index,
                        const Use &use) noexcept {
    return with_directory(directory, [&](const Directory &loaded) {
        // The negative test comes before the cast, which would turn -1 into a huge unsigned
        // number. With three systems, 0 to 2 pass and 3 gives LAGETRANS_ERROR_INDEX; an empty
        // directory refuses every index.
        if (index < 0 || static_cast<std::size_t>(index) >= loaded.systems().size()) {
            return LAGETRANS_ERROR_INDEX;
        }
        return use(loaded.systems()[static_cast<std::size_t>(index)]);
    });
}

// Unit is deduced from the text pointer, so the char and the UTF-16 export share this one body and
// differ only in the write_system_text call it selects.
template <typename Unit>
std::int32_t entry_text(const lagetrans_directory *directory, std::int32_t index,
                        std::int32_t field, Unit *text, std::int32_t size,
                        std::int32_t *needed) noexcept {
    return with_entry(directory, index, [&](const lagetrans::System &system) {
        return write_system_text(system, field, text, size, needed);
    });
}

template <typename Unit>
std::int32_t crs_text(const lagetrans_directory *directory, std::int32_t lagestatus,
                      std::int32_t *found, Unit *text, std::int32_t size,
                      std::int32_t *needed) noexcept {
    return with_directory(directory, [&](const Directory &loaded) {
        // A lagestatus without a CRS is not an error here: found becomes 0, an empty string goes
        // to write_text, and the status is the one write_text returns.
        const std::optional<std::string> crs = loaded.crs(lagestatus);
        // Set before the text is written, so the caller can rely on it even if write_text then
        // reports a failure. A null found is allowed.
        if (found != nullptr) *found = crs ? 1 : 0;
        const std::string value = crs ? lagetrans::encoding::text_to_utf8(*crs) : std::string();
        return write_text(value, text, size, needed);
    });
}

}  // namespace

extern "C" {

int32_t lagetrans_directory_open(const char *path, lagetrans_directory **directory,
                                 lagetrans_error **error) {
    // Tested here because open_directory takes a std::string, which must not be built from a null
    // pointer.
    if (path == nullptr) return reported(error, [] { return LAGETRANS_ERROR_INVALID_ARGUMENT; });
    // The conversion of path to std::string allocates, so it happens inside the lambda, where
    // guarded encloses it.
    return guarded([&] { return open_directory(path, directory, error); });
}

int32_t lagetrans_directory_open_utf16(const lagetrans_char *path,
                                       lagetrans_directory **directory,
                                       lagetrans_error **error) {
    if (path == nullptr) return reported(error, [] { return LAGETRANS_ERROR_INVALID_ARGUMENT; });
    // The low 8 bits of each unit, as the exports read a directory text;
    // a unit beyond them would name another directory.
    return guarded([&] {
        // For example, the unit 0x00FC fits into one byte, while 0x20AC does not and leads to the
        // refusal below.
        const std::optional<std::string> bytes = lagetrans::encoding::units_to_bytes(path);
        if (!bytes) return reported(error, [] { return LAGETRANS_ERROR_INVALID_ARGUMENT; });
        return open_directory(*bytes, directory, error);
    });
}

int32_t lagetrans_directory_close(lagetrans_directory *directory) {
    // The kind must be the one open_directory used when adding the object.
    return guarded(
        [&] { return handle_table().remove(handle_number(directory), HandleKind::directory); });
}

int32_t lagetrans_directory_system_count(const lagetrans_directory *directory, int32_t *count) {
    return with_directory(directory, [&](const Directory &loaded) {
        // Checked after the handle lookup, so a bad handle is reported ahead of a null count.
        if (count == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        *count = static_cast<std::int32_t>(loaded.systems().size());
        return 0;
    });
}

int32_t lagetrans_directory_system(const lagetrans_directory *directory, int32_t index,
                                   int32_t *lagestatus, int32_t *entry_code, int32_t *code,
                                   int32_t *zone_number, int32_t *kind) {
    return with_entry(directory, index, [&](const lagetrans::System &system) {
        // Reached only with a valid handle and index; otherwise none of the five outputs is
        // touched.
        system_numbers(system, lagestatus, entry_code, code, zone_number, kind);
        return 0;
    });
}

int32_t lagetrans_directory_system_text(const lagetrans_directory *directory, int32_t index,
                                        int32_t field, char *text, int32_t size,
                                        int32_t *needed) {
    return entry_text(directory, index, field, text, size, needed);
}

int32_t lagetrans_directory_system_text_utf16(const lagetrans_directory *directory,
                                              int32_t index, int32_t field,
                                              lagetrans_char *text, int32_t size,
                                              int32_t *needed) {
    return entry_text(directory, index, field, text, size, needed);
}

int32_t lagetrans_directory_crs(const lagetrans_directory *directory, int32_t lagestatus,
                                int32_t *found, char *text, int32_t size, int32_t *needed) {
    return crs_text(directory, lagestatus, found, text, size, needed);
}

int32_t lagetrans_directory_crs_utf16(const lagetrans_directory *directory, int32_t lagestatus,
                                      int32_t *found, lagetrans_char *text, int32_t size,
                                      int32_t *needed) {
    return crs_text(directory, lagestatus, found, text, size, needed);
}

}  // extern "C"
