/*
 * lagetrans.h - coordinate transformations of German cadastral surveying.
 *
 * The library carries points between Soldner and Gauss-Krueger plane
 * systems, geographic and geocentric coordinates, through seven-parameter
 * datum shifts via the Bessel datum, and converts between ellipsoidal and
 * normal heights with the height model file "hoehe.ini".
 *
 * Its whole surface is the seven functions declared here, exported by name
 * with the platform's standard C calling convention. The library keeps no
 * state between calls, allocates nothing on the heap and may be called from
 * any number of threads at once; every call opens, reads and closes the
 * files it needs.
 *
 * Conventions shared by all functions
 * -----------------------------------
 * Result codes   int32_t, 0 for success. Codes 1 to 999 end a transformation
 *                without a usable point; codes from 1000 on belong to the
 *                height model (the point is still valid). transfm_dll turns a
 *                code into its German message text.
 * Text           lagetrans_char: UTF-16 code units (wchar_t on Windows,
 *                uint16_t elsewhere), zero-terminated. Inside the library
 *                text is 8-bit Latin-1: a unit keeps only its low 8 bits on
 *                the way in, and a unit whose low 8 bits are 0 (such as
 *                U+0100) ends the text. Input texts are cut to 99
 *                characters.
 * Buffer sizes   The library never checks the sizes of the caller's buffers;
 *                the sizes below are the contract (in units, terminator
 *                included):
 *                  LAGETRANS_SYSTEM_NAME_SIZE      100  system name
 *                  LAGETRANS_ELLIPSOID_NAME_SIZE    11  ellipsoid name
 *                  LAGETRANS_PROJECTION_TYPE_SIZE   14  projection type
 *                  LAGETRANS_FILE_NAME_SIZE        100  file / directory
 *                  LAGETRANS_MAX_SYSTEMS           100  catalogue entries
 *                  LAGETRANS_RECORD_SIZE            36  definition record
 *                  LAGETRANS_MESSAGE_SIZE          230  message (>= 129,
 *                                                       and >= 91 + file
 *                                                       name length)
 * Directory      The directory holding the catalogue "DEFAULT" and the
 *                definition files. The exact text "." means the current
 *                directory; any other text is joined to the file name with
 *                a backslash. On platforms other than Windows the join
 *                uses '/' and every backslash of the text is read as '/'
 *                too, so a text written for Windows (data\systems, with
 *                or without a backslash at the end) names the same files
 *                everywhere.
 * Coordinates    Doubles. Point arrays hold X (northing) before Y (easting),
 *                latitude before longitude. Angles at this interface are
 *                decimal degrees, lengths metres.
 * Projection     "Soldner", "Gauss-Krueger", "Geographisch" or
 * types          "Geozentrisch" (compared by prefix).
 */
#ifndef LAGETRANS_H
#define LAGETRANS_H

#include <stdint.h>
#if defined(_WIN32)
#include <wchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One UTF-16 code unit of the caller's text. */
#if defined(_WIN32)
typedef wchar_t lagetrans_char;
#else
typedef uint16_t lagetrans_char;
#endif

#if defined(_WIN32)
#if defined(LAGETRANS_BUILDING)
#define LAGETRANS_API __declspec(dllexport)
#else
#define LAGETRANS_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define LAGETRANS_API __attribute__((visibility("default")))
#else
#define LAGETRANS_API
#endif

#define LAGETRANS_SYSTEM_NAME_SIZE 100
#define LAGETRANS_ELLIPSOID_NAME_SIZE 11
#define LAGETRANS_PROJECTION_TYPE_SIZE 14
#define LAGETRANS_FILE_NAME_SIZE 100
#define LAGETRANS_MAX_SYSTEMS 100
#define LAGETRANS_RECORD_SIZE 36
#define LAGETRANS_MESSAGE_SIZE 230

/*
 * Slots of the definition record (36 doubles), as filled by transla_dll and
 * translz_dll and read by transr_dll. The order is part of this interface.
 */
enum lagetrans_record_slot {
    LAGETRANS_ORIGIN_LAT = 0,          /* latitude of origin, radians       */
    LAGETRANS_ORIGIN_LON = 1,          /* central meridian, degrees, or a
                                          zone code above 360 (600 + base
                                          meridian, zone width as tenths)  */
    LAGETRANS_SHIFT2_Y = 2,            /* second shift in Y, metres         */
    LAGETRANS_SHIFT2_X = 3,            /* second shift in X, metres         */
    LAGETRANS_DECADAL_COMPLEMENT = 4,  /* decadal complement, metres; 0 off */
    LAGETRANS_MERIDIAN_SCALE = 5,      /* scale of the central meridian     */
    LAGETRANS_SHIFT1_Y = 6,            /* shift in Y, metres                */
    LAGETRANS_SHIFT1_X = 7,            /* shift in X, metres                */
    LAGETRANS_ROTATION = 8,            /* plane rotation parameter          */
    LAGETRANS_ADD_CONST_Y = 9,         /* additive constant in Y, metres    */
    LAGETRANS_ADD_CONST_X = 10,        /* additive constant in X, metres    */
    LAGETRANS_ORIGIN_Y = 11,           /* centre of the plane scale, Y      */
    LAGETRANS_ORIGIN_X = 12,           /* centre of the plane scale, X      */
    LAGETRANS_PLANE_SCALE = 13,        /* scale of the plane; 1.0 off       */
    LAGETRANS_DATUM_TY = 14,           /* datum translation Y, metres       */
    LAGETRANS_DATUM_TX = 15,           /* datum translation X, metres       */
    LAGETRANS_DATUM_TZ = 16,           /* datum translation Z, metres       */
    LAGETRANS_DATUM_RX = 17,           /* datum rotation about X, radians   */
    LAGETRANS_DATUM_RY = 18,           /* datum rotation about Y, radians   */
    LAGETRANS_DATUM_RZ = 19,           /* datum rotation about Z, radians   */
    LAGETRANS_DATUM_SCALE = 20,        /* datum scale factor                */
    LAGETRANS_DATUM_REF_Y = 21,        /* reduction point Y, metres         */
    LAGETRANS_DATUM_REF_X = 22,        /* reduction point X, metres         */
    LAGETRANS_DATUM_REF_Z = 23,        /* reduction point Z, metres         */
    LAGETRANS_SEMI_MAJOR = 24,         /* semi-major axis a, metres         */
    LAGETRANS_SEMI_MINOR = 25,         /* semi-minor axis b, metres         */
    LAGETRANS_INTER_TY = 26,           /* intermediate stage translation Y  */
    LAGETRANS_INTER_TX = 27,           /* intermediate stage translation X  */
    LAGETRANS_INTER_TZ = 28,           /* intermediate stage translation Z  */
    LAGETRANS_INTER_RX = 29,           /* intermediate stage rotation X     */
    LAGETRANS_INTER_RY = 30,           /* intermediate stage rotation Y     */
    LAGETRANS_INTER_RZ = 31,           /* intermediate stage rotation Z     */
    LAGETRANS_INTER_SCALE = 32,        /* intermediate stage scale factor   */
    LAGETRANS_INTER_REF_Y = 33,        /* intermediate reduction point Y    */
    LAGETRANS_INTER_REF_X = 34,        /* intermediate reduction point X    */
    LAGETRANS_INTER_REF_Z = 35         /* intermediate reduction point Z    */
};

/*
 * test_dll - echo three numbers, so that a caller can check that arguments
 * pass correctly.
 *   x, y, z  any values
 *   out      4 doubles: receives x, y, z, z
 * Returns 0. Reads no file.
 */
LAGETRANS_API int32_t test_dll(double x, double y, double z, double *out);

/*
 * translD_dll - read the catalogue "DEFAULT" of a directory.
 *   directory       in: directory text (see above)
 *   scrambled_flag  in/out: 1 when the definition files are scrambled
 *                   (".tr0"), 0 for plain ".tra" files. Kept (normalised to
 *                   0 or 1) when the catalogue's header gives no flag.
 *   count           out: number of entries, cut to 100
 *   lagestatus      out: 100 integers, the Lagestatus of each entry
 *   entry_codes     out: 100 integers, the entry code of each entry (-1
 *                   when the entry gives none)
 *   file_names      out: 100 slots of 100 units; slot i starts at
 *                   file_names + 100 * i and holds the base name of entry
 *                   i's definition file
 * Returns 0, or 1 (cannot open), 2 (bad header), 100 (early end of file),
 * 600 + i (bad Lagestatus line of entry i), 700 + i (bad file name line of
 * entry i). Nothing is written on results 1, 2 and 100 before the header.
 */
LAGETRANS_API int32_t translD_dll(const lagetrans_char *directory,
                                  int32_t *scrambled_flag, int32_t *count,
                                  int32_t *lagestatus, int32_t *entry_codes,
                                  lagetrans_char *file_names);

/*
 * transla_dll - read a system definition file for use as a source system.
 * translz_dll - the same for use as a target system; it also gives the
 *               Gauss-Krueger zone number of the file.
 *   directory        in: directory text
 *   file_name        in: base name without extension (from translD_dll)
 *   scrambled_flag   in: 1 opens "<name>.tr0" (scrambled), any other value
 *                    "<name>.tra" (plain)
 *   lagestatus       in: the Lagestatus that the file must declare
 *   system_name      out: 100 units
 *   ellipsoid_name   out: 11 units
 *   projection_type  out: 14 units
 *   zone_number      out (translz_dll only): zone number, 0 when none
 *   record           out: 36 doubles, written only on success
 * Returns 0, 7 (cannot open), 8 to 48 (line 1 to 40 faulty; source role),
 * 70 to 89 (datum line 21 to 40 faulty in the target role), 100 (early end
 * of file or unreadable key). Names read before a failure are kept.
 */
LAGETRANS_API int32_t transla_dll(const lagetrans_char *directory,
                                  const lagetrans_char *file_name,
                                  int32_t scrambled_flag, int32_t lagestatus,
                                  lagetrans_char *system_name,
                                  lagetrans_char *ellipsoid_name,
                                  lagetrans_char *projection_type,
                                  double *record);

LAGETRANS_API int32_t translz_dll(const lagetrans_char *directory,
                                  const lagetrans_char *file_name,
                                  int32_t scrambled_flag, int32_t lagestatus,
                                  lagetrans_char *system_name,
                                  lagetrans_char *ellipsoid_name,
                                  lagetrans_char *projection_type,
                                  int32_t *zone_number, double *record);

/*
 * transr_dll - transform one point between two systems whose definitions
 * the caller holds (from transla_dll and translz_dll).
 *   in                  3 doubles: X or latitude (degrees) or geocentric X;
 *                       Y or longitude (degrees) or geocentric Y; height h
 *                       or H, or geocentric Z. May be the same array as out.
 *   source_type         source projection type (14 units)
 *   target_type         target projection type (14 units)
 *   out                 4 doubles: X / latitude / geocentric X; Y /
 *                       longitude / geocentric Y; ellipsoidal height above
 *                       the target ellipsoid or geocentric Z; normal height
 *                       (or the input height)
 *   source_ellipsoid    source ellipsoid name (11 units)
 *   source_record       source definition record (36 doubles)
 *   target_ellipsoid    target ellipsoid name (11 units)
 *   target_record       target definition record (36 doubles)
 *   zone_number         target zone number (from translz_dll)
 *   source_height_flag  -1: in[2] is a normal height; otherwise ellipsoidal
 *   target_height_flag  -1: out[3] receives the normal height
 *   directory           directory of "hoehe.ini" (up to 298 characters)
 * Returns 0; 90, 92, 112, 201-208, 301-305, 401-405, 501-503 with out[0..2]
 * at 0; 1000 + c when the height model reported c (1110 "hoehe.ini" cannot
 * be opened, 1100 / 1027 / 1028 its head is unreadable, 1108 the point lies
 * outside its grid, ...): the point is then complete and only the height
 * reduction is missing.
 */
LAGETRANS_API int32_t transr_dll(const double *in,
                                 const lagetrans_char *source_type,
                                 const lagetrans_char *target_type,
                                 double *out,
                                 const lagetrans_char *source_ellipsoid,
                                 const double *source_record,
                                 const lagetrans_char *target_ellipsoid,
                                 const double *target_record,
                                 int32_t zone_number,
                                 int32_t source_height_flag,
                                 int32_t target_height_flag,
                                 const lagetrans_char *directory);

/*
 * trans_dll - transform one point from one Lagestatus to another, reading
 * the catalogue and both definition files of the directory.
 *   x, y, z             the point in the source system (as transr_dll's in)
 *   source_lagestatus   Lagestatus of the source system
 *   target_lagestatus   Lagestatus of the target system
 *   directory           directory text
 *   height_mode         address of the mode letter; only its first byte is
 *                       read, so a narrow "N" and a little-endian wide L"N"
 *                       both work: 'N'/'n' normal heights, anything else
 *                       ellipsoidal heights
 *   out                 4 doubles, as transr_dll's out; set to 0 for
 *                       results 1 to 999
 *   source_name         out: 100 units
 *   entry_codes         out: 2 integers, the catalogue entry codes of the
 *                       source and the target (-1 when not found)
 *   source_ellipsoid    out: 11 units
 *   source_type         out: 14 units
 *   target_name         out: 100 units
 *   target_ellipsoid    out: 11 units
 *   target_type         out: 14 units
 * Returns 0, the codes of translD_dll, transla_dll / translz_dll and
 * transr_dll, or 93 when a Lagestatus is not in the catalogue.
 */
LAGETRANS_API int32_t trans_dll(double x, double y, double z,
                                int32_t source_lagestatus,
                                int32_t target_lagestatus,
                                const lagetrans_char *directory,
                                const void *height_mode, double *out,
                                lagetrans_char *source_name,
                                int32_t *entry_codes,
                                lagetrans_char *source_ellipsoid,
                                lagetrans_char *source_type,
                                lagetrans_char *target_name,
                                lagetrans_char *target_ellipsoid,
                                lagetrans_char *target_type);

/*
 * transfm_dll - compose the German message text of a result code.
 *   code       a result code
 *   file_name  the file the failure concerns (read only for codes whose
 *              text names a file)
 *   message    out: room for 129 units for texts without a file name, 91
 *              units plus the file name's length otherwise
 *              (LAGETRANS_MESSAGE_SIZE covers file names up to 139 units)
 * Unknown codes, 0 included, give the empty text.
 */
LAGETRANS_API void transfm_dll(int32_t code, const lagetrans_char *file_name,
                               lagetrans_char *message);

#ifdef __cplusplus
}
#endif

#endif /* LAGETRANS_H */
