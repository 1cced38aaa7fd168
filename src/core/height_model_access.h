// How the height steps of the transformation reach the height model.
//
// The exports read "hoehe.ini" on every call: the head for the Bessel
// semi-axes, and the whole header and the grid up to the point for every
// undulation. A caller that holds the model in memory passes its own
// access instead; the steps cannot tell the two apart, since both give the
// same results for the same file.
#ifndef LAGETRANS_CORE_HEIGHT_MODEL_ACCESS_H
#define LAGETRANS_CORE_HEIGHT_MODEL_ACCESS_H

#include <cstdint>

#include "core/evaluation.h"
#include "core/geocentric.h"

struct HeightModelAccess {
    // Undulation of the Bessel datum at (longitude, latitude), radians on
    // the Bessel ellipsoid, as compute_undulation_by gives it in the
    // evaluation: result 0 or the height model's code, *undulation 0 on
    // every failure. sines: those of latitude and longitude where the fast
    // evaluation has them, else nullptr.
    std::int32_t (*undulation)(const void *model, PipelineEvaluation evaluation, double longitude,
                               double latitude, const GeographicSines *sines,
                               double *undulation);
    // Semi-axes of the Bessel ellipsoid from the head of the model, as
    // read_bessel_axes gives them: result 0, 1110, 1100, 1027 or 1028.
    std::int32_t (*bessel_axes)(const void *model, double *a_bessel, double *b_bessel);
    // What the functions read: here the directory text (8-bit).
    const void *model;
    // The undulation for count points (at most kPointBlock,
    // projection/point_block.h) at once, each as undulation gives it
    // (sines nullptr or one per point); nullptr where the access has none,
    // and the pipeline asks point by point.
    void (*undulation_block)(const void *model, PipelineEvaluation evaluation, int count,
                             const double *longitude, const double *latitude,
                             const GeographicSines *sines, double *undulation,
                             std::int32_t *codes);
};

// The access through the file "hoehe.ini" of directory (8-bit text, ""
// for the working directory), read anew on every call.
HeightModelAccess height_model_files(const char *directory);

#endif
