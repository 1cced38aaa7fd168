// The columns of a table with a header row: which column holds the
// coordinates, the height and the point's name, found by the usual German
// and English column names or named with --columns.
#ifndef LAGETRANS_CLI_COLUMN_NAMES_H
#define LAGETRANS_CLI_COLUMN_NAMES_H

#include <string>
#include <vector>

enum class ColumnRole { none, easting, northing, height, latitude, longitude, id };

// The role a column name stands for, compared without regard to case
// (ASCII letters and the umlauts Ä Ö Ü), blanks around it ignored; the
// name is UTF-8:
//   easting   Rechtswert, RW, Ost, East, Easting, E, y
//   northing  Hochwert, HW, Nord, North, Northing, N, x
//   height    Hoehe, Höhe, H, z, Height
//   latitude  Breite, Lat, Latitude
//   longitude Laenge, Länge, Lon, Longitude
//   id        Punkt, Punktnummer, PNR, Nr, PktNr, PunktNr, Name, Id
ColumnRole role_of_name(const std::string &name);

// The name of the same axis of the other kind of coordinates, in the
// language of name (UTF-8; compared as role_of_name compares): with
// to_angles, the geographic name of an easting or northing column
// (Rechtswert, RW, Ost -> Laenge; Hochwert, HW, Nord -> Breite; East,
// Easting -> Longitude; E -> Lon; North, Northing -> Latitude; N -> Lat),
// else the plane name of a latitude or longitude column (Breite ->
// Hochwert; Laenge, Länge -> Rechtswert; Lat, Latitude -> Northing; Lon,
// Longitude -> Easting). Capitalised and ASCII; "" for any other name
// (x, y and the others are neutral).
std::string axis_name_for(const std::string &name, bool to_angles);

// What --columns says: for each of x (northing, latitude, geocentric X), y
// (easting, longitude, geocentric Y), h (height, geocentric Z) and id, a
// column name or a 1-based column number, or empty where it says nothing.
struct ColumnNames {
    std::string x, y, h, id;
    bool any() const { return !x.empty() || !y.empty() || !h.empty() || !id.empty(); }
    // True when some column is given by name rather than by number.
    bool names_a_column() const;
};

// Reads "--columns KEY=COLUMN[,KEY=COLUMN...]" with the keys x (or north,
// lat), y (or east, lon), h (or height, z) and id. False with an error
// text for a wrong key, a key given twice, an empty column or a number
// below 1.
bool parse_column_names(const std::string &text, ColumnNames *names, std::string *error);

// 0-based field numbers of the columns, -1 where there is none.
struct ColumnChoice {
    int x = -1;
    int y = -1;
    int h = -1;
    int id = -1;
};

// Chooses the columns: those --columns names (by number, or by name among
// header, the header row's fields in UTF-8, empty without a header row),
// the rest by the names of the header row. With a geographic source the
// latitude and longitude names are preferred for x and y, else the
// northing and easting names. False with an error text when x or y is
// missing, a name of --columns is not in the header, or two columns have
// names of the same role.
bool choose_columns(const std::vector<std::string> &header, const ColumnNames &names,
                    bool geographic_source, ColumnChoice *choice, std::string *error);

#endif
