// A source and a target system, read once, and the transformation of a
// point between them with transr_dll, called with exactly the arguments
// that trans_dll passes it for the same two Lagestatus numbers, so that
// every result is the same to the last bit.
#ifndef LAGETRANS_CLI_SYSTEM_PAIR_H
#define LAGETRANS_CLI_SYSTEM_PAIR_H

#include <cstdint>
#include <string>

#include "lagetrans.h"
#include "system_catalogue.h"

enum class HeightMode { ellipsoidal, normal };

struct SystemPair {
    std::int32_t source_lagestatus;
    std::int32_t target_lagestatus;
    std::int32_t source_entry_code;
    std::int32_t target_entry_code;
    std::string source_file;  // paths of the two definition files
    std::string target_file;
    SystemDefinition source;  // read in the source role
    SystemDefinition target;  // read in the target role (with its zone number)
    // -1: the input height is a normal height / out[3] receives the normal
    // height; 0 otherwise.
    std::int32_t source_height_flag;
    std::int32_t target_height_flag;
    // The directory as transr_dll receives it from the driver: the first 99
    // bytes of the directory text, one unit each.
    lagetrans_char directory[LAGETRANS_FILE_NAME_SIZE];
};

// Why a pair could not be set up: the library's result code and the file
// it concerns (the catalogue, a definition file), and for code 93 the
// Lagestatus that the catalogue does not list.
struct SetupFailure {
    std::int32_t code = 0;
    std::string file;
    std::int32_t lagestatus = 0;
};

// Reads the catalogue of directory once and both definitions once, in the
// driver's order: find the source (first match), read it in the source
// role, find the target, read it in the target role. Code 93 when a
// Lagestatus is not in the catalogue. Sets the height flags from mode and
// the geocentric test of both systems as the driver does. Returns 0, or
// the failure's code with failure filled.
std::int32_t open_system_pair(const std::string &directory, std::int32_t source_lagestatus,
                              std::int32_t target_lagestatus, HeightMode mode, SystemPair *pair,
                              SetupFailure *failure);

// Transforms one point (in: x, y, h as transr_dll takes them) into out (4
// doubles). Returns 0 or the core's positive result; as trans_dll, out is
// all zeros for results 1 to 999, and a result of 0 or less counts as 0.
std::int32_t transform_point(const SystemPair &pair, const double *in, double *out);

#endif
