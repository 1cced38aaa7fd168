// lagetrans/prepared.h: preparing transformations and what they tell.
#include "handle_table.h"
#include "interface_errors.h"
#include "lagetrans/prepared.h"
#include "options.h"
#include "system_fields.h"
#include "text_encoding.h"
#include "text_output.h"
#include "transformation_handle.h"

using namespace lagetrans::c_interface;
using lagetrans::Transformation;

namespace {

// Runs use(system) on the source or the target of a transformation.
template <typename Use>
std::int32_t with_system(const lagetrans_transformation *transformation, std::int32_t role,
                         const Use &use) noexcept {
    // The handle is looked up before the role is tested, so a bad handle gives its own code
    // whatever the role is. The System passed to use belongs to the prepared transformation, which
    // with_transformation holds until use has returned.
    return with_transformation(transformation, [&](const Transformation &prepared) {
        if (role == LAGETRANS_ROLE_SOURCE) return use(prepared.source());
        if (role == LAGETRANS_ROLE_TARGET) return use(prepared.target());
        return LAGETRANS_ERROR_INVALID_ARGUMENT;
    });
}

// One body serves the char and the lagetrans_char export. Unit is deduced from the declared type
// of text, so a null text still selects the right variant.
template <typename Unit>
std::int32_t system_field_text(const lagetrans_transformation *transformation, std::int32_t role,
                               std::int32_t field, Unit *text, std::int32_t size,
                               std::int32_t *needed) noexcept {
    // Arguments are tested from the outside in: first the handle, then the role, and field, text
    // and size only in write_system_text.
    return with_system(transformation, role, [&](const lagetrans::System &system) {
        return write_system_text(system, field, text, size, needed);
    });
}

// Words a result code for a point. The code comes from the caller and is not kept in the
// transformation, which contributes only the height model's path.
template <typename Unit>
std::int32_t point_message(const lagetrans_transformation *transformation, std::int32_t code,
                           Unit *text, std::int32_t size, std::int32_t *needed) noexcept {
    // The handle must be good even for a code below 1000, whose text does not use the
    // transformation at all.
    return with_transformation(transformation, [&](const Transformation &prepared) {
        // Codes from 1000 on are the height model's and name its file.
        const std::string file = code >= 1000 ? prepared.height_model_path() : std::string();
        // A marked code (2000 + c) also passes the test for 1000, so a height model failure behind
        // the mark still gets its file: 2000 + 1001 = 3001 is handed over with the path.
        return write_text(message_text(code, file), text, size, needed);
    });
}

template <typename Unit>
std::int32_t datum_step_text(const lagetrans_transformation *transformation, Unit *text,
                             std::int32_t size, std::int32_t *needed) noexcept {
    // The text has one line for each grid and a last one for points outside them, or a single line
    // when there is no grid; describe joins them with line feeds.
    return with_transformation(transformation, [&](const Transformation &prepared) {
        // The description contains paths and datum names taken over from elsewhere, so it passes
        // through text_to_utf8 before write_text sees it.
        return write_text(lagetrans::encoding::text_to_utf8(lagetrans::describe(prepared.datum_step())),
                          text, size, needed);
    });
}

// The text of a LAGETRANS_FIT_ value, or null for an unknown one.
const char *fit_text(std::int32_t fit) noexcept {
    // The range test has to come before the cast, because describe should only meet values that
    // SourceFit has. It relies on the first and last constants enclosing all the others.
    if (fit < LAGETRANS_FIT || fit > LAGETRANS_FIT_FAR_FROM_SURFACE) return nullptr;
    return lagetrans::describe(static_cast<lagetrans::SourceFit>(fit));
}

// Needs no handle, since the wording depends on the value alone; that is why it calls guarded
// itself instead of going through with_transformation.
template <typename Unit>
std::int32_t source_fit_text(std::int32_t fit, Unit *text, std::int32_t size,
                             std::int32_t *needed) noexcept {
    return guarded([&] {
        const char *description = fit_text(fit);
        // An unknown value ends here, before write_text is reached, so neither text nor needed is
        // touched.
        if (description == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        return write_text(description, text, size, needed);
    });
}

}  // namespace

// The LAGETRANS_FIT_ values are SourceFit's, in its order.
static_assert(static_cast<int>(lagetrans::SourceFit::fits) == LAGETRANS_FIT);
// lagetrans_check_source casts a SourceFit to a number and fit_text casts it back, with no table
// between them. These assertions stop the build when the two lists drift apart. A value added to
// SourceFit needs a constant and an assertion here, and a new upper bound in fit_text if it comes
// last.
static_assert(static_cast<int>(lagetrans::SourceFit::not_finite) == LAGETRANS_FIT_NOT_FINITE);
static_assert(static_cast<int>(lagetrans::SourceFit::wrong_zone) == LAGETRANS_FIT_WRONG_ZONE);
static_assert(static_cast<int>(lagetrans::SourceFit::beyond_quadrant) ==
              LAGETRANS_FIT_BEYOND_QUADRANT);
static_assert(static_cast<int>(lagetrans::SourceFit::latitude_range) ==
              LAGETRANS_FIT_LATITUDE_RANGE);
static_assert(static_cast<int>(lagetrans::SourceFit::longitude_range) ==
              LAGETRANS_FIT_LONGITUDE_RANGE);
static_assert(static_cast<int>(lagetrans::SourceFit::far_from_surface) ==
              LAGETRANS_FIT_FAR_FROM_SURFACE);

extern "C" {

// Resolves the directory handle, then the options handle if there is one, prepares the
// transformation and enters it in the handle table. The caller's pointer is written last, so on
// any failure on the way it keeps its old value.
int32_t lagetrans_transformation_open(const lagetrans_directory *directory,
                                      int32_t source_lagestatus, int32_t target_lagestatus,
                                      const lagetrans_options *options,
                                      lagetrans_transformation **transformation,
                                      lagetrans_error **error) {
    // Uses reported instead of guarded because this call also has an error object to hand out
    // through error.
    return reported(error, [&] {
        // Tested before anything is built: a handle that could not be returned would stay in the
        // table with nobody able to close it.
        if (transformation == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        std::int32_t status;
        const auto loaded =
            find_object<lagetrans::Directory>(directory, HandleKind::directory, &status);
        // status is read only after a lookup has come back empty, which is why it starts without a
        // value.
        if (!loaded) return status;
        // Null options are allowed and mean a default-constructed Options. A handle that is given
        // but bad is an error and does not fall back to the defaults.
        Options chosen;
        if (options != nullptr) {
            const auto set = find_object<OptionsHandle>(options, HandleKind::options, &status);
            if (!set) return status;
            chosen = set->copy();
        }
        // An exception from this constructor leaves the lambda before a handle exists, so the
        // table needs no clean-up.
        auto prepared = std::make_shared<const Transformation>(*loaded, source_lagestatus,
                                                               target_lagestatus, chosen);
        *transformation = handle_pointer<lagetrans_transformation>(
            handle_table().add(HandleKind::transformation, std::move(prepared)));
        return 0;
    });
}

int32_t lagetrans_transformation_close(lagetrans_transformation *transformation) {
    return guarded([&] {
        // Takes the handle out of the table. A call that is still running holds the transformation
        // through with_transformation and can finish on it.
        return handle_table().remove(handle_number(transformation), HandleKind::transformation);
    });
}

int32_t lagetrans_transformation_system(const lagetrans_transformation *transformation,
                                        int32_t role, int32_t *lagestatus, int32_t *entry_code,
                                        int32_t *code, int32_t *zone_number, int32_t *kind) {
    // With a bad handle or role the lambda does not run, so the output numbers keep what the
    // caller had in them.
    return with_system(transformation, role, [&](const lagetrans::System &system) {
        system_numbers(system, lagestatus, entry_code, code, zone_number, kind);
        return 0;
    });
}

int32_t lagetrans_transformation_system_text(const lagetrans_transformation *transformation,
                                             int32_t role, int32_t field, char *text,
                                             int32_t size, int32_t *needed) {
    return system_field_text(transformation, role, field, text, size, needed);
}

int32_t lagetrans_transformation_system_text_utf16(
    const lagetrans_transformation *transformation, int32_t role, int32_t field,
    lagetrans_char *text, int32_t size, int32_t *needed) {
    return system_field_text(transformation, role, field, text, size, needed);
}

int32_t lagetrans_transformation_heights(const lagetrans_transformation *transformation,
                                         int32_t *height_mode, int32_t *source_height_flag,
                                         int32_t *target_height_flag,
                                         int32_t *ellipsoidal_height_from_model,
                                         int32_t *normal_height_from_model) {
    // Each output is optional: a null pointer skips that value, and a call with five null pointers
    // merely tests the handle.
    return with_transformation(transformation, [&](const Transformation &prepared) {
        const lagetrans::HeightDependence dependence = prepared.height_dependence();
        if (height_mode != nullptr) {
            *height_mode = prepared.height_mode() == lagetrans::HeightMode::normal
                               ? LAGETRANS_HEIGHT_NORMAL
                               : LAGETRANS_HEIGHT_ELLIPSOIDAL;
        }
        if (source_height_flag != nullptr) *source_height_flag = prepared.source_height_flag();
        if (target_height_flag != nullptr) *target_height_flag = prepared.target_height_flag();
        // The dependence flags are bool inside and are written as 1 or 0.
        if (ellipsoidal_height_from_model != nullptr) {
            *ellipsoidal_height_from_model = dependence.ellipsoidal_height ? 1 : 0;
        }
        if (normal_height_from_model != nullptr) {
            *normal_height_from_model = dependence.normal_height ? 1 : 0;
        }
        return 0;
    });
}

int32_t lagetrans_transformation_evaluation(const lagetrans_transformation *transformation,
                                            int32_t *evaluation) {
    return with_transformation(transformation, [&](const Transformation &prepared) {
        // Here the output is required, as it is the only thing the call reports. The test stands
        // inside the lambda, so a bad handle is reported ahead of a null pointer.
        if (evaluation == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        *evaluation = prepared.evaluation() == lagetrans::Evaluation::fast
                          ? LAGETRANS_EVALUATION_FAST
                          : LAGETRANS_EVALUATION_REFERENCE;
        return 0;
    });
}

int32_t lagetrans_transformation_datum_step(const lagetrans_transformation *transformation,
                                            int32_t *grid_count, int32_t *grid_fallback) {
    return with_transformation(transformation, [&](const Transformation &prepared) {
        const lagetrans::DatumStep &step = prepared.datum_step();
        // A count of 0 is the case that describe words as the seven parameters alone.
        // datum_step_of sets the fallback flag only when there is at least one grid.
        if (grid_count != nullptr) *grid_count = static_cast<std::int32_t>(step.grids.size());
        if (grid_fallback != nullptr) *grid_fallback = step.grid_fallback ? 1 : 0;
        return 0;
    });
}

int32_t lagetrans_transformation_datum_step_text(const lagetrans_transformation *transformation,
                                                 char *text, int32_t size, int32_t *needed) {
    return datum_step_text(transformation, text, size, needed);
}

int32_t lagetrans_transformation_datum_step_text_utf16(
    const lagetrans_transformation *transformation, lagetrans_char *text, int32_t size,
    int32_t *needed) {
    return datum_step_text(transformation, text, size, needed);
}

int32_t lagetrans_transformation_message(const lagetrans_transformation *transformation,
                                         int32_t code, char *text, int32_t size,
                                         int32_t *needed) {
    return point_message(transformation, code, text, size, needed);
}

int32_t lagetrans_transformation_message_utf16(const lagetrans_transformation *transformation,
                                               int32_t code, lagetrans_char *text, int32_t size,
                                               int32_t *needed) {
    return point_message(transformation, code, text, size, needed);
}

// The return value tells whether the check could be made, and *fit tells its outcome. A point in
// the wrong zone therefore returns 0 with LAGETRANS_FIT_WRONG_ZONE in *fit.
int32_t lagetrans_check_source(const lagetrans_transformation *transformation, double x,
                               double y, double h, int32_t *fit) {
    return with_transformation(transformation, [&](const Transformation &prepared) {
        if (fit == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        *fit = static_cast<std::int32_t>(prepared.check_source(x, y, h));
        return 0;
    });
}

int32_t lagetrans_source_fit_text(int32_t fit, char *text, int32_t size, int32_t *needed) {
    return source_fit_text(fit, text, size, needed);
}

int32_t lagetrans_source_fit_text_utf16(int32_t fit, lagetrans_char *text, int32_t size,
                                        int32_t *needed) {
    return source_fit_text(fit, text, size, needed);
}

}  // extern "C"
