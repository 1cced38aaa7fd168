// Fixed systems and a small valid height model for the fuzz targets that
// transform points: a Bessel and a GRS80 definition record (geographic
// coordinates, no plane reductions) and a "hoehe.ini" whose grid covers
// 5 to 16 degrees of longitude and 47 to 56 degrees of latitude.
#ifndef LAGETRANS_FUZZ_SYSTEMS_H
#define LAGETRANS_FUZZ_SYSTEMS_H

#include <cstdio>
#include <string>

#include "lagetrans.h"

namespace fuzz {

constexpr double kArcSecond = 0.0174532925199433 / 3600.0;

// A record without plane reductions on the given semi-axes; the datum set
// is neutral.
inline void neutral_record(double a, double b, double *record) {
    for (int i = 0; i < LAGETRANS_RECORD_SIZE; ++i) record[i] = 0.0;
    record[LAGETRANS_MERIDIAN_SCALE] = 1.0;
    record[LAGETRANS_PLANE_SCALE] = 1.0;
    record[LAGETRANS_DATUM_SCALE] = 1.0;
    record[LAGETRANS_INTER_SCALE] = 1.0;
    record[LAGETRANS_SEMI_MAJOR] = a;
    record[LAGETRANS_SEMI_MINOR] = b;
}

inline void bessel_record(double *record) { neutral_record(6377397.155, 6356078.96282, record); }

// GRS80 with the seven parameters of the German DHDN: in the source role
// they take GRS80 into the Bessel datum, in the target role (sign = +1) the
// other way.
inline void grs80_record(int sign, double *record) {
    neutral_record(6378137.0, 6356752.31414, record);
    record[LAGETRANS_DATUM_TX] = sign * 598.1;
    record[LAGETRANS_DATUM_TY] = sign * 73.7;
    record[LAGETRANS_DATUM_TZ] = sign * 418.2;
    record[LAGETRANS_DATUM_RX] = sign * 0.202 * kArcSecond;
    record[LAGETRANS_DATUM_RY] = sign * 0.045 * kArcSecond;
    record[LAGETRANS_DATUM_RZ] = sign * -2.455 * kArcSecond;
    record[LAGETRANS_DATUM_SCALE] = 1.0 + sign * 6.7e-6;
}

// A valid plain height model: Bessel and GRS80 axes, the DHDN shift into
// GRS80, Rauenberg, a decimal longitude range and a sexagesimal latitude
// range, and 12 x 10 grid values seven to a line.
inline std::string height_model_text() {
    std::string text =
        "0\n"
        "# Bessel\n"
        "6377397.155 m\n"
        "6356078.96282 m\n"
        "# GRS80\n"
        "6378137.0 m\n"
        "6356752.31414 m\n"
        "# Bessel -> GRS80\n"
        "598.1 m\n73.7 m\n418.2 m\n"
        "9.7932e-07 rad\n2.1817e-07 rad\n-1.19021e-05 rad\n"
        "1.0000067\n"
        "0 m\n0 m\n0 m\n"
        "# no intermediate system\n"
        "0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n"
        "# Rauenberg\n"
        "13.3852 Grad\n52.4180 Grad\n2.0 Sekunden\n1.5 Sekunden\n0.0 m\n"
        "5.0 16.0 1.0 Laenge\n"
        "47\xB0" "0'0\" 56\xB0" "0'0\" 1\xB0" "0'0\" Breite\n";
    int column = 0;
    for (int row = 0; row < 10; ++row) {
        for (int lon = 0; lon < 12; ++lon) {
            const double value = 36.0 + 0.8 * row + 0.35 * lon + 0.01 * ((row * lon) % 5);
            char number[32];
            std::snprintf(number, sizeof number, "%.3f", value);
            text += number;
            text += (++column % 7 == 0) ? "\n" : "  ";
        }
    }
    text += "\n";
    return text;
}

}  // namespace fuzz

#endif
