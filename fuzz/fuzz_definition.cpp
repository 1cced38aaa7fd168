// The system definition reader: the input is a definition file, read
// through transla_dll (source role) and translz_dll (target role)
//   - as a plain ".tra" file,
//   - as a ".tr0" file exactly as given (the bytes begin with the key),
//   - scrambled into a ".tr0" file with a key chosen from the input, so
//     that a valid plain file also reaches the end of the scrambled path.
// The Lagestatus asked for is the number at the head of the first
// significant line, so that valid files get past line 1.
//
// Contracts checked for each reading:
// - the result is one of the reader's codes for its role;
// - the record is written in full on success and not at all otherwise;
// - the three names end within 100, 11 and 14 units, and hold what the
//   lines before the failing one gave (a name not reached is empty);
// - a successful record passes the line checks (latitude in -90..90
//   degrees, longitude 0 or more, semi-axes above 0);
// - the zone number is 0 when the reading failed before line 6;
// - both roles agree: same names, same codes up to line 20, the target
//   role failing at or before the source role's failing datum line, and
//   the same non-datum slots;
// - nothing is written outside the caller's buffers.
#include <cctype>
#include <cstdlib>

#include "config/scrambling.h"
#include "fuzz_support.h"

namespace {

constexpr double kDegree = 0.0174532925199433;

bool is_blank(unsigned char c) { return std::isspace(c) != 0; }

// The number at the head of the first significant line after skip_lines
// physical lines (0 when there is none).
int32_t leading_lagestatus(const std::string &text, int skip_lines) {
    std::size_t i = 0;
    for (int k = 0; k < skip_lines && i < text.size(); ++k) {
        const std::size_t end = text.find('\n', i);
        i = (end == std::string::npos) ? text.size() : end + 1;
    }
    while (i < text.size()) {
        while (i < text.size() && is_blank(static_cast<unsigned char>(text[i]))) ++i;
        if (i < text.size() && text[i] == '#') {
            const std::size_t end = text.find('\n', i);
            i = (end == std::string::npos) ? text.size() : end + 1;
            continue;
        }
        break;
    }
    if (i >= text.size()) return 0;
    const std::string line = text.substr(i, text.find('\n', i) - i);
    return static_cast<int32_t>(std::strtol(line.c_str(), nullptr, 10));
}

// The scrambled form of text with key (key header included), by the
// library's own scrambling. A byte that cannot be stored (it would read as
// a line feed) is kept.
std::string scramble(const std::string &text, int key) {
    std::string out = std::to_string(key) + "\n";
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(i, end - i);
        scramble_line(line.data(), line.size(), key, &line[0]);
        for (std::size_t k = 0; k < line.size(); ++k) {
            out.push_back(line[k] == '\n' ? text[i + k] : line[k]);
        }
        if (end < text.size()) out.push_back('\n');
        i = end + 1;
    }
    return out;
}

bool begins_with_keyword(const std::string &type) {
    return type.compare(0, 7, "Soldner") == 0 || type.compare(0, 13, "Gauss-Krueger") == 0 ||
           type.compare(0, 12, "Geozentrisch") == 0 || type.compare(0, 12, "Geographisch") == 0;
}

// One reading's outputs, each between guard zones.
struct Reading {
    fuzz::Guarded<lagetrans_char> system_name{LAGETRANS_SYSTEM_NAME_SIZE};
    fuzz::Guarded<lagetrans_char> ellipsoid_name{LAGETRANS_ELLIPSOID_NAME_SIZE};
    fuzz::Guarded<lagetrans_char> projection_type{LAGETRANS_PROJECTION_TYPE_SIZE};
    fuzz::Guarded<int32_t> zone_number{1};
    fuzz::Guarded<double> record{LAGETRANS_RECORD_SIZE};
    int32_t result = -1;
    std::string system, ellipsoid, type;
};

void read_definition(int mode, const std::vector<lagetrans_char> &directory, int32_t flag,
                     int32_t lagestatus, Reading *reading) {
    const std::vector<lagetrans_char> base_name = fuzz::wide("sys");
    if (mode == 0) {
        reading->result = transla_dll(directory.data(), base_name.data(), flag, lagestatus,
                                      reading->system_name.data(), reading->ellipsoid_name.data(),
                                      reading->projection_type.data(), reading->record.data());
    } else {
        reading->result = translz_dll(directory.data(), base_name.data(), flag, lagestatus,
                                      reading->system_name.data(), reading->ellipsoid_name.data(),
                                      reading->projection_type.data(), reading->zone_number.data(),
                                      reading->record.data());
    }

    FUZZ_CHECK(reading->system_name.guards_intact());
    FUZZ_CHECK(reading->ellipsoid_name.guards_intact());
    FUZZ_CHECK(reading->projection_type.guards_intact());
    FUZZ_CHECK(reading->zone_number.guards_intact());
    FUZZ_CHECK(reading->record.guards_intact());
    FUZZ_CHECK(fuzz::terminated_length(reading->system_name.data(), LAGETRANS_SYSTEM_NAME_SIZE) >= 0);
    FUZZ_CHECK(fuzz::terminated_length(reading->ellipsoid_name.data(), LAGETRANS_ELLIPSOID_NAME_SIZE) >= 0);
    FUZZ_CHECK(fuzz::terminated_length(reading->projection_type.data(), LAGETRANS_PROJECTION_TYPE_SIZE) >= 0);
    reading->system = fuzz::narrow(reading->system_name.data());
    reading->ellipsoid = fuzz::narrow(reading->ellipsoid_name.data());
    reading->type = fuzz::narrow(reading->projection_type.data());

    const int32_t r = reading->result;
    const bool datum_code = mode == 0 ? (r >= 29 && r <= 48) : (r >= 70 && r <= 89);
    FUZZ_CHECK(r == 0 || r == 100 || (r >= 8 && r <= 28) || datum_code);

    // The record: all or nothing.
    if (r == 0) {
        FUZZ_CHECK(reading->record.none_untouched());
        const double *record = reading->record.data();
        FUZZ_CHECK(record[LAGETRANS_ORIGIN_LAT] >= -90 * kDegree &&
                   record[LAGETRANS_ORIGIN_LAT] <= 90 * kDegree);
        FUZZ_CHECK(record[LAGETRANS_ORIGIN_LON] >= 0);
        FUZZ_CHECK(record[LAGETRANS_SEMI_MAJOR] > 0 && record[LAGETRANS_SEMI_MINOR] > 0);
    } else {
        FUZZ_CHECK(reading->record.all_untouched());
    }

    // Names are filled line by line: lines 2, 3 and 4.
    const bool has_system = !reading->system.empty();
    const bool has_ellipsoid = !reading->ellipsoid.empty();
    const bool has_type = !reading->type.empty();
    if (r >= 8 && r <= 10) {
        FUZZ_CHECK(!has_system && !has_ellipsoid && !has_type);
    } else if (r == 11) {
        FUZZ_CHECK(has_system && !has_ellipsoid && !has_type);
    } else if (r == 12) {
        FUZZ_CHECK(has_system && has_ellipsoid);
    } else if (r == 100) {
        FUZZ_CHECK(!has_ellipsoid || has_system);
        FUZZ_CHECK(!has_type || (has_ellipsoid && begins_with_keyword(reading->type)));
    } else {
        FUZZ_CHECK(has_system && has_ellipsoid && begins_with_keyword(reading->type));
    }

    if (mode == 1) {
        if (r >= 8 && r <= 13) FUZZ_CHECK(*reading->zone_number.data() == 0);
        FUZZ_CHECK(!reading->zone_number.untouched(0));
    } else {
        FUZZ_CHECK(reading->zone_number.untouched(0));
    }
}

// The two roles read the same lines 1 to 20; only the datum lines differ,
// and a datum line that the target role accepts the source role accepts too.
void check_roles_agree(const Reading &source, const Reading &target) {
    FUZZ_CHECK(source.system == target.system);
    FUZZ_CHECK(source.ellipsoid == target.ellipsoid);
    FUZZ_CHECK(source.type == target.type);
    const int32_t r0 = source.result;
    const int32_t r1 = target.result;
    if (r0 >= 8 && r0 <= 28) {
        FUZZ_CHECK(r1 == r0);
    } else if (r0 >= 29 && r0 <= 48) {
        FUZZ_CHECK(r1 >= 70 && r1 <= r0 - 29 + 70);
    } else {
        FUZZ_CHECK(r1 == r0 || (r1 >= 70 && r1 <= 89));
    }
    if (r0 == 0 && r1 == 0) {
        static const int kPlaneSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24, 25};
        for (int slot : kPlaneSlots) {
            FUZZ_CHECK(std::memcmp(&source.record.data()[slot], &target.record.data()[slot],
                                   sizeof(double)) == 0);
        }
    }
}

void read_both_roles(const std::vector<lagetrans_char> &directory, int32_t flag,
                     int32_t lagestatus) {
    Reading source;
    Reading target;
    read_definition(0, directory, flag, lagestatus, &source);
    read_definition(1, directory, flag, lagestatus, &target);
    check_roles_agree(source, target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::vector<lagetrans_char> directory = fuzz::wide(fuzz::scratch_dir());

    // Plain: any flag other than 1 opens the ".tra" file.
    fuzz::write_scratch_file("sys.tra", text);
    read_both_roles(directory, size % 3 == 0 ? 2 : 0, leading_lagestatus(text, 0));

    // The bytes as a scrambled file: they begin with the key.
    fuzz::write_scratch_file("sys.tr0", text);
    read_both_roles(directory, 1, leading_lagestatus(text, 1));

    // The bytes scrambled with a key of 2 to 12.
    fuzz::write_scratch_file("sys.tr0", scramble(text, 2 + static_cast<int>(size % 11)));
    read_both_roles(directory, 1, leading_lagestatus(text, 0));
    return 0;
}
