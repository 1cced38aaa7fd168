// lagetrans/prepared.h: options of a transformation.
#include "options.h"

#include "handle_table.h"
#include "interface_errors.h"
#include "lagetrans/prepared.h"

using namespace lagetrans::c_interface;

namespace {

// Runs set(options) on the options behind a handle.
template <typename Set>
std::int32_t set_option(lagetrans_options *options, const Set &set) noexcept {
    return guarded([&] {
        std::int32_t status;
        const auto object = find_object<OptionsHandle>(options, HandleKind::options, &status);
        if (!object) return status;
        return object->change(set);
    });
}

}  // namespace

extern "C" {

int32_t lagetrans_options_open(lagetrans_options **options) {
    if (options == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
    return guarded([&] {
        const std::uintptr_t number =
            handle_table().add(HandleKind::options, std::make_shared<OptionsHandle>());
        *options = handle_pointer<lagetrans_options>(number);
        return 0;
    });
}

int32_t lagetrans_options_close(lagetrans_options *options) {
    return guarded(
        [&] { return handle_table().remove(handle_number(options), HandleKind::options); });
}

int32_t lagetrans_options_set_height_mode(lagetrans_options *options, int32_t height_mode) {
    return set_option(options, [&](Options &set) {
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

}  // extern "C"
