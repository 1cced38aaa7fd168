// Texts of small height models for the tests: the 29 value lines, the two
// range lines and a grid, each line open to replacement.
#ifndef LAGETRANS_TESTS_HEIGHT_HEIGHT_MODEL_TEXT_H
#define LAGETRANS_TESTS_HEIGHT_HEIGHT_MODEL_TEXT_H

#include <cstdio>
#include <string>
#include <vector>

namespace height_test {

// GRS80 semi-axes, metres.
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80B = 6356752.314140356;

// Radians per degree, as the library uses it.
constexpr double kDegree = 0.0174532925199433;

inline std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Grid values, seven to a line, as one stream.
inline std::string grid_lines(const std::vector<double> &values) {
    std::string text;
    for (size_t m = 0; m < values.size(); ++m) {
        text += number(values[m]);
        text += (m % 7 == 6 || m + 1 == values.size()) ? "\n" : " ";
    }
    return text;
}

// A height model with Bessel axes equal to GRS80, a neutral datum
// transformation and the fundamental-point term switched off: the
// undulation is then the grid's bilinear value at the input position.
struct ModelText {
    std::vector<std::string> lines;  // lines 1 to 31, index 0 = line 1
    std::string grid;

    ModelText(const std::string &longitude_range, const std::string &latitude_range,
              const std::string &grid_text)
        : grid(grid_text) {
        lines = {number(kGrs80A) + " m", number(kGrs80B) + " m", number(kGrs80A) + " m",
                 number(kGrs80B) + " m"};
        for (int i = 0; i < 20; ++i) lines.push_back((i == 6 || i == 16) ? "1" : "0");
        for (int i = 0; i < 5; ++i) lines.push_back("0");
        lines.push_back(longitude_range);
        lines.push_back(latitude_range);
    }

    // Replaces line number (from 1).
    ModelText &set(int line, const std::string &text) {
        lines[line - 1] = text;
        return *this;
    }

    // The file without its key line.
    std::string body() const {
        std::string text;
        for (const std::string &line : lines) text += line + "\n";
        return text + grid;
    }

    // The plain file, key 0.
    std::string text() const { return "0\n" + body(); }
};

}  // namespace height_test

#endif
