// The transformation core with arbitrary arguments: the input is read as
//   byte  0      source projection type   (selector, see kTypes)
//   byte  1      target projection type
//   byte  2      source ellipsoid name    (selector, see kEllipsoids)
//   byte  3      target ellipsoid name
//   byte  4      source height flag       (odd: -1, even: the byte)
//   byte  5      target height flag
//   bytes 6-7    unused
//   bytes 8-11   zone number (int32)
//   bytes 12-35  the input point (3 doubles)
//   bytes 36-323 source record (36 doubles)
//   bytes 324-611 target record (36 doubles)
//   the rest     free texts for the selectors that take one: 16-bit
//                units, the source type, target type, source ellipsoid and
//                target ellipsoid one after the other, each ended by a 0
// Missing bytes read as 0. The height model is a valid "hoehe.ini" in the
// process's scratch directory, so every height path can run.
//
// Contracts checked on every input:
// - the result is one of the codes transr_dll can return;
// - for a code that ends the transformation out[0..2] are 0;
// - the call with in and out as the same array gives bit for bit the same
//   result and point;
// - nothing is written outside the output point.
#include "fuzz_support.h"
#include "fuzz_systems.h"

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kPointSize = 3 * sizeof(double);
constexpr std::size_t kRecordBytes = LAGETRANS_RECORD_SIZE * sizeof(double);
constexpr std::size_t kFixedSize = kHeaderSize + kPointSize + 2 * kRecordBytes;

const char *const kTypes[] = {"Soldner", "Gauss-Krueger", "Geographisch", "Geozentrisch",
                              "Soldner Berlin", "Gauss-Krueger Zone 3", nullptr};
const char *const kEllipsoids[] = {"Bessel", "GRS80", "Bessel 1841", "Krassowski", "", nullptr};

// Reads the input front to back; bytes past its end read as 0.
class Input {
public:
    Input(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    void read(void *to, std::size_t n) {
        unsigned char *bytes = static_cast<unsigned char *>(to);
        for (std::size_t i = 0; i < n; ++i) bytes[i] = position_ < size_ ? data_[position_++] : 0;
    }
    uint8_t byte() {
        uint8_t b;
        read(&b, 1);
        return b;
    }
    // A free text of 16-bit units up to a 0 unit or the end of the input.
    std::vector<lagetrans_char> text() {
        std::vector<lagetrans_char> units;
        while (position_ + 1 < size_) {
            lagetrans_char unit;
            read(&unit, sizeof unit);
            if (unit == 0) break;
            units.push_back(unit);
        }
        units.push_back(0);
        return units;
    }
    std::size_t position() const { return position_; }

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The text a selector names: one of the table, or a free text.
std::vector<lagetrans_char> select(const char *const *table, std::size_t entries, uint8_t selector,
                                   const std::vector<lagetrans_char> &free_text) {
    if (selector % (entries + 1) == entries) return free_text;
    return fuzz::wide(table[selector % (entries + 1)]);
}

int32_t height_flag(uint8_t b) { return (b % 2 == 1) ? -1 : static_cast<int8_t>(b); }

bool is_model_code(int32_t result) {
    const int32_t c = result - 1000;
    return (c >= 27 && c <= 48) || c == 90 || (c >= 100 && c <= 110) || c == 127 || c == 128;
}

// Codes that end the transformation without a usable point.
bool ends_transformation(int32_t r) {
    return r == 90 || r == 92 || r == 112 || (r >= 201 && r <= 208) || (r >= 301 && r <= 305) ||
           (r >= 401 && r <= 405) || (r >= 501 && r <= 503);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::write_scratch_file("hoehe.ini", fuzz::height_model_text());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input input(data, size);
    const uint8_t source_type_selector = input.byte();
    const uint8_t target_type_selector = input.byte();
    const uint8_t source_ellipsoid_selector = input.byte();
    const uint8_t target_ellipsoid_selector = input.byte();
    const int32_t source_height_flag = height_flag(input.byte());
    const int32_t target_height_flag = height_flag(input.byte());
    input.byte();
    input.byte();
    int32_t zone_number;
    input.read(&zone_number, sizeof zone_number);
    double in[3];
    input.read(in, sizeof in);
    double source_record[LAGETRANS_RECORD_SIZE];
    double target_record[LAGETRANS_RECORD_SIZE];
    input.read(source_record, sizeof source_record);
    input.read(target_record, sizeof target_record);
    static_assert(kFixedSize == 612, "input layout");

    const std::size_t types = sizeof kTypes / sizeof kTypes[0] - 1;
    const std::size_t ellipsoids = sizeof kEllipsoids / sizeof kEllipsoids[0] - 1;
    const std::vector<lagetrans_char> source_type_text = input.text();
    const std::vector<lagetrans_char> target_type_text = input.text();
    const std::vector<lagetrans_char> source_ellipsoid_text = input.text();
    const std::vector<lagetrans_char> target_ellipsoid_text = input.text();
    const std::vector<lagetrans_char> source_type = select(kTypes, types, source_type_selector, source_type_text);
    const std::vector<lagetrans_char> target_type = select(kTypes, types, target_type_selector, target_type_text);
    const std::vector<lagetrans_char> source_ellipsoid =
        select(kEllipsoids, ellipsoids, source_ellipsoid_selector, source_ellipsoid_text);
    const std::vector<lagetrans_char> target_ellipsoid =
        select(kEllipsoids, ellipsoids, target_ellipsoid_selector, target_ellipsoid_text);
    const std::vector<lagetrans_char> directory = fuzz::wide(fuzz::scratch_dir());

    fuzz::Guarded<double> out(4);
    const int32_t result = transr_dll(in, source_type.data(), target_type.data(), out.data(),
                                      source_ellipsoid.data(), source_record, target_ellipsoid.data(),
                                      target_record, zone_number, source_height_flag,
                                      target_height_flag, directory.data());
    FUZZ_CHECK(out.guards_intact());
    FUZZ_CHECK(result == 0 || ends_transformation(result) || is_model_code(result));
    if (ends_transformation(result)) {
        FUZZ_CHECK(out.data()[0] == 0 && out.data()[1] == 0 && out.data()[2] == 0);
    }

    // in and out may be the same array.
    fuzz::Guarded<double> shared(4);
    std::memcpy(shared.data(), in, sizeof in);
    const int32_t shared_result = transr_dll(shared.data(), source_type.data(), target_type.data(),
                                             shared.data(), source_ellipsoid.data(), source_record,
                                             target_ellipsoid.data(), target_record, zone_number,
                                             source_height_flag, target_height_flag, directory.data());
    FUZZ_CHECK(shared.guards_intact());
    FUZZ_CHECK(shared_result == result);
    FUZZ_CHECK(std::memcmp(shared.data(), out.data(), 4 * sizeof(double)) == 0);
    return 0;
}
