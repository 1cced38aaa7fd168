// The height model reader: the input is the file "hoehe.ini", read by
// transr_dll's height steps for a point in Germany (50.5 N, 10.5 E, height
// 100 m) in four ways:
//   A  Bessel to the same Bessel system, ellipsoidal height in, normal
//      height out: one reading of the whole model at the source point;
//   B  the same with a normal height in: h = H + N at the source point;
//   C  GRS80 to GRS80 with a normal height in: the iteration through the
//      Bessel datum, which also reads the Bessel axes at the file's head;
//   D  GRS80 to Bessel with an ellipsoidal height in: the model at the
//      target point.
//
// Contracts checked on every input:
// - each result is 0, 1000 + a code of the height model, or (C only) one
//   of the codes that end the transformation;
// - the point itself does not depend on the model: out[0] and out[1] (and
//   out[2] where the height passes unchanged) are bit for bit those of a
//   run without any "hoehe.ini";
// - a failed model gives an undulation of 0: the heights then pass through
//   unchanged;
// - a given normal height comes back unchanged in out[3];
// - codes that end the transformation leave out[0..2] at 0;
// - nothing is written outside the output point.
#include <cmath>

#include "fuzz_support.h"
#include "fuzz_systems.h"

namespace {

constexpr double kLatitude = 50.5;
constexpr double kLongitude = 10.5;
constexpr double kHeight = 100.0;

// A code that compute_undulation returns, reported as 1000 + code.
bool is_model_code(int32_t result) {
    const int32_t c = result - 1000;
    return (c >= 27 && c <= 48) || c == 90 || (c >= 100 && c <= 110) || c == 127 || c == 128;
}

struct Case {
    bool source_bessel;
    bool target_bessel;
    int32_t source_height_flag;
    int32_t target_height_flag;
};

const Case kCases[] = {
    {true, true, 0, -1},    // A
    {true, true, -1, -1},   // B
    {false, false, -1, -1}, // C
    {false, true, 0, -1},   // D
};

struct Output {
    int32_t result;
    double out[4];
};

Output transform(const Case &c, const std::string &directory_text) {
    double source_record[LAGETRANS_RECORD_SIZE];
    double target_record[LAGETRANS_RECORD_SIZE];
    if (c.source_bessel) fuzz::bessel_record(source_record);
    else fuzz::grs80_record(-1, source_record);
    if (c.target_bessel) fuzz::bessel_record(target_record);
    else fuzz::grs80_record(+1, target_record);
    const std::vector<lagetrans_char> type = fuzz::wide("Geographisch");
    const std::vector<lagetrans_char> source_ellipsoid = fuzz::wide(c.source_bessel ? "Bessel" : "GRS80");
    const std::vector<lagetrans_char> target_ellipsoid = fuzz::wide(c.target_bessel ? "Bessel" : "GRS80");
    const std::vector<lagetrans_char> directory = fuzz::wide(directory_text);

    const double in[3] = {kLatitude, kLongitude, kHeight};
    fuzz::Guarded<double> out(4);
    Output output;
    output.result = transr_dll(in, type.data(), type.data(), out.data(), source_ellipsoid.data(),
                               source_record, target_ellipsoid.data(), target_record, 0,
                               c.source_height_flag, c.target_height_flag, directory.data());
    FUZZ_CHECK(out.guards_intact());
    FUZZ_CHECK(out.none_untouched());
    std::memcpy(output.out, out.data(), sizeof output.out);
    return output;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The points without any height model: every height step fails to open it.
const Output &without_model(int i) {
    static const Output outputs[4] = {
        transform(kCases[0], fuzz::scratch_dir() + "/none"),
        transform(kCases[1], fuzz::scratch_dir() + "/none"),
        transform(kCases[2], fuzz::scratch_dir() + "/none"),
        transform(kCases[3], fuzz::scratch_dir() + "/none"),
    };
    return outputs[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::write_scratch_file("hoehe.ini", data, size);
    Output result[4];
    for (int i = 0; i < 4; ++i) result[i] = transform(kCases[i], fuzz::scratch_dir());

    // A: the height model changes out[3] only.
    const Output &a = result[0];
    FUZZ_CHECK(a.result == 0 || is_model_code(a.result));
    for (int k = 0; k < 3; ++k) FUZZ_CHECK(same_bits(a.out[k], without_model(0).out[k]));
    FUZZ_CHECK(a.out[2] == kHeight);
    if (a.result != 0) FUZZ_CHECK(a.out[3] == kHeight);

    // B: the normal height stays, the ellipsoidal height gets N.
    const Output &b = result[1];
    FUZZ_CHECK(b.result == 0 || is_model_code(b.result));
    for (int k = 0; k < 2; ++k) FUZZ_CHECK(same_bits(b.out[k], without_model(1).out[k]));
    FUZZ_CHECK(b.out[3] == kHeight);
    if (b.result != 0) FUZZ_CHECK(b.out[2] == kHeight);
    if (a.result == 0 && b.result == 0 && std::isfinite(a.out[3]) && std::isfinite(b.out[2])) {
        // N enters A as h - N and B as H + N.
        const double n_a = kHeight - a.out[3];
        const double n_b = b.out[2] - kHeight;
        FUZZ_CHECK(std::fabs(n_a - n_b) <= 1e-9 * (1.0 + std::fabs(n_a)));
    }

    // C: the iteration either reproduces the given normal height or stops.
    const Output &c = result[2];
    const bool ends = c.result == 90 || c.result == 92 || c.result == 1027 || c.result == 1028 ||
                      c.result == 1100 || c.result == 1110;
    FUZZ_CHECK(c.result == 0 || ends || is_model_code(c.result));
    if (c.result == 90 || c.result == 92) {
        FUZZ_CHECK(c.out[0] == 0 && c.out[1] == 0 && c.out[2] == 0);
    }
    if (c.result == 0) FUZZ_CHECK(c.out[3] == kHeight);

    // D: the model is read at the target point; the point does not move.
    const Output &d = result[3];
    FUZZ_CHECK(d.result == 0 || is_model_code(d.result));
    for (int k = 0; k < 3; ++k) FUZZ_CHECK(same_bits(d.out[k], without_model(3).out[k]));
    if (d.result != 0) FUZZ_CHECK(d.out[3] == d.out[2]);
    return 0;
}
