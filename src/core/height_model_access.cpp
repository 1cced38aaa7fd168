/*
 * Fits the readers that take a directory to the function table of the height steps, with the
 * directory text travelling as the untyped model pointer.
 */
#include "core/height_model_access.h"

#include "core/height_steps.h"
#include "height/undulation.h"

namespace {

std::int32_t file_undulation(const void *model, PipelineEvaluation evaluation, double longitude,
                             double latitude, const GeographicSines *sines, double *undulation) {
    // The cast holds only because height_model_files pairs this function with a char pointer.
    return compute_undulation_by(evaluation, static_cast<const char *>(model), longitude,
                                 latitude, sines, undulation);
}

std::int32_t file_bessel_axes(const void *model, double *a_bessel, double *b_bessel) {
    return read_bessel_axes(static_cast<const char *>(model), a_bessel, b_bessel);
}

}  // namespace

// Stores the pointer without copying the text, so directory must outlive the returned access.
HeightModelAccess height_model_files(const char *directory) {
    return HeightModelAccess{file_undulation, file_bessel_axes, directory, nullptr};
}
