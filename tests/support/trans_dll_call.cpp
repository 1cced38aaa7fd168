/*
 * Calls the exported trans_dll with the 8-bit directory and mode letter widened, and keeps its
 * return code, the coordinates and, of the six name buffers, only the last, narrowed.
 */
#include "support/trans_dll_call.h"

#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace fixtures {

TransDllResult call_trans_dll(const std::string &directory, double x, double y, double h,
                              std::int32_t source, std::int32_t target, char mode) {
    const std::vector<lagetrans_char> dir = wide(directory);
    // The letter and its terminating zero, as the mode goes in as text.
    const lagetrans_char height_mode[2] = {static_cast<lagetrans_char>(mode), 0};
    lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
    std::int32_t entry_codes[2];
    TransDllResult result;
    result.code = trans_dll(x, y, h, source, target, dir.data(), height_mode, result.out,
                            names[0], entry_codes, names[1], names[2], names[3], names[4],
                            names[5]);
    result.target_type = narrow(names[5]);
    return result;
}

}  // namespace fixtures
