#include "height/height_model_file.h"

#include <cstdio>
#include <cstring>

#include "config/line_reader.h"
#include "config/text_file.h"
#include "core/angle_units.h"

namespace {

// Lines 1 to 29 hold one number each; these are their codes on failure.
constexpr int kValueLines = 29;
constexpr std::int32_t kValueLineCode[kValueLines] = {
    27,  28,  127, 128,                              // semi-axes Bessel, GRS80
    29,  30,  31,  32,  33,  34,  35,  36,  37,  38, // Bessel into GRS80
    39,  40,  41,  42,  43,  44,  45,  46,  47,  48, // GRS80 into the intermediate system
    101, 102, 103, 104, 105                          // fundamental point Rauenberg
};

// Line numbers (from 1) of the values that are checked.
constexpr int kLastSemiAxisLine = 4;        // lines 1 to 4: greater than 0
constexpr int kRauenbergLongitudeLine = 25; // lines 25, 26: not negative
constexpr int kRauenbergLatitudeLine = 26;

// Next data line (kind 1 or 2) into line; false at end of file.
bool next_data_line(std::FILE *file, char *line, std::int32_t config_key) {
    for (;;) {
        const int kind = read_config_line(file, line, config_key);
        if (kind == kEndOfFile) return false;
        if (kind >= kDataLine) return true;
    }
}

// A number line: one number, optionally one word, which is not used.
bool read_number(const char *line, double *value) {
    char word[kLineBufferSize];
    const int items = std::sscanf(line, "%lf %s", value, word);
    return items == 1 || items == 2;
}

// The check of value line number line_number (from 1).
bool value_passes_check(int line_number, double value) {
    if (line_number <= kLastSemiAxisLine) return value > 0.0;
    if (line_number == kRauenbergLongitudeLine || line_number == kRauenbergLatitudeLine) {
        return value >= 0.0;
    }
    return true;
}

// Moves the 29 numbers of lines 1 to 29 into the record, converting the
// angles of the fundamental point: degrees to radians, arc seconds to
// radians.
void fill_model(const double *v, HeightModel *model) {
    model->bessel_a = v[0];
    model->bessel_b = v[1];
    model->grs80_a = v[2];
    model->grs80_b = v[3];
    DatumParameters &s = model->bessel_to_grs80;
    s.tx = v[4];
    s.ty = v[5];
    s.tz = v[6];
    s.rx = v[7];
    s.ry = v[8];
    s.rz = v[9];
    s.scale = v[10];
    s.ref_x = v[11];
    s.ref_y = v[12];
    s.ref_z = v[13];
    s.inter_tx = v[14];
    s.inter_ty = v[15];
    s.inter_tz = v[16];
    s.inter_rx = v[17];
    s.inter_ry = v[18];
    s.inter_rz = v[19];
    s.inter_scale = v[20];
    s.inter_ref_x = v[21];
    s.inter_ref_y = v[22];
    s.inter_ref_z = v[23];
    prepare_similarity(s, &model->bessel_to_grs80_prepared);
    model->rauenberg_longitude = v[24] * kRadiansPerDegree;
    model->rauenberg_latitude = v[25] * kRadiansPerDegree;
    model->rauenberg_xi = v[26] * kRadiansPerDegree / 3600.0;
    model->rauenberg_eta = v[27] * kRadiansPerDegree / 3600.0;
    model->rauenberg_zeta = v[28];
}

}  // namespace

std::int32_t height_model_path(const char *directory, char *path) {
    int length;
    if (directory[0] == '\0' || std::strcmp(directory, ".") == 0) {
        length = std::snprintf(path, kHeightModelPathSize, "hoehe.ini");
    } else {
        length = std::snprintf(path, kHeightModelPathSize, "%s%choehe.ini", directory,
                               kPathSeparator);
    }
    // A cut name would open some other file.
    if (length < 0 || length >= kHeightModelPathSize) return kHeightModelCannotOpen;
    return 0;
}

std::int32_t open_height_model(const char *directory, std::FILE **file) {
    char path[kHeightModelPathSize];
    const std::int32_t code = height_model_path(directory, path);
    if (code != 0) return code;
    *file = open_text_file(path);
    return *file == nullptr ? kHeightModelCannotOpen : 0;
}

std::int32_t read_height_model_header(std::FILE *file, std::int32_t *config_key,
                                      HeightModel *model, bool *has_model) {
    *has_model = false;
    if (!read_config_key(file, config_key)) return kHeightModelEndOfFile;

    char line[kLineBufferSize];
    double values[kValueLines];
    for (int i = 0; i < kValueLines; ++i) {
        if (!next_data_line(file, line, *config_key)) {
            // The key alone is an empty model; after the first significant
            // line the file must go on to the grid.
            return i == 0 ? 0 : kHeightModelEndOfFile;
        }
        if (!read_number(line, &values[i]) || !value_passes_check(i + 1, values[i])) {
            return kValueLineCode[i];
        }
    }

    GridRange longitude_range, latitude_range;
    if (!next_data_line(file, line, *config_key)) return kHeightModelEndOfFile;
    if (!parse_range_line(line, &longitude_range)) return kHeightModelLongitudeRange;
    if (!next_data_line(file, line, *config_key)) return kHeightModelEndOfFile;
    if (!parse_range_line(line, &latitude_range)) return kHeightModelLatitudeRange;

    fill_model(values, model);
    model->longitude_range = longitude_range;
    model->latitude_range = latitude_range;
    *has_model = true;
    return 0;
}
