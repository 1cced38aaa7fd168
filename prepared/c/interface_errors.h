// Failures of the C interface: its own codes (< 0) and their German texts,
// the error objects of the open calls, and the guard that keeps every C++
// exception inside.
#ifndef LAGETRANS_PREPARED_C_INTERFACE_ERRORS_H
#define LAGETRANS_PREPARED_C_INTERFACE_ERRORS_H

#include <cstdint>
#include <new>
#include <string>

#include "lagetrans/prepared.h"

namespace lagetrans::c_interface {

// The German text of a code of the interface (< 0), or of the library (as
// lagetrans::message composes it, naming file where it names a file).
std::string message_text(std::int32_t code, const std::string &file);

// What an error handle holds.
struct ErrorRecord {
    std::int32_t code = 0;
    std::int32_t lagestatus = 0;
    std::string file;  // UTF-8
    std::string text;  // German, UTF-8
};

// Runs body, a callable returning a code, and turns whatever it throws into
// the interface's code for it.
template <typename Body>
std::int32_t guarded(const Body &body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        return LAGETRANS_ERROR_OUT_OF_MEMORY;
    } catch (...) {
        return LAGETRANS_ERROR_INTERNAL;
    }
}

// Runs body, a callable returning a code, for a call with an error output:
// *error (when error is not null) is null on success and an error handle
// for every failure, whether body returns its code or throws
// lagetrans::Error, LimitError, std::invalid_argument or anything else.
// Returns the code.
template <typename Body>
std::int32_t reported(lagetrans_error **error, const Body &body) noexcept;

// Makes the error handle of record for *error (error may be null). Without
// memory for it, *error stays null and the code becomes
// LAGETRANS_ERROR_OUT_OF_MEMORY. Returns the code.
std::int32_t report(lagetrans_error **error, ErrorRecord record) noexcept;

// The record of the exception being handled (call inside a catch block).
ErrorRecord record_of_current_exception() noexcept;

template <typename Body>
std::int32_t reported(lagetrans_error **error, const Body &body) noexcept {
    if (error != nullptr) *error = nullptr;
    std::int32_t code;
    try {
        code = body();
        if (code == 0) return 0;
    } catch (...) {
        return report(error, record_of_current_exception());
    }
    ErrorRecord record;
    record.code = code;
    return report(error, std::move(record));
}

}  // namespace lagetrans::c_interface

#endif
