/*
 * Turns codes and exceptions into German texts and error handles. An exception caught at the
 * boundary becomes an ErrorRecord in record_of_current_exception, and report files the record in
 * the handle table, asking message_text for a text where the record has none. Both run while a
 * failure is already being handled and are noexcept, so running out of memory there is reported as
 * a code of its own.
 */
#include "interface_errors.h"

#include <memory>
#include <stdexcept>

#include "handle_table.h"
#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace lagetrans::c_interface {

std::string message_text(std::int32_t code, const std::string &file) {
    switch (code) {
    case LAGETRANS_ERROR_NULL_HANDLE:
        return "Ungültiger Verweis: NULL statt eines Handles";
    case LAGETRANS_ERROR_INVALID_HANDLE:
        return "Ungültiger Verweis: das Handle ist geschlossen, von anderer Art oder wurde nie "
               "ausgegeben";
    case LAGETRANS_ERROR_INVALID_ARGUMENT:
        return "Ungültiges Argument";
    case LAGETRANS_ERROR_OUT_OF_MEMORY:
        return "Nicht genügend Arbeitsspeicher";
    case LAGETRANS_ERROR_LIMIT:
        return "Das Gitter des Höhenmodells ist zu groß, um es im Speicher zu halten (mehr als "
               "100000000 Werte)";
    case LAGETRANS_ERROR_TEXT_TRUNCATED:
        return "Der Text ist für den Puffer zu lang und wurde gekürzt";
    case LAGETRANS_ERROR_INDEX:
        return "Index außerhalb des gültigen Bereichs";
    case LAGETRANS_ERROR_GRID:
        return "Ein Gitter der Datumsverschiebung (NTv2) oder die Liste grids.txt ist nicht "
               "verwendbar";
    case LAGETRANS_ERROR_INTERNAL:
        return "Interner Fehler (zum Beispiel konnte kein Thread gestartet werden)";
    default:
        // A negative code without a case above gives an empty text. Zero and positive codes belong
        // to the library, and only there is file used.
        return code < 0 ? std::string() : message(code, file);
    }
}

std::int32_t report(lagetrans_error **error, ErrorRecord record) noexcept {
    // Without an error output the code is all the caller can receive, so no text is composed and
    // nothing is allocated.
    if (error == nullptr) return record.code;
    try {
        // A text already set, such as the reader's reason for a grid, is kept; a record with just
        // a code gets its text here.
        if (record.text.empty()) record.text = message_text(record.code, record.file);
        const std::int32_t code = record.code;
        auto object = std::make_shared<ErrorRecord>(std::move(record));
        *error = handle_pointer<lagetrans_error>(handle_table().add(HandleKind::error, object));
        return code;
    } catch (...) {
        *error = nullptr;
        return LAGETRANS_ERROR_OUT_OF_MEMORY;
    }
}

ErrorRecord record_of_current_exception() noexcept {
    ErrorRecord record;
    try {
        // Rethrows the exception in flight so that the handlers below can sort it by type. With
        // none in flight this would end the process through std::terminate.
        throw;
    } catch (const Error &failure) {
        record.code = failure.code();
        record.lagestatus = failure.lagestatus();
        // Copying the strings can itself throw, and the sibling handlers do not cover a throw from
        // inside a handler; it would hit noexcept and terminate. The text is assigned last, so
        // after a failure it is still empty and report composes the one for the new code.
        try {
            record.file = encoding::text_to_utf8(failure.file());
            record.text = failure.text();
        } catch (...) {
            record.code = LAGETRANS_ERROR_OUT_OF_MEMORY;
        }
    } catch (const GridError &failure) {
        record.code = LAGETRANS_ERROR_GRID;
        try {
            record.file = encoding::text_to_utf8(failure.file());
            // The reason is the reader's, in English.
            record.text = message_text(LAGETRANS_ERROR_GRID, "") + ": " +
                          encoding::text_to_utf8(failure.what());
        } catch (...) {
            record.code = LAGETRANS_ERROR_OUT_OF_MEMORY;
        }
    } catch (const LimitError &) {
        record.code = LAGETRANS_ERROR_LIMIT;
    } catch (const std::invalid_argument &) {
        record.code = LAGETRANS_ERROR_INVALID_ARGUMENT;
    } catch (const std::bad_alloc &) {
        record.code = LAGETRANS_ERROR_OUT_OF_MEMORY;
    } catch (...) {
        record.code = LAGETRANS_ERROR_INTERNAL;
    }
    return record;
}

}  // namespace lagetrans::c_interface
