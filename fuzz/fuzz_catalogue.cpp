// The catalogue reader: the input is the file "DEFAULT" of a directory,
// read through translD_dll.
//
// Contracts checked on every input:
// - the result is 0, 2, 100, 600 + i or 700 + i with i below the count;
// - when the header was not stored (results 2 and 100 before it) nothing
//   at all is written;
// - a stored flag is 0 or 1, a stored count at most 100;
// - the entries before the failing one have names of 1 to 99 characters,
//   the name slots from the failing one to the count are empty text, and
//   no slot beyond the count, nor any number beyond the failing entry, is
//   touched;
// - nothing is written outside the caller's arrays.
#include "fuzz_support.h"

namespace {

constexpr int kEntries = LAGETRANS_MAX_SYSTEMS;
constexpr int kNameSize = LAGETRANS_FILE_NAME_SIZE;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::write_scratch_file("DEFAULT", data, size);
    const std::vector<lagetrans_char> directory = fuzz::wide(fuzz::scratch_dir());

    fuzz::Guarded<int32_t> flag(1);
    fuzz::Guarded<int32_t> count(1);
    fuzz::Guarded<int32_t> lagestatus(kEntries);
    fuzz::Guarded<int32_t> entry_codes(kEntries);
    fuzz::Guarded<lagetrans_char> names(kEntries * kNameSize);
    // The caller's flag is kept when the header has none: start from 1 or
    // from a value that must be normalised to 0.
    *flag.data() = (size % 2 == 1) ? 1 : 5;

    const int32_t result = translD_dll(directory.data(), flag.data(), count.data(),
                                       lagestatus.data(), entry_codes.data(), names.data());

    FUZZ_CHECK(flag.guards_intact() && count.guards_intact());
    FUZZ_CHECK(lagestatus.guards_intact() && entry_codes.guards_intact());
    FUZZ_CHECK(names.guards_intact());

    if (count.untouched(0)) {
        // Failed at or before the header: nothing written, flag kept as given.
        FUZZ_CHECK(result == 2 || result == 100);
        FUZZ_CHECK(*flag.data() == ((size % 2 == 1) ? 1 : 5));
        FUZZ_CHECK(lagestatus.all_untouched() && entry_codes.all_untouched());
        FUZZ_CHECK(names.all_untouched());
        return 0;
    }

    const int32_t n = *count.data();
    FUZZ_CHECK(*flag.data() == 0 || *flag.data() == 1);
    FUZZ_CHECK(n <= kEntries);
    if (n <= 0) {
        FUZZ_CHECK(result == 0);
        FUZZ_CHECK(lagestatus.all_untouched() && entry_codes.all_untouched());
        FUZZ_CHECK(names.all_untouched());
        return 0;
    }

    // The entry at which the reading stopped: every entry before it is
    // complete. For 100 the entry is not known; the names tell it.
    int failing = n;
    if (result >= 600 && result < 600 + n) {
        failing = result - 600;
    } else if (result >= 700 && result < 700 + n) {
        failing = result - 700;
    } else if (result == 100) {
        failing = 0;
        while (failing < n && names.data()[kNameSize * failing] != 0) ++failing;
        FUZZ_CHECK(failing < n);
    } else {
        FUZZ_CHECK(result == 0);
    }

    for (int i = 0; i < kEntries; ++i) {
        const lagetrans_char *slot = names.data() + kNameSize * i;
        if (i < failing) {
            const int length = fuzz::terminated_length(slot, kNameSize);
            FUZZ_CHECK(length >= 1 && length <= kNameSize - 1);
        } else if (i < n) {
            FUZZ_CHECK(slot[0] == 0);
        } else {
            for (int k = 0; k < kNameSize; ++k) FUZZ_CHECK(names.untouched(kNameSize * i + k));
        }
        // The failing entry may hold what was parsed of it; nothing later.
        if (i > failing || (i == failing && result >= 600 && result < 700)) {
            FUZZ_CHECK(lagestatus.untouched(i) && entry_codes.untouched(i));
        }
    }
    return 0;
}
