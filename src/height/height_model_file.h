// The height model file "hoehe.ini": where it is, and its header.
//
// The file holds, after the key of the line reader, the semi-axes of the
// Bessel and the GRS80 ellipsoid, the similarity transformation from the
// Bessel into the GRS80 datum (optionally through an intermediate system),
// the fundamental point Rauenberg, the two grid ranges and then the grid of
// absolute height anomalies. This header phase reads everything before the
// grid; the grid itself is read forward only by height_grid.h.
#ifndef LAGETRANS_HEIGHT_HEIGHT_MODEL_FILE_H
#define LAGETRANS_HEIGHT_HEIGHT_MODEL_FILE_H

#include <cstdint>
#include <cstdio>

#include "core/datum_shift.h"
#include "height/grid_range.h"

// Result codes of the height model reading.
constexpr std::int32_t kHeightModelEndOfFile = 100;      // key unreadable, or file ends early
constexpr std::int32_t kHeightModelCannotOpen = 110;     // the file cannot be opened
constexpr std::int32_t kHeightModelOutsideGrid = 108;    // point outside the grid ranges
constexpr std::int32_t kHeightModelBadGridValue = 109;   // grid value unreadable or no data
constexpr std::int32_t kHeightModelLongitudeRange = 106; // line 30
constexpr std::int32_t kHeightModelLatitudeRange = 107;  // line 31

// Room for the composed file name: a directory of at most 298 characters
// (as transr_dll passes it on), the separator, "hoehe.ini" and the
// terminator.
constexpr int kHeightModelPathSize = 298 + 1 + 9 + 1;

// The header of the height model, lines 1 to 31, converted.
struct HeightModel {
    double bessel_a;  // semi-major axis of Bessel, metres
    double bessel_b;  // semi-minor axis of Bessel, metres
    double grs80_a;   // semi-major axis of GRS80, metres
    double grs80_b;   // semi-minor axis of GRS80, metres
    // Lines 5 to 24: Bessel into GRS80 (or into the intermediate system,
    // whose second stage is then applied in reverse).
    DatumParameters bessel_to_grs80;
    PreparedSimilarity bessel_to_grs80_prepared;  // the same with its rotations taken
    double rauenberg_longitude;  // radians
    double rauenberg_latitude;   // radians
    double rauenberg_xi;         // deflection of the vertical, meridian component, radians
    double rauenberg_eta;        // deflection of the vertical, prime-vertical component, radians
    double rauenberg_zeta;       // height anomaly, metres
    GridRange longitude_range;   // degrees of the GRS80 datum
    GridRange latitude_range;    // degrees of the GRS80 datum
};

// Composes the file name of the height model for directory into path
// (kHeightModelPathSize bytes): "hoehe.ini" for "" and ".", else the
// directory, the separator and "hoehe.ini". Result 0, or 110 when the name
// does not fit (such a file cannot be opened).
std::int32_t height_model_path(const char *directory, char *path);

// Opens the height model of directory. Result 0 with *file open, or 110.
std::int32_t open_height_model(const char *directory, std::FILE **file);

// Reads the key and lines 1 to 31 from the start of an open height model.
// On 0, *has_model tells whether the file holds any significant line at
// all (a file with the key alone is an empty model, not a failure); when it
// does, *model is filled and *config_key is the key for the grid lines.
// Result 0, 100, 27 to 48, 101 to 107, 127 or 128.
std::int32_t read_height_model_header(std::FILE *file, std::int32_t *config_key,
                                      HeightModel *model, bool *has_model);

#endif
