// Tables of points in delimited text with a header row, or with columns
// named by number: every record keeps its fields, the coordinate fields
// are replaced in place by the transformed ones, and the heights and the
// result code are appended.
//
//   Punkt;Rechtswert;Hochwert;Hoehe;Bemerkung
//   P1;3500000,50;5650000,25;100,0;Grenzstein
// becomes (from Lagestatus 100 to 489, normal heights)
//   Punkt;Rechtswert;Hochwert;Hoehe;Bemerkung;h_ell;H_normal;Code
//   P1;32499926,9410;5648179,9188;100,0;Grenzstein;148,0158;100,0000;0
#ifndef LAGETRANS_CLI_DELIMITED_TABLE_H
#define LAGETRANS_CLI_DELIMITED_TABLE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/column_names.h"
#include "text/delimited_fields.h"
#include "text/point_line.h"

struct TableFormat {
    char separator = ';';     // ';', ',', '\t' or ' ' (runs of blanks)
    char decimal_mark = '.';  // of the coordinates read and written
    bool has_header = false;
    ColumnChoice columns;
    CoordinateKind target = CoordinateKind::plane;
    Precision precision;
};

// The separator of a table line: ';' when it has one, else a tab, else
// ',', else blanks.
char table_separator(std::string_view line);

// The fields of a one-line record as UTF-8 text (Latin-1 read as such),
// for the names of a header row. Empty when the record is not complete.
std::vector<std::string> header_names(std::string_view line, char separator);

// How many fields of a one-line record read as numbers, with either
// decimal mark.
size_t number_fields(std::string_view line, char separator);

// The decimal mark of the coordinates of a first data record: forced when
// not 0; else ',' where the separator is not ',' and the x or the y field
// only reads with a comma; else '.'.
char table_decimal_mark(std::string_view record, const TableFormat &format, char forced);

// The names appended to the header row: "h_ell", "H_normal" and "Code";
// "Z" and "Code" for a geocentric target.
void append_header(std::string *text, std::string_view header, const TableFormat &format);

// A data record read: the point, or why it cannot be read.
struct TableRecord {
    double in[3] = {0, 0, 0};
    std::string id;      // the id column's value, empty without one
    std::string reason;  // empty when the record was read
};

// Reads record (a record may hold line feeds inside quoted fields).
void parse_table_record(std::string_view record, const TableFormat &format, TableRecord *point,
                        std::vector<FieldSpan> *fields);

// Appends the output record of a point: the record with the x and y fields
// replaced by out[0] and out[1] (kMissingValue for a point without result:
// code 1 to 999, or valid false), then out[2], out[3] (for a geocentric
// target only out[2]; missing heights and those of a point without result
// as kMissingValue) and code, which is the result code or another reason
// text. fields: those parse_table_record found.
void append_table_record(std::string *text, std::string_view record,
                         const std::vector<FieldSpan> &fields, const TableFormat &format,
                         const double *out, bool valid, MissingHeights missing,
                         std::string_view code);

#endif
