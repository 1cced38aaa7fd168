/*
 * Turns a table's header row and the --columns text into field numbers. parse_column_names splits
 * the option into one text per coordinate; choose_columns resolves those texts first, then fills
 * the gaps from the header through role_of_name and the kNames table. Names are compared in the
 * form folded gives, so the tables and the lookups both depend on its output. Column numbers count
 * from 1 in the option and the messages, but from 0 in the result.
 */
#include "text/column_names.h"

#include <cstdint>

#include "app/arguments.h"

namespace {

// Lower case of ASCII letters and of the UTF-8 umlauts Ä Ö Ü; blanks at
// either end removed.
std::string folded(const std::string &name) {
    size_t first = 0;
    size_t last = name.size();
    while (first < last && (name[first] == ' ' || name[first] == '\t')) ++first;
    while (last > first && (name[last - 1] == ' ' || name[last - 1] == '\t')) --last;
    std::string out;
    for (size_t i = first; i < last; ++i) {
        // Plain char may be signed, and a negative value would never equal 0xC3 below.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c == 0xC3 && i + 1 < last) {
            // The lead byte and its second byte are handled as a pair: Ö (C3 96) becomes ö (C3
            // B6), while other letters under C3 keep their bytes.
            const unsigned char next = static_cast<unsigned char>(name[i + 1]);
            out.push_back(static_cast<char>(c));
            // Ä Ö Ü (C3 84, 96, 9C) to ä ö ü (C3 A4, B6, BC).
            out.push_back(static_cast<char>(next == 0x84 || next == 0x96 || next == 0x9C ? next + 0x20
                                                                                        : next));
            // The second byte is already written; without this step the loop would copy it once
            // more.
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

struct NamedRole {
    const char *name;  // folded
    ColumnRole role;
};

// Entries must be in folded form already, since role_of_name folds only the name it is given:
// "Ost" in this table would never match. In the escaped umlauts the letter after the last escape
// (h, n) is no hex digit; otherwise the escape would swallow it.
const NamedRole kNames[] = {
    {"rechtswert", ColumnRole::easting},   {"rw", ColumnRole::easting},
    {"ost", ColumnRole::easting},          {"east", ColumnRole::easting},
    {"easting", ColumnRole::easting},      {"e", ColumnRole::easting},
    {"y", ColumnRole::easting},            {"hochwert", ColumnRole::northing},
    {"hw", ColumnRole::northing},          {"nord", ColumnRole::northing},
    {"north", ColumnRole::northing},       {"northing", ColumnRole::northing},
    {"n", ColumnRole::northing},           {"x", ColumnRole::northing},
    {"hoehe", ColumnRole::height},         {"h\xC3\xB6he", ColumnRole::height},
    {"h", ColumnRole::height},             {"z", ColumnRole::height},
    {"height", ColumnRole::height},
    {"breite", ColumnRole::latitude},      {"lat", ColumnRole::latitude},
    {"latitude", ColumnRole::latitude},    {"laenge", ColumnRole::longitude},
    {"l\xC3\xA4nge", ColumnRole::longitude}, {"lon", ColumnRole::longitude},
    {"longitude", ColumnRole::longitude},  {"punkt", ColumnRole::id},
    {"punktnummer", ColumnRole::id},       {"pnr", ColumnRole::id},
    {"name", ColumnRole::id},              {"id", ColumnRole::id},
    {"nr", ColumnRole::id},                {"pktnr", ColumnRole::id},
    {"punktnr", ColumnRole::id},
};

// Digits only, so a sign or a blank makes the text a name. A header field called "12" can
// therefore not be named in --columns; 12 means the twelfth column.
bool is_number(const std::string &text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The field of header named name (folded comparison); -1 when none.
int find_named(const std::vector<std::string> &header, const std::string &name) {
    const std::string wanted = folded(name);
    for (size_t i = 0; i < header.size(); ++i) {
        // The first of several equal names wins here, whereas column_of_role reports a conflict.
        if (folded(header[i]) == wanted) return static_cast<int>(i);
    }
    return -1;
}

// The column --columns gives for one key; true when given and found.
bool given_column(const std::vector<std::string> &header, const std::string &given, int *column,
                  std::string *error) {
    // Nothing given counts as success and leaves *column alone, so the caller's -1 stays and marks
    // a column still to be found.
    if (given.empty()) return true;
    // Tested before the header is looked at, so that numbers work in a file without a header row;
    // "3" gives field 2.
    if (is_number(given)) {
        std::int32_t number = 0;
        if (!parse_int32(given, &number) || number < 1) {
            *error = "--columns: column \"" + given + "\" is not a column number from 1";
            return false;
        }
        *column = number - 1;
        return true;
    }
    if (header.empty()) {
        *error = "--columns names the column \"" + given +
                 "\", but the file has no header row: give column numbers";
        return false;
    }
    *column = find_named(header, given);
    if (*column < 0) {
        *error = "--columns: the header row has no column \"" + given + "\"";
        return false;
    }
    return true;
}

// The one column of header with a name of role; -1 when none, -2 (with
// the error text) when more than one.
int column_of_role(const std::vector<std::string> &header, ColumnRole role, std::string *error) {
    // With Rechtswert;Hochwert;Ost and the role easting, field 0 is found first, then field 2 has
    // the same role and the result is -2.
    int found = -1;
    for (size_t i = 0; i < header.size(); ++i) {
        if (role_of_name(header[i]) != role) continue;
        if (found >= 0) {
            *error = "the columns \"" + header[found] + "\" and \"" + header[i] +
                     "\" could both be the same coordinate: name them with --columns";
            return -2;
        }
        found = static_cast<int>(i);
    }
    return found;
}

}  // namespace

ColumnRole role_of_name(const std::string &name) {
    const std::string key = folded(name);
    for (const NamedRole &entry : kNames) {
        if (key == entry.name) return entry.role;
    }
    return ColumnRole::none;
}

std::string axis_name_for(const std::string &name, bool to_angles) {
    struct Renaming {
        const char *from;  // folded
        const char *to;
    };
    static const Renaming kToAngles[] = {
        {"rechtswert", "Laenge"}, {"rw", "Laenge"},       {"ost", "Laenge"},
        {"hochwert", "Breite"},   {"hw", "Breite"},       {"nord", "Breite"},
        {"east", "Longitude"},    {"easting", "Longitude"}, {"e", "Lon"},
        {"north", "Latitude"},    {"northing", "Latitude"}, {"n", "Lat"},
    };
    static const Renaming kToPlane[] = {
        {"breite", "Hochwert"},  {"laenge", "Rechtswert"},   {"l\xC3\xA4nge", "Rechtswert"},
        {"lat", "Northing"},     {"latitude", "Northing"},  {"lon", "Easting"},
        {"longitude", "Easting"},
    };
    const std::string key = folded(name);
    // Only the table of the wanted direction is searched, so a name that is already of the target
    // kind, such as "Lat" with to_angles, gives "".
    if (to_angles) {
        for (const Renaming &entry : kToAngles) {
            if (key == entry.from) return entry.to;
        }
    } else {
        for (const Renaming &entry : kToPlane) {
            if (key == entry.from) return entry.to;
        }
    }
    return "";
}

bool ColumnNames::names_a_column() const {
    for (const std::string *given : {&x, &y, &h, &id}) {
        // "x=3,y=Ost" gives true because of y, "x=3,y=4" false.
        if (!given->empty() && !is_number(*given)) return true;
    }
    return false;
}

bool parse_column_names(const std::string &text, ColumnNames *names, std::string *error) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t equals = item.find('=');
        // An empty text and a trailing comma both end up here, because they produce an empty item.
        if (equals == std::string::npos) {
            *error = "--columns takes KEY=COLUMN items (keys x, y, h, id), not \"" + item + "\"";
            return false;
        }
        const std::string key = folded(item.substr(0, equals));
        // The split is at the first equals sign, so a column name may contain further ones; a
        // comma always ends the item.
        std::string column = item.substr(equals + 1);
        std::string *slot = nullptr;
        if (key == "x" || key == "north" || key == "lat") {
            slot = &names->x;
        } else if (key == "y" || key == "east" || key == "lon") {
            slot = &names->y;
        } else if (key == "h" || key == "height" || key == "z") {
            slot = &names->h;
        } else if (key == "id") {
            slot = &names->id;
        } else {
            *error = "--columns: unknown key \"" + item.substr(0, equals) +
                     "\" (keys x, y, h, id)";
            return false;
        }
        // Aliases share a slot, so "x=1,north=2" is refused as well. The test relies on *names
        // arriving empty.
        if (!slot->empty()) {
            *error = "--columns: \"" + item.substr(0, equals) + "\" given twice";
            return false;
        }
        // An empty slot means "not given" to choose_columns and to the test above, so an empty
        // column cannot be stored.
        if (column.empty()) {
            *error = "--columns: no column for \"" + item.substr(0, equals) + "\"";
            return false;
        }
        if (is_number(column)) {
            // Checked here already, so that a bad number is reported before any header row is
            // needed.
            std::int32_t number = 0;
            if (!parse_int32(column, &number) || number < 1) {
                *error = "--columns: column \"" + column + "\" is not a column number from 1";
                return false;
            }
        }
        *slot = column;
        // Reached only when the last item is stored. After a failure, *names may hold the items
        // before the wrong one.
        if (end == text.size()) return true;
        start = end + 1;
    }
}

bool choose_columns(const std::vector<std::string> &header, const ColumnNames &names,
                    bool geographic_source, ColumnChoice *choice, std::string *error) {
    // Built in a local, so *choice is unchanged on failure.
    ColumnChoice chosen;
    if (!given_column(header, names.x, &chosen.x, error) ||
        !given_column(header, names.y, &chosen.y, error) ||
        !given_column(header, names.h, &chosen.h, error) ||
        !given_column(header, names.id, &chosen.id, error)) {
        return false;
    }
    // The second role is a fallback: a geographic source whose header says only x and y still
    // takes x through northing and y through easting. With Lat;Lon;Hochwert;Rechtswert it takes
    // fields 0 and 1, a plane source 2 and 3.
    const ColumnRole first_x = geographic_source ? ColumnRole::latitude : ColumnRole::northing;
    const ColumnRole second_x = geographic_source ? ColumnRole::northing : ColumnRole::latitude;
    const ColumnRole first_y = geographic_source ? ColumnRole::longitude : ColumnRole::easting;
    const ColumnRole second_y = geographic_source ? ColumnRole::easting : ColumnRole::longitude;
    // False only for an ambiguous role; finding nothing is left to the check for x and y further
    // down. A column given with --columns returns at once, which is how the user settles an
    // ambiguity. The second role is not examined once the first has matched.
    const auto by_name = [&](int *column, ColumnRole first, ColumnRole second) {
        if (*column >= 0) return true;
        for (ColumnRole role : {first, second}) {
            const int found = column_of_role(header, role, error);
            if (found == -2) return false;
            if (found >= 0) {
                *column = found;
                return true;
            }
        }
        return true;
    };
    if (!by_name(&chosen.x, first_x, second_x) || !by_name(&chosen.y, first_y, second_y) ||
        !by_name(&chosen.h, ColumnRole::height, ColumnRole::height)) {
        return false;
    }
    if (chosen.id < 0) {
        // The first column with an id's name; several are no conflict.
        for (size_t i = 0; i < header.size() && chosen.id < 0; ++i) {
            if (role_of_name(header[i]) == ColumnRole::id) chosen.id = static_cast<int>(i);
        }
    }
    // Only x and y are required; h and id may stay -1.
    if (chosen.x < 0 || chosen.y < 0) {
        *error = chosen.x < 0 && chosen.y < 0
                     ? "no column for the coordinates"
                     : (chosen.x < 0 ? "no column for x (northing, latitude)"
                                     : "no column for y (easting, longitude)");
        *error += header.empty() ? ": name them with --columns"
                                 : " among the header's names: name them with --columns";
        return false;
    }
    // Catches a given column that meets one found by name: with the header Ost;Nord and x=1, x is
    // field 0 and y finds Ost, also field 0. Absent columns (-1) are passed over, and id is left
    // out, so it may share a column with a coordinate.
    const int used[] = {chosen.x, chosen.y, chosen.h};
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            if (used[a] >= 0 && used[a] == used[b]) {
                *error = "--columns: column " + std::to_string(used[a] + 1) +
                         " is given for two coordinates";
                return false;
            }
        }
    }
    *choice = chosen;
    return true;
}
