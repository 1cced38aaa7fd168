// The prepared transformation behind a handle of the C interface.
#ifndef LAGETRANS_PREPARED_C_TRANSFORMATION_HANDLE_H
#define LAGETRANS_PREPARED_C_TRANSFORMATION_HANDLE_H

#include "handle_table.h"
#include "interface_errors.h"
#include "lagetrans/prepared.h"
#include "lagetrans/prepared.hpp"

namespace lagetrans::c_interface {

// Runs use(transformation) on the transformation behind a handle, holding
// it for the call; a bad handle gives its code.
template <typename Use>
std::int32_t with_transformation(const lagetrans_transformation *transformation,
                                 const Use &use) noexcept {
    return guarded([&] {
        std::int32_t status;
        const auto prepared =
            find_object<Transformation>(transformation, HandleKind::transformation, &status);
        if (!prepared) return status;
        return use(*prepared);
    });
}

}  // namespace lagetrans::c_interface

#endif
