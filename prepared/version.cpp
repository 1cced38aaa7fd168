// The version of the library, from its build (the project's version).
#include "lagetrans/prepared.hpp"

namespace lagetrans {

const char *version() noexcept { return LAGETRANS_VERSION; }

}  // namespace lagetrans
