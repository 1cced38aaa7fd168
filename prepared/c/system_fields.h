// The numbers and texts of a system, as the C interface gives them for a
// catalogue entry and for either system of a transformation.
#ifndef LAGETRANS_PREPARED_C_SYSTEM_FIELDS_H
#define LAGETRANS_PREPARED_C_SYSTEM_FIELDS_H

#include <cstdint>
#include <string>

#include "lagetrans/prepared.h"
#include "lagetrans/prepared.hpp"
#include "text_output.h"

namespace lagetrans::c_interface {

// Stores the system's numbers into the outputs that are not null.
void system_numbers(const System &system, std::int32_t *lagestatus, std::int32_t *entry_code,
                    std::int32_t *code, std::int32_t *zone_number, std::int32_t *kind) noexcept;

// The text of a LAGETRANS_SYSTEM_FIELD_ value in UTF-8; false for an
// unknown field.
bool system_text(const System &system, std::int32_t field, std::string *text);

// Writes that text as write_text does; LAGETRANS_ERROR_INVALID_ARGUMENT for
// an unknown field.
template <typename Unit>
std::int32_t write_system_text(const System &system, std::int32_t field, Unit *text,
                               std::int32_t size, std::int32_t *needed) {
    std::string value;
    if (!system_text(system, field, &value)) return LAGETRANS_ERROR_INVALID_ARGUMENT;
    return write_text(value, text, size, needed);
}

}  // namespace lagetrans::c_interface

#endif
