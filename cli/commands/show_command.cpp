// lagetrans show: one system's definition, field by field.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/data_directory.h"
#include "app/table.h"
#include "commands/commands.h"
#include "lagetrans.h"
#include "lagetrans/prepared.hpp"
#include "text_encoding.h"

namespace {

const char *const kHelp =
    "Usage: lagetrans show [-d DIR] LS\n"
    "       lagetrans show [-d DIR] S T     (the datum step of a pair, as\n"
    "                                       'lagetrans datum S T')\n"
    "\n"
    "Shows the definition of the system with Lagestatus LS in the catalogue\n"
    "DEFAULT of DIR (default: the tool's data/systems): its names, the constants\n"
    "of its plane coordinates, its ellipsoid and its datum parameters as the\n"
    "library reads them for the source role (first number of each datum line)\n"
    "and for the target role (second number).\n"
    "\n"
    "  -d, --dir DIR   directory of reference systems\n"
    "  -h, --help      this text\n"
    "\n"
    "Exit status: 0 shown, 1 the definition file has a fault, 2 wrong arguments,\n"
    "the catalogue cannot be read or LS is not in it.\n";

// Degrees per radian as the library converts: it multiplies degrees by
// this constant and divides radians by it.
constexpr double kRadiansPerDegree = 0.0174532925199433;

// Shortest text that reads back as the same double: plain decimals for
// ordinary magnitudes, an exponent for tiny and huge ones.
std::string number(double value) {
    // Without a precision argument, std::to_chars writes the shortest text that reads back
    // exactly. Zero is tested apart because it lies below 1e-4 and would otherwise get an
    // exponent; 0.00005 does get one and comes out as "5e-05". The limits on fixed notation keep
    // the text far shorter than the buffer.
    char buffer[400];
    const double magnitude = std::fabs(value);
    const bool plain = value == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    // std::to_chars writes no terminating NUL, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

// A value derived for reading only, to ten significant digits.
std::string derived(double value) {
    // Used for values computed here, where the shortest exact text would show rounding noise in
    // its last digits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

std::string with_unit(double value, const char *unit) { return number(value) + " " + unit; }

// Slot 1: a central meridian in degrees, or above 360 a zone code of 600
// plus the base meridian, with the zone width as tenths.
std::string central_meridian(double value) {
    // Example: 597.6 has whole 597, base -3 and width 6, which reads "zones 6° wide, zone n on
    // meridian 6·n − 3°"; 615.3 gives width 3 and base 15. A value of exactly 360 still counts as
    // a plain meridian.
    if (value > 360) {
        const int whole = static_cast<int>(value);
        const int base = whole - 600;
        // The 0.05 guards the truncation: a fraction stored just below 0.3 would end as width 2,
        // while about 0.35 times 10 gives 3.5 and so width 3.
        const int width = static_cast<int>((value - whole + 0.05) * 10);
        return "zone code " + number(value) + ": zones " + std::to_string(width) +
               "° wide, zone n on meridian " + std::to_string(width) + "·n" +
               (base < 0 ? " − " + std::to_string(-base) : " + " + std::to_string(base)) + "°";
    }
    return with_unit(value, "°");
}

// Marks a value equal to its neutral one. The comparison is exact, so a plane scale of 1 reads "1
// (off)" while 1.0000001 goes unmarked. An empty unit leaves out the blank before it as well.
std::string switched(double value, double neutral, const char *unit) {
    std::string text = unit[0] != '\0' ? with_unit(value, unit) : number(value);
    if (value == neutral) text += " (off)";
    return text;
}

// The record holds radians; the bracket turns them into degrees and then into seconds of arc, so
// 4.84814e-06 rad shows as about 1″.
std::string rotation(double radians) {
    return with_unit(radians, "rad") + " (" + derived(radians / kRadiansPerDegree * 3600) + "″)";
}

std::string scale(double factor) {
    return number(factor) + " (" + derived((factor - 1) * 1e6) + " ppm)";
}

// One line of the datum table: slot is the index into a definition's record, and kind picks the
// unit and conversion in datum_value. A wrong kind would still print, but with a misleading unit.
struct DatumRow {
    const char *name;
    int slot;
    enum { metres, radians, factor } kind;
};

// Rows print in this order and serve both roles, since source and target records are read at the
// same slots.
const DatumRow kDatumRows[] = {
    {"translation X", LAGETRANS_DATUM_TX, DatumRow::metres},
    {"translation Y", LAGETRANS_DATUM_TY, DatumRow::metres},
    {"translation Z", LAGETRANS_DATUM_TZ, DatumRow::metres},
    {"rotation about X", LAGETRANS_DATUM_RX, DatumRow::radians},
    {"rotation about Y", LAGETRANS_DATUM_RY, DatumRow::radians},
    {"rotation about Z", LAGETRANS_DATUM_RZ, DatumRow::radians},
    {"scale", LAGETRANS_DATUM_SCALE, DatumRow::factor},
    {"reduction point X", LAGETRANS_DATUM_REF_X, DatumRow::metres},
    {"reduction point Y", LAGETRANS_DATUM_REF_Y, DatumRow::metres},
    {"reduction point Z", LAGETRANS_DATUM_REF_Z, DatumRow::metres},
    {"intermediate translation X", LAGETRANS_INTER_TX, DatumRow::metres},
    {"intermediate translation Y", LAGETRANS_INTER_TY, DatumRow::metres},
    {"intermediate translation Z", LAGETRANS_INTER_TZ, DatumRow::metres},
    {"intermediate rotation about X", LAGETRANS_INTER_RX, DatumRow::radians},
    {"intermediate rotation about Y", LAGETRANS_INTER_RY, DatumRow::radians},
    {"intermediate rotation about Z", LAGETRANS_INTER_RZ, DatumRow::radians},
    {"intermediate scale", LAGETRANS_INTER_SCALE, DatumRow::factor},
    {"intermediate reduction point X", LAGETRANS_INTER_REF_X, DatumRow::metres},
    {"intermediate reduction point Y", LAGETRANS_INTER_REF_Y, DatumRow::metres},
    {"intermediate reduction point Z", LAGETRANS_INTER_REF_Z, DatumRow::metres},
};

std::string datum_value(const DatumRow &row, const double *record) {
    const double value = record[row.slot];
    switch (row.kind) {
    case DatumRow::metres: return with_unit(value, "m");
    case DatumRow::radians: return rotation(value);
    case DatumRow::factor: return scale(value);
    }
    return number(value);
}

// Puts two blanks before each line of a table. The last line must end in a line feed too, because
// start moves on from the line feed found; an empty table gives an empty text.
std::string indented(const std::string &table) {
    std::string text;
    size_t start = 0;
    while (start < table.size()) {
        const size_t end = table.find('\n', start);
        text += "  " + table.substr(start, end - start + 1);
        start = end + 1;
    }
    return text;
}

// Reads the record slots unchecked and so needs a definition whose code is 0; run_show returns
// before this call otherwise.
void print_plane_and_ellipsoid(const lagetrans::Definition &system) {
    const double *r = system.record.data();
    // The latitude of origin is stored in radians and turned back into degrees, whereas the slot
    // of the central meridian already holds degrees or a zone code.
    const std::vector<std::vector<std::string>> plane = {
        {"latitude of origin", with_unit(r[LAGETRANS_ORIGIN_LAT] / kRadiansPerDegree, "°") + " (" +
                                   with_unit(r[LAGETRANS_ORIGIN_LAT], "rad") + ")"},
        {"central meridian", central_meridian(r[LAGETRANS_ORIGIN_LON])},
        {"additive constant Y", with_unit(r[LAGETRANS_ADD_CONST_Y], "m")},
        {"additive constant X", with_unit(r[LAGETRANS_ADD_CONST_X], "m")},
        {"decadal complement", switched(r[LAGETRANS_DECADAL_COMPLEMENT], 0.0, "m")},
        {"scale of the central meridian", number(r[LAGETRANS_MERIDIAN_SCALE])},
        {"shift Y", with_unit(r[LAGETRANS_SHIFT1_Y], "m")},
        {"shift X", with_unit(r[LAGETRANS_SHIFT1_X], "m")},
        {"rotation", number(r[LAGETRANS_ROTATION])},
        {"second shift Y", with_unit(r[LAGETRANS_SHIFT2_Y], "m")},
        {"second shift X", with_unit(r[LAGETRANS_SHIFT2_X], "m")},
        {"origin of the scale Y", with_unit(r[LAGETRANS_ORIGIN_Y], "m")},
        {"origin of the scale X", with_unit(r[LAGETRANS_ORIGIN_X], "m")},
        {"scale of the plane", switched(r[LAGETRANS_PLANE_SCALE], 1.0, "")},
    };
    std::printf("\nPlane coordinates\n%s", indented(format_table(plane, {})).c_str());

    const double a = r[LAGETRANS_SEMI_MAJOR];
    const double b = r[LAGETRANS_SEMI_MINOR];
    std::vector<std::vector<std::string>> ellipsoid = {
        {"semi-major axis a", with_unit(a, "m")},
        {"semi-minor axis b", with_unit(b, "m")},
    };
    // With a equal to b there is no finite inverse flattening, so the row is left out instead of
    // dividing by zero. For a = 6377397.155 and b = 6356078.963 it shows about 299.15.
    if (a != b) ellipsoid.push_back({"inverse flattening a/(a−b)", derived(a / (a - b))});
    std::printf("\nEllipsoid\n%s", indented(format_table(ellipsoid, {})).c_str());
}

}  // namespace

// Prints in stages, so that a fault in the definition file hides as little as possible: the
// heading comes first, then the values of the source role, then the datum of both roles. A fault
// in either role ends in kExitFailure, a Lagestatus without an entry in kExitUsage.
int run_show(const std::vector<std::string> &args) {
    const char *command = "show";
    ParsedArguments parsed;
    std::string error;
    if (!parse_arguments(args, {{"dir", 'd', true}}, &parsed, &error)) {
        return usage_error(command, error);
    }
    if (parsed.help) {
        std::fputs(kHelp, stdout);
        return kExitSuccess;
    }
    if (parsed.positionals.empty()) return usage_error(command, "the Lagestatus is missing");
    // Two systems: the datum step of the pair.
    if (parsed.positionals.size() == 2) return run_datum(args);
    // Two arguments have already gone to run_datum, so this catches three or more.
    if (parsed.positionals.size() > 1) {
        return usage_error(command, "too many arguments: \"" + parsed.positionals[1] + "\"");
    }
    std::int32_t lagestatus;
    if (!parse_int32(parsed.positionals[0], &lagestatus)) {
        return usage_error(command,
                           "the Lagestatus \"" + parsed.positionals[0] + "\" is not an integer");
    }
    std::string directory;
    const auto given = parsed.values.find("dir");
    if (!choose_directory(given == parsed.values.end() ? nullptr : &given->second, &directory,
                          &error)) {
        return usage_error(command, error);
    }

    const std::optional<lagetrans::Directory> loaded = load_directory(command, directory);
    if (!loaded) return kExitUsage;
    const lagetrans::System *entry = loaded->find(lagestatus);
    if (entry == nullptr) {
        report_error(command, "Lagestatus " + std::to_string(lagestatus) +
                                  " is not in the catalogue " + loaded->catalogue_path() + ": " +
                                  lagetrans::describe_code(93, ""));
        return kExitUsage;
    }
    const std::string &file = entry->path;
    // Both roles are read up front because the heading already needs them. A fault does not show
    // here: each definition carries its own code, which is tested further down.
    const lagetrans::Definition source = *loaded->definition(lagestatus, lagetrans::Role::source);
    const lagetrans::Definition target = *loaded->definition(lagestatus, lagetrans::Role::target);

    // The names and the projection type come from the source role, the zone number from the target
    // role. The zone number appears for a target code of 0 or from 15 to 89; with 14 or 90 the row
    // holds "-".
    const std::vector<std::vector<std::string>> heading = {
        {"Lagestatus", std::to_string(lagestatus)},
        {"Entry code", entry->entry_code == -1 ? "-" : std::to_string(entry->entry_code)},
        {"File", lagetrans::encoding::text_to_utf8(file) +
                     (loaded->scrambled_flag() == 1 ? " (scrambled)" : " (plain)")},
        {"System", source.name},
        {"Ellipsoid", source.ellipsoid},
        {"Projection type", source.type},
        {"Zone number", target.code == 0 || (target.code >= 15 && target.code <= 89)
                            ? std::to_string(target.zone_number) +
                                  (target.zone_number == 0 ? " (no zone prefix)" : "")
                            : "-"},
    };
    // Goes out before source.code is tested, so that a faulty file still shows its path and
    // whatever names its definition holds.
    std::fputs(format_table(heading, {}).c_str(), stdout);
    if (source.code != 0) {
        report_error(command, lagetrans::describe_code(source.code, file));
        return kExitFailure;
    }
    print_plane_and_ellipsoid(source);

    std::vector<std::vector<std::string>> datum = {
        {"", "source role (into Bessel)", "target role (out of Bessel)"}};
    // The source record is usable here, as a non-zero source.code has returned above. A target
    // fault only turns its column into "-" and is reported after the table.
    for (const DatumRow &row : kDatumRows) {
        datum.push_back({row.name, datum_value(row, source.record.data()),
                         target.code == 0 ? datum_value(row, target.record.data()) : "-"});
    }
    std::printf("\nDatum shift%s\n%s",
                source.hub_datum
                    ? " (not applied: the ellipsoid is Bessel, the hub datum)"
                    : "",
                indented(format_table(datum, {})).c_str());
    if (target.code != 0) {
        report_error(command, "as a target system: " + lagetrans::describe_code(target.code, file));
        return kExitFailure;
    }
    return kExitSuccess;
}
