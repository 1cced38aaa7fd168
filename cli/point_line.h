// Lines of point files: "[id] x y [h]", one point per line, the fields
// separated by blanks or tabs, by commas or by semicolons. Lines that are
// blank or whose first non-blank character is "#" carry no point.
//
// x is the northing (or latitude, or geocentric X), y the easting (or
// longitude, or geocentric Y), h the height (or geocentric Z), as the
// library orders its point arrays. Angles are decimal degrees.
#ifndef LAGETRANS_CLI_POINT_LINE_H
#define LAGETRANS_CLI_POINT_LINE_H

#include <cstdint>
#include <string>

// How the points of one file are written; decided by its first data line.
struct LineFormat {
    // ' ' or '\t': fields separated by runs of blanks and tabs (written
    // back with the character the first data line used); ',' or ';':
    // fields separated by that character, blanks around a field ignored.
    char separator = ' ';
    bool has_id = false;
};

struct PointLine {
    std::string id;   // empty without an id column
    double in[3];     // x, y, h (0 when the line gives no height)
};

enum class CoordinateKind { plane, geographic, geocentric };

// True for a blank line or a "#" comment line.
bool is_comment_or_blank(const std::string &line);

// The format that a first data line shows: the separator (";" before ","
// before blanks), and whether it begins with an id. Two numbers are x y;
// three numbers are x y h; a non-number and two numbers are id x y; four
// fields are id x y h. False when the line is none of these.
bool detect_format(const std::string &line, LineFormat *format);

// Reads a data line in format: with an id column "id x y [h]", without one
// "x y [h]". False when the line does not have that form or a coordinate
// is not a finite decimal number.
bool parse_point_line(const std::string &line, const LineFormat &format, PointLine *point);

// Appends the output line of a transformed point (without line end): the
// id when the format has one, then out[0] to out[3]. Metres are written
// with 4 decimals, the degrees of a geographic target with 9.
void append_point(std::string *text, const LineFormat &format, const std::string &id,
                  CoordinateKind kind, const double *out);

// Appends the output line of a point that failed: the id when the format
// has one, then "error" and the result code in place of the coordinates.
void append_failure(std::string *text, const LineFormat &format, const std::string &id,
                    std::int32_t code);

#endif
