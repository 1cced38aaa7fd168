// The numbers and texts of a system, as the C interface gives them for a
// catalogue entry and for either system of a transformation.
#ifndef LAGETRANS_PREPARED_C_SYSTEM_FIELDS_H
#define LAGETRANS_PREPARED_C_SYSTEM_FIELDS_H

#include <cstdint>
#include <string>

#include "lagetrans/prepared.hpp"

namespace lagetrans::c_interface {

// Stores the system's numbers into the outputs that are not null.
void system_numbers(const System &system, std::int32_t *lagestatus, std::int32_t *entry_code,
                    std::int32_t *code, std::int32_t *zone_number, std::int32_t *kind) noexcept;

// The text of a LAGETRANS_SYSTEM_FIELD_ value in UTF-8; false for an
// unknown field.
bool system_text(const System &system, std::int32_t field, std::string *text);

}  // namespace lagetrans::c_interface

#endif
