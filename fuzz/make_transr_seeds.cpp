// Writes the seed corpus of fuzz_transr: for every ordered pair of the
// given definition files, the source record (source role), the target
// record (target role) with its zone number, and a point in the source
// system (52.3 N, 13.2 E, 60 m carried into it from Bessel geographic
// coordinates), once with ellipsoidal and once with normal heights.
//
//   make_transr_seeds OUTPUT_DIR DIR/NAME.tra ...
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_systems.h"

namespace {

// One definition file read in both roles. A seed takes source_record and point from one System and
// target_record and zone_number from another, so each entry must hold both sets.
struct System {
    std::string base_name;
    std::string type, ellipsoid;
    double source_record[LAGETRANS_RECORD_SIZE];
    // zone_number belongs with this record: both are filled by the same translz_dll call.
    double target_record[LAGETRANS_RECORD_SIZE];
    int32_t zone_number = 0;
    // X, Y and height in this system; stays 0, 0, 0 when the point could not be carried into it.
    double point[3] = {0, 0, 0};
};

// Appends a text as 16-bit units and a 0 unit.
void append_text(std::vector<unsigned char> *bytes, const std::string &text) {
    // Going through unsigned char keeps Latin-1 letters above 0x7F positive: 0xFC becomes the unit
    // 0x00FC, not 0xFFFC as a sign-extended char would.
    for (unsigned char c : text) {
        const lagetrans_char unit = c;
        bytes->insert(bytes->end(), reinterpret_cast<const unsigned char *>(&unit),
                      reinterpret_cast<const unsigned char *>(&unit) + sizeof unit);
    }
    // Written for an empty text too, because the fuzz target finds the next text only by this 0
    // unit.
    const lagetrans_char end = 0;
    bytes->insert(bytes->end(), reinterpret_cast<const unsigned char *>(&end),
                  reinterpret_cast<const unsigned char *>(&end) + sizeof end);
}

// Copies the values' memory as it stands, in the host's byte order, which is how the fuzz target
// reads them back. T must therefore be a plain type such as int32_t or double.
template <typename T>
void append(std::vector<unsigned char> *bytes, const T *values, std::size_t count) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(values);
    bytes->insert(bytes->end(), p, p + sizeof(T) * count);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR DIR/NAME.tra ...\n", argv[0]);
        return 2;
    }
    const std::string output_dir = argv[1];
    std::vector<System> systems;
    for (int i = 2; i < argc; ++i) {
        std::string path = argv[i];
        // Splits the path the way the library wants it: "data/a.tra" gives the directory "data"
        // and the base name "a", while a bare "a.tra" gives "." and "a".
        const std::size_t slash = path.rfind('/');
        const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        base = base.substr(0, base.rfind('.'));
        // The Lagestatus is the number at the file's head.
        int32_t lagestatus = 0;
        // The library requires the Lagestatus the file declares, so it is read here first. It
        // stays 0 if the file cannot be opened or its first line that is neither blank nor a
        // comment has no number.
        if (std::FILE *file = std::fopen(path.c_str(), "r")) {
            char line[1000];
            while (std::fgets(line, sizeof line, file) != nullptr) {
                const char *p = line;
                while (*p == ' ' || *p == '\t') ++p;
                if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0') continue;
                std::sscanf(p, "%d", &lagestatus);
                break;
            }
            std::fclose(file);
        }
        System system;
        system.base_name = base;
        lagetrans_char name[LAGETRANS_SYSTEM_NAME_SIZE], ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE],
            type[LAGETRANS_PROJECTION_TYPE_SIZE];
        const std::vector<lagetrans_char> wide_directory = fuzz::wide(directory);
        const std::vector<lagetrans_char> wide_base = fuzz::wide(base);
        // Flag 0 makes the library open the plain ".tra" file.
        const int32_t source_result = transla_dll(wide_directory.data(), wide_base.data(), 0, lagestatus,
                                                  name, ellipsoid, type, system.source_record);
        const int32_t target_result =
            translz_dll(wide_directory.data(), wide_base.data(), 0, lagestatus, name, ellipsoid, type,
                        &system.zone_number, system.target_record);
        // A file must load in both roles to be used; a failing one is reported and left out
        // without changing the exit code.
        if (source_result != 0 || target_result != 0) {
            std::fprintf(stderr, "%s: results %d and %d, skipped\n", path.c_str(), source_result,
                         target_result);
            continue;
        }
        system.type = fuzz::narrow(type);
        system.ellipsoid = fuzz::narrow(ellipsoid);

        double bessel[LAGETRANS_RECORD_SIZE];
        fuzz::bessel_record(bessel);
        const double geographic[3] = {52.3, 13.2, 60.0};
        double out[4];
        const std::vector<lagetrans_char> geo_type = fuzz::wide("Geographisch");
        const std::vector<lagetrans_char> bessel_name = fuzz::wide("Bessel");
        const std::vector<lagetrans_char> none = fuzz::wide("");
        // The system is the target here, hence its target record and zone number. Any nonzero
        // result leaves the point at zero, but the system is still kept.
        if (transr_dll(geographic, geo_type.data(), type, out, bessel_name.data(), bessel, ellipsoid,
                       system.target_record, system.zone_number, 0, 0, none.data()) == 0) {
            std::memcpy(system.point, out, sizeof system.point);
        }
        systems.push_back(system);
    }

    int written = 0;
    // A system is also paired with itself, so n systems give 2 * n * n seeds, for example 18 from
    // 3.
    for (const System &source : systems) {
        for (const System &target : systems) {
            // The pass number becomes the source height byte: 0 is even and gives flag 0, 1 is odd
            // and gives -1. The target byte is 1 in both passes, so a normal height is always
            // requested.
            for (int normal = 0; normal < 2; ++normal) {
                // Free-text selectors: 6 for the types, 5 for the ellipsoids.
                std::vector<unsigned char> bytes = {6, 6, 5, 5, static_cast<unsigned char>(normal), 1,
                                                    0, 0};
                // The order and sizes must match the fuzz target's layout: 8 bytes so far, then 4
                // + 24 + 288 + 288, which puts the texts at byte 612.
                append(&bytes, &target.zone_number, 1);
                append(&bytes, source.point, 3);
                append(&bytes, source.source_record, LAGETRANS_RECORD_SIZE);
                append(&bytes, target.target_record, LAGETRANS_RECORD_SIZE);
                append_text(&bytes, source.type);
                append_text(&bytes, target.type);
                append_text(&bytes, source.ellipsoid);
                append_text(&bytes, target.ellipsoid);
                const std::string path = output_dir + "/" + source.base_name + "-" + target.base_name +
                                         (normal ? "-normal" : "-ellipsoidal");
                // The output directory must already exist. A failure stops the run with the seeds
                // written so far left in place.
                std::FILE *file = std::fopen(path.c_str(), "wb");
                if (file == nullptr) {
                    std::perror(path.c_str());
                    return 1;
                }
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
                ++written;
            }
        }
    }
    std::printf("%d seeds from %zu systems\n", written, systems.size());
    return 0;
}
