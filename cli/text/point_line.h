// Lines of point files without a header row: "[id] x y [h]", one point per
// line, the fields separated by blanks or tabs, by commas or by semicolons.
// Lines that are blank or whose first non-blank character is "#" carry no
// point.
//
// x is the northing (or latitude, or geocentric X), y the easting (or
// longitude, or geocentric Y), h the height (or geocentric Z), as the
// library orders its point arrays; with the easting first ("Rechtswert
// Hochwert", --order yx) the lines are "[id] y x [h]". Angles are decimal
// degrees.
#ifndef LAGETRANS_CLI_POINT_LINE_H
#define LAGETRANS_CLI_POINT_LINE_H

#include <cstdint>
#include <string>
#include <string_view>

#include "text/decimal_mark.h"

// Decimals of the output numbers: metres, and the degrees of a geographic
// target.
struct Precision {
    int metres = 4;   // a tenth of a millimetre
    int degrees = 9;  // about a tenth of a millimetre on the ground
};

// What the user said about the form of the lines; the rest is detected.
struct LineRules {
    char decimal_mark = 0;       // '.' or ',' to force it; 0: from the data records
    bool easting_first = false;  // "[id] y x [h]"
};

// How the points of one file are read and written; decided by its first
// data line.
struct LineFormat {
    // ' ' or '\t': fields separated by runs of blanks and tabs (written
    // back with the character the first data line used); ',' or ';':
    // fields separated by that character, blanks around a field ignored.
    char separator = ' ';
    bool has_id = false;
    char decimal_mark = '.';
    bool easting_first = false;
    Precision precision;
};

struct PointLine {
    std::string_view id;  // empty without an id column; points into the line
    double in[3];         // x, y, h (0 when the line gives no height)
};

enum class CoordinateKind { plane, geographic, geocentric };

// Heights of a point that no height model stands behind (its code is from
// 1000 on): out[2] and out[3].
struct MissingHeights {
    bool ellipsoidal = false;
    bool normal = false;
};

// The text written in place of a value that was not computed.
extern const char *const kMissingValue;

// True for a blank line or a "#" comment line.
bool is_comment_or_blank(std::string_view line);

// The format that a first data line shows: the separator (";" before ","
// before blanks; a line with commas that does not split into a point at
// them is separated by blanks or tabs), the line's decimal mark (a point
// unless the numbers only read with a comma, or as rules force it; a
// comma never with commas as separator), and whether it begins with an
// id. Two numbers are x y; three numbers are x y h; a non-number and two
// numbers are id x y; four fields are id x y h. False when the line is
// none of these. Numbers may be grouped by thousands (parse_grouped_decimal;
// a blank separates groups only with semicolons or commas as separator).
bool detect_format(std::string_view line, const LineRules &rules, LineFormat *format);
bool detect_format(std::string_view line, LineFormat *format);

// Reads a data line in format: with an id column "id x y [h]", without one
// "x y [h]". False when the line does not have that form or a coordinate
// is not a finite decimal number.
bool parse_point_line(std::string_view line, const LineFormat &format, PointLine *point);

// Adds the coordinates of a data line in format to the evidence on the
// file's decimal mark (number: its line number); a line without the form
// adds nothing.
void add_line_mark_evidence(std::string_view line, std::int64_t number, const LineFormat &format,
                            MarkEvidence *evidence);

// Appends the output line of a transformed point (without line end): the
// id when the format has one, then out[0] to out[3] (out[1] before out[0]
// with the easting first), the heights marked missing written as
// kMissingValue. Metres are written with precision.metres decimals, the
// degrees of a geographic target with precision.degrees.
void append_point(std::string *text, const LineFormat &format, std::string_view id,
                  CoordinateKind kind, const double *out, MissingHeights missing = {});

// Appends the output line of a point that failed: the id when the format
// has one, then "error" and the reason (the result code) in place of the
// coordinates.
void append_failure(std::string *text, const LineFormat &format, std::string_view id,
                    std::string_view reason);
void append_failure(std::string *text, const LineFormat &format, std::string_view id,
                    std::int32_t code);

#endif
