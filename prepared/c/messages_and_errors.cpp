// lagetrans/prepared.h: message texts, error handles and the version.
#include "handle_table.h"
#include "interface_errors.h"
#include "lagetrans/prepared.h"
#include "lagetrans/prepared.hpp"
#include "text_encoding.h"
#include "text_output.h"

using namespace lagetrans::c_interface;

namespace {

// The record of an error handle, or null with *status set.
std::shared_ptr<const ErrorRecord> error_record(const lagetrans_error *error,
                                                std::int32_t *status) {
    // Error handles are added in report as ErrorRecord under HandleKind::error; type and kind must
    // stay paired here, because find_object casts without a check of its own.
    return find_object<ErrorRecord>(error, HandleKind::error, status);
}

// Writes a text of an error handle, chosen by field, as UTF-8 or UTF-16.
template <typename Unit, typename Field>
std::int32_t error_text(const lagetrans_error *error, const Field &field, Unit *text,
                        std::int32_t size, std::int32_t *needed) noexcept {
    // Unit picks the write_text overload: char writes the stored UTF-8, lagetrans_char converts to
    // UTF-16. The conversion allocates and may throw, hence the guard.
    return guarded([&] {
        std::int32_t status;
        const auto record = error_record(error, &status);
        if (!record) return status;
        // field returns a reference into the record, which stays valid because record holds a
        // share of the object until the text is written, even if another thread frees the handle
        // meanwhile.
        return write_text(field(*record), text, size, needed);
    });
}

// Stores a number of an error handle, chosen by field, into *value.
std::int32_t error_number(const lagetrans_error *error, std::int32_t ErrorRecord::*field,
                          std::int32_t *value) noexcept {
    return guarded([&] {
        std::int32_t status;
        const auto record = error_record(error, &status);
        if (!record) return status;
        // Tested after the handle, so a null handle together with a null value is reported as
        // LAGETRANS_ERROR_NULL_HANDLE.
        if (value == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        *value = (*record).*field;
        return 0;
    });
}

// Both selectors return references, so the strings are not copied on their way to write_text.
const std::string &text_field(const ErrorRecord &record) { return record.text; }
const std::string &file_field(const ErrorRecord &record) { return record.file; }

}  // namespace

extern "C" {

int32_t lagetrans_prepared_version(void) { return LAGETRANS_PREPARED_C_VERSION; }

int32_t lagetrans_message(int32_t code, const char *file, char *text, int32_t size,
                          int32_t *needed) {
    return guarded([&] {
        // A std::string must not be built from a null pointer, so null stands for no file name.
        // The construction may throw and therefore sits inside the guard.
        const std::string name = file == nullptr ? std::string() : file;
        return write_text(message_text(code, name), text, size, needed);
    });
}

int32_t lagetrans_message_utf16(int32_t code, const lagetrans_char *file, lagetrans_char *text,
                                int32_t size, int32_t *needed) {
    return guarded([&] {
        // No null test is needed for file, as utf8_of turns null into an empty string.
        return write_text(message_text(code, utf8_of(file)), text, size, needed);
    });
}

int32_t lagetrans_classify_code(int32_t code, int32_t *code_class, int32_t *grid_fallback) {
    // The two outputs are independent, and either may be null. The switch has no default, so each
    // CodeClass value needs its own case for *code_class to be written.
    if (code_class != nullptr) {
        switch (lagetrans::classify_code(code)) {
        case lagetrans::CodeClass::success:
            *code_class = LAGETRANS_CODE_SUCCESS;
            break;
        case lagetrans::CodeClass::failed:
            *code_class = LAGETRANS_CODE_FAILED;
            break;
        case lagetrans::CodeClass::height_model_failure:
            *code_class = LAGETRANS_CODE_HEIGHT_MODEL_FAILURE;
            break;
        }
    }
    if (grid_fallback != nullptr) *grid_fallback = lagetrans::is_grid_fallback(code) ? 1 : 0;
    return 0;
}

int32_t lagetrans_error_code(const lagetrans_error *error, int32_t *code) {
    return error_number(error, &ErrorRecord::code, code);
}

int32_t lagetrans_error_lagestatus(const lagetrans_error *error, int32_t *lagestatus) {
    return error_number(error, &ErrorRecord::lagestatus, lagestatus);
}

int32_t lagetrans_error_text(const lagetrans_error *error, char *text, int32_t size,
                             int32_t *needed) {
    return error_text(error, text_field, text, size, needed);
}

int32_t lagetrans_error_text_utf16(const lagetrans_error *error, lagetrans_char *text,
                                   int32_t size, int32_t *needed) {
    return error_text(error, text_field, text, size, needed);
}

int32_t lagetrans_error_file(const lagetrans_error *error, char *text, int32_t size,
                             int32_t *needed) {
    // A record that names no file yields an empty text: *needed becomes 1, a buffer of size 1
    // succeeds, and size 0 returns LAGETRANS_ERROR_TEXT_TRUNCATED.
    return error_text(error, file_field, text, size, needed);
}

int32_t lagetrans_error_file_utf16(const lagetrans_error *error, lagetrans_char *text,
                                   int32_t size, int32_t *needed) {
    return error_text(error, file_field, text, size, needed);
}

int32_t lagetrans_error_free(lagetrans_error *error) {
    // Null is accepted because reported leaves *error null on success, so a caller can free
    // without looking at the outcome first.
    if (error == nullptr) return 0;
    // Numbers are not issued twice, so freeing the same handle again finds no entry and returns
    // LAGETRANS_ERROR_INVALID_HANDLE instead of hitting a newer object.
    return guarded([&] { return handle_table().remove(handle_number(error), HandleKind::error); });
}

}  // extern "C"
