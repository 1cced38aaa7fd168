#include "height/grid_range.h"

#include <cstdio>
#include <cstring>

#include "config/line_reader.h"

namespace {

// The Latin-1 degree sign that marks a sexagesimal range line.
constexpr char kDegreeSign = '\xB0';

// One sexagesimal angle in decimal degrees; false unless degrees lie in 0
// to 359, minutes in 0 to 59 and seconds in 0 to 60 (a leap of the count
// to 60 seconds is accepted as written).
bool sexagesimal_angle(unsigned degrees, unsigned minutes, double seconds, double *angle) {
    if (degrees > 359 || minutes > 59 || !(seconds >= 0.0 && seconds <= 60.0)) return false;
    *angle = degrees + minutes / 60.0 + seconds / 3600.0;
    return true;
}

bool parse_sexagesimal(const char *line, GridRange *range) {
    // Degrees and minutes are read as unsigned, so a negative count wraps
    // around and fails the range check.
    unsigned d[3], m[3];
    double s[3];
    char word[kLineBufferSize];
    const int items = std::sscanf(line, "%u\xB0%u'%lf\"%u\xB0%u'%lf\"%u\xB0%u'%lf\"%s",
                                  &d[0], &m[0], &s[0], &d[1], &m[1], &s[1], &d[2], &m[2],
                                  &s[2], word);
    if (items != 9 && items != 10) return false;
    double lower, upper, spacing;
    if (!sexagesimal_angle(d[0], m[0], s[0], &lower)) return false;
    if (!sexagesimal_angle(d[1], m[1], s[1], &upper)) return false;
    if (!sexagesimal_angle(d[2], m[2], s[2], &spacing)) return false;
    if (!(upper - lower > 0.0) || !(spacing > 0.0)) return false;
    *range = GridRange{lower, upper, spacing};
    return true;
}

bool parse_decimal(const char *line, GridRange *range) {
    double lower, upper, spacing;
    char word[kLineBufferSize];
    const int items = std::sscanf(line, "%lf %lf %lf %s", &lower, &upper, &spacing, word);
    if (items != 3 && items != 4) return false;
    if (!(lower >= 0.0) || !(upper >= 0.0) || !(spacing > 0.0) || !(upper - lower > 0.0)) {
        return false;
    }
    *range = GridRange{lower, upper, spacing};
    return true;
}

}  // namespace

bool parse_range_line(const char *line, GridRange *range) {
    if (std::strchr(line, kDegreeSign) != nullptr) return parse_sexagesimal(line, range);
    return parse_decimal(line, range);
}
