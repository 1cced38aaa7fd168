// A small height model "hoehe.ini" for the transformation tests: the real
// Bessel and GRS80 axes, the DHDN -> ETRS89 shift as the datum of the model,
// no fundamental-point term, and a grid over Germany (5 to 16 degrees east,
// 46 to 56 degrees north, 1 degree spacing).
#ifndef LAGETRANS_TESTS_CORE_HEIGHT_MODEL_FIXTURE_H
#define LAGETRANS_TESTS_CORE_HEIGHT_MODEL_FIXTURE_H

#include <cstdio>
#include <string>

#include "core/test_records.h"

namespace height_fixture {

inline std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Lines 1 and 2 (the Bessel axes) can be replaced, or left out with "".
struct Model {
    std::string bessel_a = number(records::kBesselA) + " m";
    std::string bessel_b = number(records::kBesselB) + " m";
    double undulation = 42.0;  // every grid value, metres

    std::string text() const {
        std::string t = "0\n# height model for the tests\n";
        if (!bessel_a.empty()) t += bessel_a + "\n";
        if (bessel_b.empty()) return t;
        t += bessel_b + "\n";
        t += number(records::kGrs80A) + "\n" + number(records::kGrs80B) + "\n";
        for (double v : records::kShiftT) t += number(v) + "\n";
        for (double v : records::kShiftR) t += number(v) + "\n";
        t += number(records::kShiftScale) + "\n";
        t += "0\n0\n0\n";                          // reduction point
        t += "0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n";     // no intermediate system
        t += "0\n0\n0\n0\n0\n";                    // Rauenberg: term off
        t += "5 16 1 longitude\n46 56 1 latitude\n";
        const int values = 12 * 11;
        for (int m = 0; m < values; ++m) {
            t += number(undulation);
            t += (m % 7 == 6 || m + 1 == values) ? "\n" : " ";
        }
        return t;
    }
};

}  // namespace height_fixture

#endif
