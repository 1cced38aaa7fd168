/*
 * Runs one point through trans_point for a caller with 16-bit text. The directory is narrowed
 * first, the driver fills 8-bit name buffers and the entry codes, and these are widened into the
 * caller's arrays at the end. Names and codes are delivered whatever the result, so a failed call
 * still shows how far it came.
 */
#include "api/text_copy.h"
#include "api/trans_point.h"
#include "config/catalogue.h"
#include "config/system_definition.h"
#include "lagetrans.h"

extern "C" int32_t trans_dll(double x, double y, double z, int32_t source_lagestatus,
                             int32_t target_lagestatus, const lagetrans_char *directory,
                             const void *height_mode, double *out, lagetrans_char *source_name,
                             int32_t *entry_codes, lagetrans_char *source_ellipsoid,
                             lagetrans_char *source_type, lagetrans_char *target_name,
                             lagetrans_char *target_ellipsoid, lagetrans_char *target_type) {
    char directory8[kFileNameSize];
    narrow_copy(directory, directory8, kFileNameSize);
    // Only the first byte is read: a narrow "N" and a little-endian wide
    // L"N" both start with it.
    const char mode = *static_cast<const char *>(height_mode);

    // These start as empty text because wide_copy reads them after every result, and an early
    // failure leaves some of them unwritten.
    char source_name8[kSystemNameSize] = "";
    char source_type8[kProjectionTypeSize] = "";
    char source_ellipsoid8[kEllipsoidNameSize] = "";
    char target_name8[kSystemNameSize] = "";
    char target_type8[kProjectionTypeSize] = "";
    char target_ellipsoid8[kEllipsoidNameSize] = "";
    std::int32_t codes[2] = {-1, -1};

    // The driver takes each type before its ellipsoid, the reverse of this function's own
    // parameters. All are char pointers of different sizes, so a swap would compile and overrun
    // the smaller buffer.
    const std::int32_t result = trans_point(
        x, y, z, source_lagestatus, target_lagestatus, directory8, mode, out, source_name8, codes,
        source_type8, source_ellipsoid8, target_name8, target_type8, target_ellipsoid8);

    // Results 1 to 999 leave no usable point; from 1000 on the point stands.
    if (result >= 1 && result <= 999) {
        out[0] = 0.0;
        out[1] = 0.0;
        out[2] = 0.0;
        out[3] = 0.0;
    }
    wide_copy(source_name8, source_name, kSystemNameSize);
    wide_copy(source_ellipsoid8, source_ellipsoid, kEllipsoidNameSize);
    wide_copy(source_type8, source_type, kProjectionTypeSize);
    wide_copy(target_name8, target_name, kSystemNameSize);
    wide_copy(target_ellipsoid8, target_ellipsoid, kEllipsoidNameSize);
    wide_copy(target_type8, target_type, kProjectionTypeSize);
    entry_codes[0] = codes[0];
    entry_codes[1] = codes[1];
    return result;
}
