// One point from DHDN Gauss-Krueger zone 3 to ETRS89 / UTM zone 32 with the
// installed example systems, as the prepared transformation gives it and
// as trans_dll gives it.
#include <lagetrans/prepared.hpp>

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    try {
        const lagetrans::Directory directory(argv[1]);
        const lagetrans::Transformation transformation(directory, 103, 432,
                                                       lagetrans::HeightMode::normal);
        double out[4];
        const std::int32_t code = transformation.transform(5650000.25, 3500000.5, 100.0, out);
        std::printf("%d %.4f %.4f %.4f %.4f\n", code, out[0], out[1], out[2], out[3]);
        return code == 0 ? 0 : 1;
    } catch (const lagetrans::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
