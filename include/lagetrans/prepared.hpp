// lagetrans/prepared.hpp - prepared transformations for bulk work (C++17).
//
// The seven C exports of lagetrans.h read their files on every call: each
// trans_dll call opens the catalogue "DEFAULT", both definition files and,
// for heights, "hoehe.ini" again. This interface reads a directory once and
// then transforms any number of points from memory:
//
//   lagetrans::Directory directory("data/systems");
//   lagetrans::Transformation gk3_to_utm32(directory, 103, 432,
//                                          lagetrans::HeightMode::normal);
//   double out[4];
//   std::int32_t code = gk3_to_utm32.transform(5650000.25, 3500000.5, 100.0, out);
//
// The contract: wherever no datum grid applies (a directory without
// "grids.txt" or whose "grids.txt" lists no grid for the pair, or
// TransformationOptions::grids an empty list), for every point a
// Transformation gives the same four output doubles and the same result
// code as trans_dll with the same directory, the same two Lagestatus
// numbers and the same height mode ("E" or "N"), to the last bit, as long
// as the directory's files are unchanged. That holds for every height-model
// path as well: a missing or broken "hoehe.ini", a grid that breaks partway
// (points that read only lines before the break succeed, points that reach
// it get trans_dll's code), points outside the grid, and grid points
// without a value.
//
// Datum grids: where NTv2 grids apply to a pair (from "grids.txt" or
// given), they replace the seven-parameter datum shift for the position:
// the source's geographic coordinates are shifted by the finest sub-grid
// that holds them (bilinear; the inverse by iteration) to the target
// datum's, which then take the target's projection. Heights stay those of
// the seven-parameter path, to its bits: the grids are horizontal only. A
// point outside every grid fails with kOutsideGrids; it is never quietly
// given the seven parameters' position (only with grid_fallback, and then
// marked with kGridFallback).
//
// A loaded Directory does not see later changes to its files: load it again
// to pick them up.
//
// Threads: Directory and Transformation are immutable after construction
// and may be used by any number of threads at once. Copies are cheap (they
// share the loaded data) and keep it alive. Nothing global is kept.
//
// Text: paths are byte strings, passed to the file system as they are (a
// backslash counts as a separator on every platform). Names read from the
// files are Latin-1 there and are given here as UTF-8. Message texts are
// the library's German texts, in UTF-8.
//
// Coordinates: as in lagetrans.h. A point is x (northing / latitude /
// geocentric X), y (easting / longitude / geocentric Y), h (height or
// geocentric Z); angles in decimal degrees, lengths in metres. An output
// point is x, y, h (ellipsoidal height above the target ellipsoid, or
// geocentric Z) and H (the normal height, or the input height where none is
// computed).
#ifndef LAGETRANS_PREPARED_HPP
#define LAGETRANS_PREPARED_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(LAGETRANS_PREPARED_SHARED_BUILD)
#define LAGETRANS_PREPARED_API __declspec(dllexport)
#elif defined(LAGETRANS_PREPARED_SHARED)
#define LAGETRANS_PREPARED_API __declspec(dllimport)
#else
#define LAGETRANS_PREPARED_API
#endif
#elif defined(__GNUC__)
#define LAGETRANS_PREPARED_API __attribute__((visibility("default")))
#else
#define LAGETRANS_PREPARED_API
#endif

namespace lagetrans {

// ---------------------------------------------------------------------------
// Failures

// A failure that the library names by one of its result codes: reading the
// catalogue (1, 2, 100, 600 + i, 700 + i), finding a Lagestatus in it (93),
// reading a definition file (7 to 89, 100). code(), file() and the German
// text are those that trans_dll and transfm_dll give for the same failure.
// what() is "code N: <German text>".
class LAGETRANS_PREPARED_API Error : public std::runtime_error {
public:
    // file: the path of the file the code concerns (the catalogue for 93).
    // lagestatus: the Lagestatus that was looked for (93), else 0.
    Error(std::int32_t code, std::string file, std::int32_t lagestatus = 0);

    std::int32_t code() const noexcept { return code_; }
    const std::string &file() const noexcept { return file_; }
    std::int32_t lagestatus() const noexcept { return lagestatus_; }
    // The German message text alone (UTF-8), naming file() where it names a
    // file; empty for a code without a text.
    const std::string &text() const noexcept { return text_; }

private:
    Error(std::int32_t code, std::string file, std::int32_t lagestatus, std::string text);

    std::int32_t code_;
    std::string file_;
    std::int32_t lagestatus_;
    std::string text_;
};

// A height model whose grid would need more than kMaxGridValues values in
// memory. The exports read such a file forward on every call; a Directory
// does not hold it rather than allocate gigabytes, and a Transformation
// whose points would need it throws this.
class LAGETRANS_PREPARED_API LimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A name of a system that names none of the directory, or several (see
// Directory::lagestatus_of). what() says which, and what to give instead.
class LAGETRANS_PREPARED_API NameError : public std::invalid_argument {
public:
    NameError(const std::string &text, std::vector<std::int32_t> candidates)
        : std::invalid_argument(text), candidates_(std::move(candidates)) {}
    // The Lagestatus the name could stand for; empty when it names none.
    const std::vector<std::int32_t> &candidates() const noexcept { return candidates_; }

private:
    std::vector<std::int32_t> candidates_;
};

// Most grid values a loaded height model holds (about 0.9 GB).
constexpr std::int64_t kMaxGridValues = 100'000'000;

// Longest directory text the library takes, in bytes.
constexpr std::size_t kMaxDirectoryBytes = 99;

// The library's version, "MAJOR.MINOR.PATCH".
LAGETRANS_PREPARED_API const char *version() noexcept;

// A datum grid (NTv2) that cannot be used: the file cannot be opened or
// read, is larger than kMaxGridFileBytes, or is no NTv2 grid that the
// reader can hold (cut short, counts that disagree with sizes, extents or
// steps that make no grid, shifts that are not finite or beyond a degree, a
// missing parent or a cycle of parents, a child beyond its parent); or the
// list "grids.txt" holds a line that is neither comment nor grid line.
// what() is "<file>: <reason>".
class LAGETRANS_PREPARED_API GridError : public std::runtime_error {
public:
    GridError(std::string file, std::string reason);

    const std::string &file() const noexcept { return file_; }
    const std::string &reason() const noexcept { return reason_; }

private:
    std::string file_;
    std::string reason_;
};

// Largest grid file that is read (256 MiB). The whole file is read once;
// of it, the shifts are held, 8 bytes a node, at most half the file's size.
constexpr std::int64_t kMaxGridFileBytes = std::int64_t{256} << 20;

// Result codes of the datum grids (no usable point, like 1 to 999). The
// seven exports never give them; message() has their German texts.
constexpr std::int32_t kOutsideGrids = 801;       // outside every grid of the pair
constexpr std::int32_t kGridNoConvergence = 802;  // inverse shift did not settle
// Added to the code of a point that lies outside every grid of the pair
// and was transformed with the seven parameters instead, which happens
// only with TransformationOptions::grid_fallback: 2000 for such a point,
// 3000 + c when the height model also gave c. The point is complete.
constexpr std::int32_t kGridFallback = 2000;

// Whether a code marks a point transformed by the seven parameters for
// want of a grid, and the code it would have without that mark.
constexpr bool is_grid_fallback(std::int32_t code) noexcept { return code >= kGridFallback; }
constexpr std::int32_t without_grid_fallback(std::int32_t code) noexcept {
    return code >= kGridFallback ? code - kGridFallback : code;
}

// The German message text of a result code (UTF-8), naming file where the
// text names a file, exactly as transfm_dll composes it; empty for a code
// without a text.
LAGETRANS_PREPARED_API std::string message(std::int32_t code, const std::string &file = "");

// A code as every front end names it: "code N: <German text>" (the text as
// message() gives it), or "code N" for a code without a text. Error::what()
// is this text.
LAGETRANS_PREPARED_API std::string describe_code(std::int32_t code, const std::string &file = "");

// What the result code of a point means for the point. A code marked with
// kGridFallback (2000 and 3000 + c) is classed as the code without the mark
// (success, or a height-model failure); is_grid_fallback tells the mark.
enum class CodeClass {
    success,              // 0 (and, as trans_dll takes them, results below 0)
    failed,               // 1 to 999: no usable point; the output is all 0
    height_model_failure  // from 1000 on: the point is complete, but the values
                          // that rest on the height model (HeightDependence)
                          // have none behind them
};

LAGETRANS_PREPARED_API CodeClass classify_code(std::int32_t code) noexcept;

// ---------------------------------------------------------------------------
// Systems of a directory

// The kind of a system's coordinates, as the transformation classifies its
// projection type: by the type's leading characters, so that a type with
// text after the keyword ("Geozentrisch (ETRS89)") is of the keyword's kind.
enum class SystemKind {
    soldner,        // "Soldner": plane coordinates
    gauss_krueger,  // "Gauss-Krueger": plane coordinates
    geographic,     // "Geographisch": latitude and longitude in degrees
    geocentric,     // "Geozentrisch": X, Y, Z
    unknown         // any other type, or a file not read as far as its type
};

// One entry of the catalogue with its definition file as read in the
// source role. The names are empty where the file could not be read that
// far.
struct System {
    std::int32_t lagestatus = 0;
    std::int32_t entry_code = -1;  // -1 when the catalogue gives none
    std::string file_name;         // base name of the definition file (bytes)
    std::string path;              // path of the definition file as opened
    std::int32_t code = 0;         // result of reading it as a source; 0 fine
    std::string name;              // system name (UTF-8)
    std::string ellipsoid;         // ellipsoid name (UTF-8)
    std::string type;              // "Soldner", "Gauss-Krueger", "Geographisch", "Geozentrisch"
    SystemKind kind = SystemKind::unknown;  // the type's kind
    std::int32_t zone_number = 0;  // the zone number as read in the target role
};

// A definition file as read in one role: the source role takes the first
// number of every datum line, the target role the second and the zone
// number (as transla_dll and translz_dll read it).
enum class Role { source, target };

struct Definition {
    std::int32_t code = 0;      // result of reading it in this role; 0 fine
    std::string name;           // system name (UTF-8), as far as it was read
    std::string ellipsoid;      // ellipsoid name (UTF-8), as far as it was read
    std::string type;           // projection type (UTF-8), as far as it was read
    SystemKind kind = SystemKind::unknown;
    std::int32_t zone_number = 0;  // target role: the zone number, as far as read
    // On the Bessel ellipsoid, the hub of every datum shift: the file's
    // datum parameters are not applied.
    bool hub_datum = false;
    // The definition record on code 0, in the order of lagetrans.h
    // (LAGETRANS_ORIGIN_LAT ... LAGETRANS_INTER_REF_Z); empty otherwise.
    std::vector<double> record;
};

// Something a Directory passed over while loading: a line of "crs.txt" that
// it cannot use, a file it cannot read, a height model too large to hold.
// None of them fails the load.
struct LoadNote {
    std::string file;       // path of the file concerned, as opened
    std::int64_t line = 0;  // its 1-based line, 0 for the file as a whole
    std::string text;       // what was passed over and why (English, UTF-8)
};

// An area of use: where the points of a system lie, as longitudes from
// west to east and latitudes from south to north, in degrees on the
// system's own datum (the few hundred metres between the datums do not
// matter for an area of use). west <= east: no area crosses 180 degrees.
struct Extent {
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    bool contains(double longitude, double latitude) const noexcept {
        return longitude >= west && longitude <= east && latitude >= south &&
               latitude <= north;
    }
};

// How well points fit one system of a directory as their source: how many
// pass its checks (Transformation::check_source's, and its area of use
// where the directory gives one) as given, and with x and y exchanged.
struct SystemFit {
    std::int32_t lagestatus = 0;
    std::size_t points = 0;           // points looked at
    std::size_t fitting = 0;          // that pass as given
    std::size_t fitting_swapped = 0;  // that pass with x and y exchanged (0 for
                                      // a geocentric system)
    bool has_extent = false;          // the area of use took part
    double share() const noexcept {
        return points == 0 ? 0.0 : static_cast<double>(fitting) / static_cast<double>(points);
    }
    double swapped_share() const noexcept {
        return points == 0 ? 0.0
                           : static_cast<double>(fitting_swapped) / static_cast<double>(points);
    }
};

enum class HeightMode {
    ellipsoidal,  // input heights are ellipsoidal heights ("E")
    normal        // input heights are normal heights ("N")
};

// How a Transformation evaluates its points (docs/evaluation.md).
//
// reference: the exports' evaluation, bit for bit trans_dll's results (the
//   contract above). Every series is summed to its tolerance and the complex
//   and geodesic relations are solved by iteration. Choose it wherever
//   results are compared with, or stored beside, coordinates that trans_dll
//   computed, and wherever results must be reproducible to the last bit.
// fast: the same steps in the same order with kernels of fixed cost for the
//   costly ones: Gauss-Krueger and UTM by Krüger's series in the third
//   flattening (sixth order, Clenshaw summation, through the conformal
//   latitude), Soldner by Karney's geodesic series, geocentric to
//   geographic coordinates by two passes of Bowring's formula (also inside
//   the height model); the normal-height iteration keeps its structure and
//   calls these kernels, on four points at a time in batches. Over ten times
//   faster per point in batches, six times for a point alone; for bulk work
//   where nanometres do not matter.
//
// The accuracy contract of fast:
// - Each fast projection is within 10 nm and 1e-13 rad of the exact one
//   (GeographicLib's TransverseMercatorExact to 6 degrees from the central
//   meridian, its CassiniSoldner to 2 degrees from the origin), on every
//   ellipsoid of the earth; the reference evaluation is within 20 nm
//   (forward) and 3.2e-13 rad (inverse) of the exact transverse Mercator and
//   0.014 mm of the exact Soldner.
// - So against the reference a point differs, over the example systems'
//   areas, by at most 0.02 mm in position where a Soldner system is
//   involved, 3 µm and 2.5e-11 degrees where the source is a Gauss-Krueger
//   system (the reference's inverse latitude), 1 µm and 1e-11 degrees
//   otherwise, and 1 µm in heights.
// - Every point that the reference transforms, the fast evaluation
//   transforms, with the same code (0, or from 1000 on). A fast kernel
//   always ends, so a point far outside every system's area on which a
//   reference series gives up (501, 403) may be transformed; a kernel that
//   gives no finite coordinates fails with the code of the reference's step
//   (501, 303, 403, 203, 206).
// - A point gives the same bits alone, in a batch and on any number of
//   threads. Builds by other compilers or maths libraries may differ in the
//   last bits (GCC and clang 14 agree bit for bit on Debian 12).
// - An ellipsoid whose third flattening is negative or exceeds 0.02 (none
//   of the earth's) keeps the reference kernels.
enum class Evaluation { reference, fast };

// How a Transformation is computed beside its two systems.
struct TransformationOptions {
    HeightMode heights = HeightMode::ellipsoidal;
    Evaluation evaluation = Evaluation::reference;
    // The datum grids: nullopt, as the directory's "grids.txt" says; an
    // empty list, the seven parameters (trans_dll's bits); else these NTv2
    // files (paths as given), in priority order, each shifting from the
    // source's datum to the target's; a file whose ellipsoids (MAJOR_F,
    // MINOR_F, MAJOR_T, MINOR_T) are the target's and the source's runs the
    // other way and is applied inverse.
    std::optional<std::vector<std::string>> grids;
    // A point outside every grid of the pair is transformed with the seven
    // parameters and marked (kGridFallback) instead of failing with
    // kOutsideGrids.
    bool grid_fallback = false;
};

// The extent of a grid: the bounds of its top-level sub-grids, degrees,
// longitudes positive east.
struct GridExtent {
    double south = 0;
    double north = 0;
    double west = 0;
    double east = 0;
};

// One grid of a datum step.
struct DatumGrid {
    std::string path;          // as opened
    bool inverse = false;      // applied from its target datum to its source datum
    std::string source_datum;  // SYSTEM_F of the file
    std::string target_datum;  // SYSTEM_T of the file
    std::size_t subgrids = 0;
    GridExtent extent;
};

// How a Transformation moves a point between the two datums: by the seven
// parameters of the definition files (no grids), or by these grids, tried
// in order per point.
struct DatumStep {
    std::vector<DatumGrid> grids;  // empty: the seven parameters
    bool grid_fallback = false;    // points outside every grid: seven parameters, marked
};

// A description in English on one or more lines, such as
// "grid BETA2007.gsb (DHDN90 -> ETRS89), forward, 47.00..55.50 N, 5.50..15.50 E".
LAGETRANS_PREPARED_API std::string describe(const DatumStep &step);

class Directory;

namespace detail {
struct LoadedDirectory;
struct PreparedPair;
// A Directory of loaded data (for the library's own tests).
Directory directory_of(std::shared_ptr<const LoadedDirectory> data);
}  // namespace detail

// A directory of reference systems, read once: the catalogue "DEFAULT"
// first, every definition file it names (".tra", or ".tr0" when the
// catalogue says they are scrambled) in both roles, the height model
// "hoehe.ini" and the optional files "crs.txt", "extents.txt" and
// "grids.txt" with the grid files it lists. Everything but the grids is
// read through the same readers as the exports use.
//
// A definition file that cannot be read, or a missing or broken height
// model, is no failure of the load: it is remembered and reported, with
// trans_dll's code, by the Transformation or the points that need it. So is
// a faulty "grids.txt" or a grid file it lists that cannot be used: the
// Transformations that would use them throw GridError naming the file. A
// height model too large to hold is reported by LimitError from the
// Transformations whose points would read it, and in notes().
//
// "grids.txt" lists one grid per line: the file (relative to the directory
// or absolute; in double quotes when it holds blanks), the Lagestatus on its
// source datum, "->", the Lagestatus on its target datum. A line applies to
// a pair (s, t) forward when s is on its source side and t on its target
// side, inverse when t is on its source side and s on its target side; the
// lines that apply are tried in file order per point. Blank lines and lines
// starting with # are comments.
class LAGETRANS_PREPARED_API Directory {
public:
    // Reads the directory (at most kMaxDirectoryBytes bytes; "." is the
    // working directory). Throws Error with the catalogue's code when the
    // catalogue cannot be read, std::invalid_argument for a path that the
    // library cannot take whole (too long, or holding a NUL byte),
    // std::bad_alloc.
    explicit Directory(const std::string &path);

    // The directory text as given.
    const std::string &path() const noexcept;

    // Path of the catalogue file, as named in messages.
    std::string catalogue_path() const;

    // The catalogue's entries in catalogue order (a Lagestatus listed twice
    // appears twice; the first one is used).
    const std::vector<System> &systems() const noexcept;

    // The first entry with this Lagestatus, or nullptr.
    const System *find(std::int32_t lagestatus) const noexcept;

    // The definition file of the first entry with this Lagestatus as read
    // in role, or nothing when the catalogue does not list it.
    std::optional<Definition> definition(std::int32_t lagestatus, Role role) const;

    // 1 when the definition files are scrambled (".tr0").
    std::int32_t scrambled_flag() const noexcept;

    // The coordinate reference system of a Lagestatus from "crs.txt" (an
    // "EPSG:n" code or WKT, as written), or nothing when the file is
    // missing or does not list it.
    std::optional<std::string> crs(std::int32_t lagestatus) const;

    // What the load passed over, in the order met: lines of crs.txt,
    // extents.txt and grids.txt it cannot use, files it cannot read, a
    // height model too large to hold.
    const std::vector<LoadNote> &notes() const noexcept;

    // The area of use of a Lagestatus from the optional file "extents.txt"
    // of the directory (see data/systems/extents.txt), or nothing.
    std::optional<Extent> extent(std::int32_t lagestatus) const;

    // The Lagestatus a name of a system stands for, as users name systems:
    // a number ("103") is a Lagestatus, as it is (whether the catalogue
    // lists it or not: Transformation says so); "EPSG:n" (any case) is the
    // Lagestatus whose catalogue entry code is n or whose "crs.txt" entry is
    // "EPSG:n". Throws NameError when no Lagestatus or several have that
    // code (with the candidates), or for a name of another form.
    std::int32_t lagestatus_of(const std::string &name) const;

    // For a number that is no Lagestatus of the catalogue but the EPSG code
    // of one (its entry code or "crs.txt" entry): "31467 is the EPSG code
    // of Lagestatus 103"; else "".
    std::string entry_code_hint(std::int32_t number) const;

    // How well count points (x, y, h as Transformation::transform takes
    // them; h may be null) fit the system with this Lagestatus as their
    // source. A NaN height counts as a missing one (height 0) unless the
    // system is geocentric. A Lagestatus that the catalogue does not list,
    // or whose definition cannot be read, has no fitting points.
    SystemFit fit(std::int32_t lagestatus, std::size_t count, const double *x, const double *y,
                  const double *h) const;

    // fit for every system of the catalogue whose definition can be read
    // (each Lagestatus once), best first: the larger of the two shares, the
    // points as given before exchanged, a system with an area of use before
    // one without, the narrower area first, then catalogue order. Each
    // point costs a few microseconds per system: pass a sample of a large
    // file.
    std::vector<SystemFit> fits(std::size_t count, const double *x, const double *y,
                                const double *h) const;

private:
    Directory() = default;
    friend class Transformation;
    friend Directory detail::directory_of(std::shared_ptr<const detail::LoadedDirectory> data);
    std::shared_ptr<const detail::LoadedDirectory> data_;
};

// Which outputs of a point rest on the height model. For a point with a
// code from 1000 on (the height model failed), these are the values that
// no height model stands behind; the position and the others are sound.
struct HeightDependence {
    bool ellipsoidal_height = false;  // out[2]; with normal input heights
    bool normal_height = false;       // out[3]; with ellipsoidal input heights
};

// How a point fails to fit its source system. The library transforms
// whatever it gets: an easting of the wrong zone comes out some hundreds of
// kilometres off, a northing beyond the pole as some latitude, both with
// result 0. check_source finds such points before they are transformed.
enum class SourceFit {
    fits,
    not_finite,        // a coordinate is infinite or not a number
    wrong_zone,        // Gauss-Krueger easting whose zone digits contradict
                       // the system's zone number or zone width
    beyond_quadrant,   // Gauss-Krueger or Soldner northing beyond the
                       // meridian quadrant (the pole)
    latitude_range,    // geographic latitude beyond +-90 degrees
    longitude_range,   // geographic longitude beyond +-180 degrees
    far_from_surface   // geocentric point more than 100 km from the surface
                       // of the system's ellipsoid
};

// A short English description of a SourceFit, such as "easting of another
// zone"; "" for fits.
LAGETRANS_PREPARED_API const char *describe(SourceFit fit) noexcept;

// What a NaN input height means to the transform calls of a Transformation.
enum class NanHeight {
    // A number like any other: trans_dll's result for it (the default; the
    // contract holds for every point).
    as_given,
    // A missing height, as in a table cell left empty or a geometry
    // without Z: the position is transformed with the ellipsoidal height 0,
    // as 2D GIS software does, and both output heights are NaN (for a
    // geocentric target X, Y and Z, which all rest on the height); the code
    // is that of the position alone (no height model stands behind it). The
    // position then lacks the effect of the height through the datum shift:
    // 1.5 to 3 mm per 100 m of height between DHDN and ETRS89 with the seven
    // parameters of EPSG:1776, nothing with a datum grid or within one datum.
    // For a geocentric source h is Z, a coordinate, and is taken as given.
    missing
};

// A transformation between two Lagestatus of a loaded directory with a
// height mode, prepared once: both systems' records, the zone number and the
// height flags as trans_dll would set them, and the loaded height model.
class LAGETRANS_PREPARED_API Transformation {
public:
    // Looks both systems up as trans_dll does: the source is found (93 when
    // the catalogue does not list it) and its definition checked, then the
    // target. Throws Error with trans_dll's code and file on failure, and
    // LimitError when the points would read a height model that the
    // directory could not hold.
    Transformation(const Directory &directory, std::int32_t source_lagestatus,
                   std::int32_t target_lagestatus,
                   HeightMode heights = HeightMode::ellipsoidal);
    // The same with options. After the two systems, the grids are found:
    // throws GridError for a grid of the pair that cannot be used (or a
    // "grids.txt" with a faulty line, when the options take the grids
    // from it).
    Transformation(const Directory &directory, std::int32_t source_lagestatus,
                   std::int32_t target_lagestatus, const TransformationOptions &options);

    const System &source() const noexcept;
    const System &target() const noexcept;
    HeightMode height_mode() const noexcept;
    Evaluation evaluation() const noexcept;
    // The path of the directory's height model, as named in messages for
    // codes from 1000 on.
    std::string height_model_path() const;
    // The flags that trans_dll passes to transr_dll: -1 or 0.
    std::int32_t source_height_flag() const noexcept;
    std::int32_t target_height_flag() const noexcept;
    HeightDependence height_dependence() const noexcept;
    // The datum step: the seven parameters or the grids, and how.
    const DatumStep &datum_step() const noexcept;

    // Whether the input point (x, y, h as transform takes it) fits the
    // source system. Reads nothing; the transformation itself does not
    // depend on it.
    SourceFit check_source(double x, double y, double h) const noexcept;

    // One point. out: 4 doubles (may be the same memory as nothing else
    // passed). Returns trans_dll's code: 0; 1 to 999 with out all 0; from
    // 1000 on with the complete point.
    std::int32_t transform(double x, double y, double h, double *out,
                           NanHeight nan_height = NanHeight::as_given) const noexcept;

    // count points, interleaved: in holds x, y, h of each point (3·count
    // doubles), out receives x, y, h, H of each (4·count doubles), codes
    // one code per point (may be null). threads: worker threads, 0 for as
    // many as the machine has; small batches run on fewer. in and out must
    // not overlap.
    void transform(std::size_t count, const double *in, double *out, std::int32_t *codes,
                   unsigned threads = 1, NanHeight nan_height = NanHeight::as_given) const;

    // count points in separate arrays. h may be null (heights 0, given
    // heights). Any output array may be null when it is not wanted. Without
    // H_out, no normal height is computed where the input needs none (its
    // heights ellipsoidal, or a geocentric source): the model is not read
    // for it, the codes from 1000 on, which concern only the normal height
    // then, are not given (0 instead, the mark kGridFallback staying), and
    // x, y and h are the same to the last bit. Normal input heights need
    // the model for h and the position, and are unaffected.
    void transform(std::size_t count, const double *x, const double *y, const double *h,
                   double *x_out, double *y_out, double *h_out, double *H_out,
                   std::int32_t *codes, unsigned threads = 1,
                   NanHeight nan_height = NanHeight::as_given) const;

private:
    std::shared_ptr<const detail::PreparedPair> pair_;
};

}  // namespace lagetrans

#endif
