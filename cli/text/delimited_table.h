// Tables of points in delimited text with a header row, or with columns
// named by number: every record keeps its fields, the coordinate fields
// are replaced in place by the transformed ones, and the heights and the
// result code are appended under their own header names.
//
//   Punkt;Rechtswert;Hochwert;Hoehe;Bemerkung
//   P1;3500000,50;5650000,25;100,0;Grenzstein
// becomes (from Lagestatus 100 to 489, normal heights)
//   Punkt;Rechtswert;Hochwert;Hoehe;Bemerkung;h_ell;H_normal;Code
//   P1;32499926,9410;5648179,9188;100,0;Grenzstein;148,0158;100,0000;0
//
// No cell of the output holds a coordinate of the source where one of the
// target belongs: a record that cannot be read, or whose point fails, gets
// "n/a" in its coordinate cells; a record without a height gets empty
// height cells.
#ifndef LAGETRANS_CLI_DELIMITED_TABLE_H
#define LAGETRANS_CLI_DELIMITED_TABLE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/column_names.h"
#include "text/decimal_mark.h"
#include "text/delimited_fields.h"
#include "text/point_line.h"

struct TableFormat {
    char separator = ';';     // ';', ',', '\t' or ' ' (runs of blanks)
    char decimal_mark = '.';  // of the coordinates read and written
    bool has_header = false;
    ColumnChoice columns;
    CoordinateKind source = CoordinateKind::plane;
    CoordinateKind target = CoordinateKind::plane;
    Precision precision;
    // Fields of the header row (without one: of the first record). The
    // appended columns follow this many fields in every record: a shorter
    // record is padded with empty fields, a longer one keeps its further
    // fields after the appended columns.
    size_t width = 0;
};

// The separator of a table line: ';' when it has one, else a tab, else
// ',', else blanks.
char table_separator(std::string_view line);

// The fields of a one-line record as UTF-8 text (Latin-1 read as such),
// for the names of a header row. Empty when the record is not complete.
std::vector<std::string> header_names(std::string_view line, char separator);

// How many fields of a one-line record read as numbers (grouped or not),
// with either decimal mark.
size_t number_fields(std::string_view line, char separator);

// Adds the x, y and h values of a data record (line: its number). Values
// that read with neither mark tell nothing.
void add_mark_evidence(std::string_view record, std::int64_t line, const TableFormat &format,
                       MarkEvidence *evidence);

// Appends the header row with the names of the coordinate columns made the
// target's where they name the source's kind of axis (Rechtswert and
// Hochwert over angles become Laenge and Breite, Lat and Lon over plane
// coordinates Northing and Easting, ...; other names are kept), then the
// appended names: "h_ell", "H_normal" and "Code" ("Z" and "Code" for a
// geocentric target).
void append_header(std::string *text, std::string_view header, const TableFormat &format);

// A data record read: the point, or why it cannot be read, and where its
// cells stand, for its output record (a record is parsed once).
struct TableRecord {
    double in[3] = {0, 0, 0};
    bool height_missing = false;  // no height column, or an empty height cell (in[2] NaN)
    std::string id;               // the id column's value, empty without one
    std::string reason;           // empty when the record was read
    // The x and y cells in the record, where it has them; a record whose
    // quotes do not split it is split at every separator, quotes taken as
    // text, so that its cells can be put right all the same.
    FieldSpan x_field;
    FieldSpan y_field;
    bool has_x = false;
    bool has_y = false;
    size_t field_count = 0;
    // Where the table's width ends in a record with more fields than it
    // (the end of the last field within it): the appended cells go there.
    size_t width_end = 0;
};

// Reads record (a record may hold line feeds inside quoted fields). A
// missing height (no height column, or its cell empty or blank) is NaN,
// except for a geocentric source, whose Z a record needs. Numbers may be
// grouped by thousands (parse_grouped_decimal). fields: scratch.
void parse_table_record(std::string_view record, const TableFormat &format, TableRecord *point,
                        std::vector<FieldSpan> *fields);

// What goes into the cells of one output record.
struct TableCells {
    enum class Kind { point, failed, unreadable };
    Kind kind = Kind::point;
    const double *out = nullptr;   // point: x, y, h, H of the target
    MissingHeights missing;        // point: heights no height model stands behind: "n/a"
    bool height_missing = false;   // point: the input had no height: heights empty
    std::string_view code;         // the result code, or a marker
};

// Appends the output record: the record with the x and y cells replaced
// (by the target's coordinates for a point, else by "n/a"), padded to the
// table's width or with its further fields after the appended cells, then
// the heights (for a geocentric target Z) and the code. read: what
// parse_table_record found in record.
void append_table_record(std::string *text, std::string_view record, const TableRecord &read,
                         const TableFormat &format, const TableCells &cells);

#endif
