// A C++ program on Windows that links the static library of the prepared
// transformations and uses single-precision sines and cosines as well: the
// compiler joins those into mingw-w64's sincosf, whose object also defines
// sincos, so the library must not define sincos itself. Prints the sine and
// cosine of 0.5 and the example point of GK zone 3 in UTM 32; exits 1 when
// the transformation fails. scripts/test-windows.sh runs it under Wine.
#include <cmath>
#include <cstdio>

#include "lagetrans/prepared.hpp"

int main(int argc, char **argv) {
    const char *directory = argc > 1 ? argv[1] : "data/systems";
    const float angle = 0.5f * static_cast<float>(argc > 2 ? 2 : 1);
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    try {
        const lagetrans::Directory systems(directory);
        const lagetrans::Transformation gk3_to_utm32(systems, 103, 432);
        double out[4];
        const std::int32_t code = gk3_to_utm32.transform(5650000.25, 3500000.5, 100.0, out);
        std::printf("sin %.6f cos %.6f code %d x %.4f y %.4f\n", sine, cosine, code, out[0],
                    out[1]);
        return code == 0 ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
