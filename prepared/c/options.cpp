// lagetrans/prepared.h: options of a transformation.
#include "options.h"

#include "handle_table.h"
#include "interface_errors.h"
#include "lagetrans/prepared.h"
#include "text_encoding.h"

using namespace lagetrans::c_interface;

namespace {

// Runs set(options) on the options behind a handle.
template <typename Set>
std::int32_t set_option(lagetrans_options *options, const Set &set) noexcept {
    // The shared reference keeps the options alive while set runs, even if the handle is closed
    // meanwhile. change holds the options' own lock around set, so set must not call back into the
    // same options; the code it returns becomes the result of the call.
    return guarded([&] {
        std::int32_t status;
        const auto object = find_object<OptionsHandle>(options, HandleKind::options, &status);
        if (!object) return status;
        return object->change(set);
    });
}

// Adds path (bytes) to the list of grids.
std::int32_t add_grid(lagetrans_options *options, const std::string &path) noexcept {
    return set_option(options, [&](Options &set) {
        // An unset grids means those of the directory, and an empty list means none. The first
        // path therefore switches to a list without a prior lagetrans_options_set_grids: adding A
        // and then B to fresh options gives A, B.
        if (!set.grids) set.grids.emplace();
        set.grids->push_back(path);
        return 0;
    });
}

}  // namespace

extern "C" {

int32_t lagetrans_options_open(lagetrans_options **options) {
    if (options == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
    return guarded([&] {
        // *options is assigned only once the table has accepted the object, so a failure leaves
        // the caller's variable as it was.
        const std::uintptr_t number =
            handle_table().add(HandleKind::options, std::make_shared<OptionsHandle>());
        *options = handle_pointer<lagetrans_options>(number);
        return 0;
    });
}

int32_t lagetrans_options_close(lagetrans_options *options) {
    // Unlike lagetrans_error_free, closing null is an error: remove answers it with
    // LAGETRANS_ERROR_NULL_HANDLE.
    return guarded(
        [&] { return handle_table().remove(handle_number(options), HandleKind::options); });
}

int32_t lagetrans_options_set_height_mode(lagetrans_options *options, int32_t height_mode) {
    return set_option(options, [&](Options &set) {
        // The C value is mapped case by case, so an unknown number is refused and the earlier
        // height mode stays in force.
        switch (height_mode) {
        case LAGETRANS_HEIGHT_ELLIPSOIDAL:
            set.heights = lagetrans::HeightMode::ellipsoidal;
            return 0;
        case LAGETRANS_HEIGHT_NORMAL:
            set.heights = lagetrans::HeightMode::normal;
            return 0;
        default:
            return LAGETRANS_ERROR_INVALID_ARGUMENT;
        }
    });
}

int32_t lagetrans_options_set_evaluation(lagetrans_options *options, int32_t evaluation) {
    return set_option(options, [&](Options &set) {
        switch (evaluation) {
        case LAGETRANS_EVALUATION_REFERENCE:
            set.evaluation = lagetrans::Evaluation::reference;
            return 0;
        case LAGETRANS_EVALUATION_FAST:
            set.evaluation = lagetrans::Evaluation::fast;
            return 0;
        default:
            return LAGETRANS_ERROR_INVALID_ARGUMENT;
        }
    });
}

int32_t lagetrans_options_set_grids(lagetrans_options *options, int32_t grids) {
    return set_option(options, [&](Options &set) {
        switch (grids) {
        case LAGETRANS_GRIDS_DIRECTORY:
            // Back to the unset state, which also discards the paths added so far.
            set.grids.reset();
            return 0;
        case LAGETRANS_GRIDS_NONE:
            // emplace replaces an existing list with an empty one. After adding A, choosing
            // LAGETRANS_GRIDS_NONE and adding B, the list holds only B, whereas
            // LAGETRANS_GRIDS_LIST in between would keep A as well.
            set.grids.emplace();
            return 0;
        case LAGETRANS_GRIDS_LIST:
            // The grids added so far (none: an empty list, the seven
            // parameters).
            if (!set.grids) set.grids.emplace();
            return 0;
        default:
            return LAGETRANS_ERROR_INVALID_ARGUMENT;
        }
    });
}

int32_t lagetrans_options_add_grid(lagetrans_options *options, const char *path) {
    // The path is tested before the handle is looked up, yet a null handle still takes precedence.
    // A closed handle with a null path gives LAGETRANS_ERROR_INVALID_ARGUMENT, since the table is
    // not asked.
    if (path == nullptr) return options == nullptr ? LAGETRANS_ERROR_NULL_HANDLE
                                                   : LAGETRANS_ERROR_INVALID_ARGUMENT;
    // The std::string for path is built here, before add_grid is entered, so the guard inside
    // set_option would not catch its std::bad_alloc.
    return guarded([&] { return add_grid(options, path); });
}

int32_t lagetrans_options_add_grid_utf16(lagetrans_options *options, const lagetrans_char *path) {
    if (path == nullptr) return options == nullptr ? LAGETRANS_ERROR_NULL_HANDLE
                                                   : LAGETRANS_ERROR_INVALID_ARGUMENT;
    // The low 8 bits of each unit, as the exports read a directory text; a
    // unit beyond them would name another file.
    return guarded([&] {
        const std::optional<std::string> bytes = lagetrans::encoding::units_to_bytes(path);
        // An empty result means that some unit did not fit; the call stops before the list is
        // touched.
        if (!bytes) return static_cast<int32_t>(LAGETRANS_ERROR_INVALID_ARGUMENT);
        return add_grid(options, *bytes);
    });
}

int32_t lagetrans_options_set_grid_fallback(lagetrans_options *options, int32_t fallback) {
    return set_option(options, [&](Options &set) {
        // Only 0 and 1 are taken: 2 is refused rather than read as true, and the stored setting
        // stays unchanged.
        if (fallback != 0 && fallback != 1) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        set.grid_fallback = fallback == 1;
        return 0;
    });
}

}  // extern "C"
