// One trans_dll call with its names gathered, for tests that compare with
// the export.
#ifndef LAGETRANS_TESTS_SUPPORT_TRANS_DLL_CALL_H
#define LAGETRANS_TESTS_SUPPORT_TRANS_DLL_CALL_H

#include <cstdint>
#include <string>

namespace fixtures {

struct TransDllResult {
    std::int32_t code;
    double out[4];
    std::string target_type;  // the target's projection type, 8-bit
};

// trans_dll for the point (x, y, h) of directory (8-bit text) from source
// to target; mode is the height mode letter ('E' or 'N').
TransDllResult call_trans_dll(const std::string &directory, double x, double y, double h,
                              std::int32_t source, std::int32_t target, char mode);

}  // namespace fixtures

#endif
