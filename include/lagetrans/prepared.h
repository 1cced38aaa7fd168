/*
 * lagetrans/prepared.h - prepared transformations for bulk work, in C.
 *
 * The C interface to the prepared transformations of lagetrans/prepared.hpp,
 * for every language that can call C (C, C#, Delphi, VBA, Python ctypes):
 * a directory of reference systems is read once, a transformation between
 * two Lagestatus is prepared once, and then any number of points are
 * transformed from memory, one at a time or as arrays on several threads.
 *
 *   lagetrans_directory *directory = NULL;
 *   lagetrans_transformation *gk3_to_utm32 = NULL;
 *   lagetrans_error *error = NULL;
 *   if (lagetrans_directory_open("data/systems", &directory, &error) != 0 ||
 *       lagetrans_transformation_open(directory, 103, 432, NULL, &gk3_to_utm32,
 *                                     &error) != 0) {
 *       char text[LAGETRANS_TEXT_SIZE];
 *       lagetrans_error_text(error, text, sizeof text, NULL);  (German, UTF-8)
 *       lagetrans_error_free(error);
 *   }
 *   double out[4];                                      // x, y, h, H
 *   int32_t code = lagetrans_transform_point(gk3_to_utm32, 5650000.25, 3500000.5,
 *                                            100.0, out);
 *   lagetrans_transformation_close(gk3_to_utm32);
 *   lagetrans_directory_close(directory);
 *
 * Library: liblagetrans_prepared.so (Linux), lagetrans_prepared.dll
 * (Windows, 64 bit, exporting exactly the functions declared here). The
 * seven functions of lagetrans.h are not part of it; lagetrans.h is included
 * only for lagetrans_char.
 *
 * The contract: with the reference evaluation (the default) and wherever no
 * datum grid applies (no "grids.txt", or LAGETRANS_GRIDS_NONE), a
 * transformation gives, for every point, the same
 * four doubles and the same result code as trans_dll with the same
 * directory, Lagestatus numbers and height mode, to the last bit; with
 * grids, the C++ interface's results. This interface passes the C++
 * interface's results through unchanged.
 *
 * Result codes
 * ------------
 * Every function returns an int32_t. Codes >= 0 are the library's own, as
 * trans_dll and transfm_dll know them: 0 success, 1 to 999 a failure
 * without a usable point, from 1000 on a failure of the height model with a
 * complete point. Codes < 0 belong to this interface (LAGETRANS_ERROR_...
 * below). lagetrans_message gives the German text of every code, of both
 * kinds.
 *
 * Errors of the open calls
 * ------------------------
 * A failure while loading a directory or preparing a transformation comes
 * with an error object when the caller passes an address for one (error may
 * be NULL): it holds the code, the file the code concerns, the Lagestatus
 * looked for (93) and the German text, and is released with
 * lagetrans_error_free. On success *error is set to NULL. If not even the
 * error object can be had (no memory), *error is NULL and the code is
 * LAGETRANS_ERROR_OUT_OF_MEMORY.
 *
 * Handles
 * -------
 * Directories, transformations, options and errors are opaque handles. A
 * handle is a number that the interface issued, not the address of an
 * object, and the interface keeps a table of the live ones. Hence:
 *   - a NULL handle gives LAGETRANS_ERROR_NULL_HANDLE;
 *   - a closed handle, one of another kind (a directory passed as a
 *     transformation), and any value the interface never issued give
 *     LAGETRANS_ERROR_INVALID_HANDLE, with no memory read through it: a
 *     double close and every use after close are detected, always. Handle
 *     numbers are never issued twice in a process (they count up in 64 bits;
 *     on a 32-bit platform they would wrap after 2^32 opens);
 *   - closing a handle while other threads still run calls on it is safe:
 *     those calls finish on the object, which goes when the last of them
 *     returns; calls that start after the close get
 *     LAGETRANS_ERROR_INVALID_HANDLE;
 *   - a transformation keeps what it needs of its directory: the directory
 *     may be closed first;
 *   - every handle may be used by any number of threads at once (the
 *     setters of an options handle included). The table is looked up under
 *     a lock once per call, which costs some tens of nanoseconds: bulk work
 *     should use the batch calls.
 * Output arguments of a function that fails are left as they were, except
 * where stated.
 *
 * Text
 * ----
 * Texts that cross this interface come in two forms: UTF-8 (char, the
 * functions without suffix) and UTF-16 (lagetrans_char, the functions with
 * _utf16; wchar_t on Windows, so that Windows callers need no conversion).
 * A path in UTF-8 reaches the file system as its bytes; a path in UTF-16
 * keeps the low 8 bits of each unit, exactly as the seven exports read
 * their directory texts, so the same text names the same files through
 * trans_dll and here; a path with a unit above 255 (beyond Latin-1), whose
 * low 8 bits would name another file, is refused
 * (LAGETRANS_ERROR_INVALID_ARGUMENT). Directory texts of more than 99 bytes (units), or
 * holding a NUL byte, are refused (LAGETRANS_ERROR_INVALID_ARGUMENT): the
 * exports would cut them and read another directory.
 *
 * A function that gives a text writes it into the caller's buffer of size
 * bytes (UTF-8) or units (UTF-16), the terminating 0 included, and stores
 * the size the whole text needs, terminator included, in *needed (needed
 * may be NULL). A text that does not fit is cut at a character boundary and
 * terminated, and the function returns LAGETRANS_ERROR_TEXT_TRUNCATED; a
 * caller can ask with size 0 (buffer may then be NULL) and call again.
 * LAGETRANS_TEXT_SIZE holds every message text, every name of a system and
 * every error text of a load failure; texts that carry a path of the
 * caller's choosing at full length (the error of a grid file, a datum
 * step's description) or a WKT of crs.txt may be longer.
 *
 * Coordinates: as in lagetrans.h. A point is x (northing / latitude /
 * geocentric X), y (easting / longitude / geocentric Y), h (height or
 * geocentric Z); angles in decimal degrees, lengths in metres. An output
 * point is x, y, h (ellipsoidal height above the target ellipsoid, or
 * geocentric Z) and H (the normal height, or the input height where none is
 * computed).
 *
 * No C++ exception leaves any function of this interface.
 */
#ifndef LAGETRANS_PREPARED_H
#define LAGETRANS_PREPARED_H

#include <stdint.h>

#include "../lagetrans.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#if defined(LAGETRANS_PREPARED_C_BUILD)
#define LAGETRANS_PREPARED_C_API __declspec(dllexport)
#elif defined(LAGETRANS_PREPARED_C_STATIC)
#define LAGETRANS_PREPARED_C_API
#else
#define LAGETRANS_PREPARED_C_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define LAGETRANS_PREPARED_C_API __attribute__((visibility("default")))
#else
#define LAGETRANS_PREPARED_C_API
#endif

/* Version of this interface: new functions and values raise it; no function
 * changes. */
#define LAGETRANS_PREPARED_C_VERSION 1

/* Buffer size (bytes of UTF-8, or units of UTF-16) that holds every message
 * text, error text, file path and name this interface gives. */
#define LAGETRANS_TEXT_SIZE 1024

/* Codes of the interface itself (the library's codes are all >= 0). */
#define LAGETRANS_ERROR_NULL_HANDLE (-1)      /* a handle argument is NULL       */
#define LAGETRANS_ERROR_INVALID_HANDLE (-2)   /* closed, of another kind, or
                                                 never issued                   */
#define LAGETRANS_ERROR_INVALID_ARGUMENT (-3) /* a NULL array or output, a
                                                 negative count, an unknown
                                                 option value, a directory
                                                 text the library cannot take  */
#define LAGETRANS_ERROR_OUT_OF_MEMORY (-4)
#define LAGETRANS_ERROR_LIMIT (-5)            /* a height model too large to
                                                 hold (more grid values than
                                                 LAGETRANS_MAX_GRID_VALUES)     */
#define LAGETRANS_ERROR_TEXT_TRUNCATED (-6)   /* the text was cut to the buffer */
#define LAGETRANS_ERROR_INDEX (-7)            /* an index out of range          */
#define LAGETRANS_ERROR_INTERNAL (-8)         /* anything else (no thread could
                                                 be started, ...)               */
#define LAGETRANS_ERROR_GRID (-9)             /* a datum grid (NTv2) of the pair,
                                                 or the directory's "grids.txt",
                                                 cannot be used; the error names
                                                 the file and the reason        */

/* Most grid values a loaded height model holds. */
#define LAGETRANS_MAX_GRID_VALUES 100000000

/* Result codes of the datum grids, beside trans_dll's: no usable point. */
#define LAGETRANS_OUTSIDE_GRIDS 801       /* outside every grid of the pair      */
#define LAGETRANS_GRID_NO_CONVERGENCE 802 /* the inverse shift did not settle    */
/* Added to the code of a point outside every grid that was transformed with
 * the seven parameters instead (only with grid fallback): 2000, or 3000 + c
 * with a height-model failure c. The point is complete. */
#define LAGETRANS_GRID_FALLBACK 2000

/* Height modes (trans_dll's "E" and "N"). */
#define LAGETRANS_HEIGHT_ELLIPSOIDAL 0 /* input heights are ellipsoidal heights */
#define LAGETRANS_HEIGHT_NORMAL 1      /* input heights are normal heights      */

/* How a point fits its source system (lagetrans_check_source). */
#define LAGETRANS_FIT 0              /* fits                                     */
#define LAGETRANS_FIT_NOT_FINITE 1   /* a coordinate is infinite or not a number */
#define LAGETRANS_FIT_WRONG_ZONE 2   /* Gauss-Krueger easting of another zone    */
#define LAGETRANS_FIT_BEYOND_QUADRANT 3 /* northing beyond the pole              */
#define LAGETRANS_FIT_LATITUDE_RANGE 4  /* latitude beyond +-90 degrees          */
#define LAGETRANS_FIT_LONGITUDE_RANGE 5 /* longitude beyond +-180 degrees        */
#define LAGETRANS_FIT_FAR_FROM_SURFACE 6 /* geocentric point more than 100 km
                                            from the ellipsoid's surface         */

/* How a transformation evaluates its points (lagetrans_options_set_evaluation;
 * docs/evaluation.md). */
#define LAGETRANS_EVALUATION_REFERENCE 0 /* the exports' evaluation, trans_dll's
                                            bits (default)                      */
#define LAGETRANS_EVALUATION_FAST 1      /* kernels of fixed cost, over ten
                                            times faster in batches; within
                                            micrometres of the reference
                                            (0.02 mm with Soldner)              */

/* Which datum grids a transformation takes (lagetrans_options_set_grids). */
#define LAGETRANS_GRIDS_DIRECTORY 0 /* as the directory's "grids.txt" says (default) */
#define LAGETRANS_GRIDS_NONE 1      /* the seven parameters: trans_dll's bits          */
#define LAGETRANS_GRIDS_LIST 2      /* the grids added with lagetrans_options_add_grid */

/* The kind of a system's coordinates, from its projection type. */
#define LAGETRANS_KIND_SOLDNER 0       /* plane coordinates                   */
#define LAGETRANS_KIND_GAUSS_KRUEGER 1 /* plane coordinates                   */
#define LAGETRANS_KIND_GEOGRAPHIC 2    /* latitude and longitude in degrees   */
#define LAGETRANS_KIND_GEOCENTRIC 3    /* X, Y, Z                             */
#define LAGETRANS_KIND_UNKNOWN 4       /* any other type, or a file not read
                                          as far as its type                  */

/* The texts of a system (lagetrans_directory_system_text,
 * lagetrans_transformation_system_text). */
#define LAGETRANS_SYSTEM_FIELD_NAME 0      /* system name                         */
#define LAGETRANS_SYSTEM_FIELD_ELLIPSOID 1 /* ellipsoid name                      */
#define LAGETRANS_SYSTEM_FIELD_TYPE 2      /* projection type, as in the file     */
#define LAGETRANS_SYSTEM_FIELD_FILE_NAME 3 /* base name of the definition file    */
#define LAGETRANS_SYSTEM_FIELD_PATH 4      /* path of the definition file, as
                                              named in messages                   */

/* The two systems of a transformation. */
#define LAGETRANS_ROLE_SOURCE 0
#define LAGETRANS_ROLE_TARGET 1

typedef struct lagetrans_directory lagetrans_directory;
typedef struct lagetrans_transformation lagetrans_transformation;
typedef struct lagetrans_options lagetrans_options;
typedef struct lagetrans_error lagetrans_error;

/* LAGETRANS_PREPARED_C_VERSION of the library that is loaded. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_prepared_version(void);

/* ------------------------------------------------------------------------
 * Message texts
 *
 * lagetrans_message - the German text of a result code, naming file where
 * the text names a file, exactly as transfm_dll composes it, in UTF-8; the
 * codes < 0 of this interface have German texts of their own. A code
 * without a text gives the empty text (returns 0). file may be NULL ("").
 * Returns 0, LAGETRANS_ERROR_TEXT_TRUNCATED or LAGETRANS_ERROR_INVALID_ARGUMENT
 * (text NULL with size > 0).
 */
LAGETRANS_PREPARED_C_API int32_t lagetrans_message(int32_t code, const char *file, char *text,
                                                   int32_t size, int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_message_utf16(int32_t code,
                                                         const lagetrans_char *file,
                                                         lagetrans_char *text, int32_t size,
                                                         int32_t *needed);

/* What a point's code means (classify_code of the C++ interface): into
 * *code_class LAGETRANS_CODE_SUCCESS (0), LAGETRANS_CODE_FAILED (1 to 999:
 * no usable point) or LAGETRANS_CODE_HEIGHT_MODEL_FAILURE (from 1000 on: the
 * point is complete, the values that rest on the height model are not), a
 * code marked with LAGETRANS_GRID_FALLBACK classed as the code without the
 * mark; into *grid_fallback 1 for such a mark, else 0. Either may be NULL. */
#define LAGETRANS_CODE_SUCCESS 0
#define LAGETRANS_CODE_FAILED 1
#define LAGETRANS_CODE_HEIGHT_MODEL_FAILURE 2
LAGETRANS_PREPARED_C_API int32_t lagetrans_classify_code(int32_t code, int32_t *code_class,
                                                         int32_t *grid_fallback);

/* ------------------------------------------------------------------------
 * Errors of the open calls
 */

/* The error's code, as the open call returned it, in *code. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_code(const lagetrans_error *error, int32_t *code);
/* The Lagestatus looked for (code 93), else 0, in *lagestatus. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_lagestatus(const lagetrans_error *error,
                                                            int32_t *lagestatus);
/* The German text (without "code N: "), naming the file where it does. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_text(const lagetrans_error *error, char *text,
                                                      int32_t size, int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_text_utf16(const lagetrans_error *error,
                                                            lagetrans_char *text, int32_t size,
                                                            int32_t *needed);
/* The path of the file the code concerns ("" where there is none). */
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_file(const lagetrans_error *error, char *text,
                                                      int32_t size, int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_file_utf16(const lagetrans_error *error,
                                                            lagetrans_char *text, int32_t size,
                                                            int32_t *needed);
/* Releases an error. NULL is a no-op that returns 0. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_error_free(lagetrans_error *error);

/* ------------------------------------------------------------------------
 * Options of a transformation
 *
 * A set of options with a setter per option, so that options can be added
 * without changing any function. A new set holds the defaults (ellipsoidal
 * heights). lagetrans_transformation_open copies what it needs: the set may
 * be changed or closed afterwards.
 */
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_open(lagetrans_options **options);
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_close(lagetrans_options *options);
/* LAGETRANS_HEIGHT_ELLIPSOIDAL or LAGETRANS_HEIGHT_NORMAL. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_set_height_mode(lagetrans_options *options,
                                                                   int32_t height_mode);
/* LAGETRANS_EVALUATION_REFERENCE or LAGETRANS_EVALUATION_FAST. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_set_evaluation(lagetrans_options *options,
                                                                  int32_t evaluation);
/* LAGETRANS_GRIDS_DIRECTORY or LAGETRANS_GRIDS_NONE (either empties the
 * list of added grids), or LAGETRANS_GRIDS_LIST (the added grids; none
 * added: the seven parameters). */
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_set_grids(lagetrans_options *options,
                                                             int32_t grids);
/* Adds an NTv2 grid file to the list (in priority order, each shifting from
 * the source's datum to the target's; one whose ellipsoids run the other
 * way is applied inverse) and chooses LAGETRANS_GRIDS_LIST. The path is
 * passed to the file system as the directory texts are (UTF-16: the low 8
 * bits of each unit; a unit above 255 is refused). */
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_add_grid(lagetrans_options *options,
                                                            const char *path);
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_add_grid_utf16(lagetrans_options *options,
                                                                  const lagetrans_char *path);
/* 1: a point outside every grid of the pair is transformed with the seven
 * parameters and marked (LAGETRANS_GRID_FALLBACK) instead of failing with
 * LAGETRANS_OUTSIDE_GRIDS; 0 (default): it fails. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_options_set_grid_fallback(lagetrans_options *options,
                                                                     int32_t fallback);

/* ------------------------------------------------------------------------
 * Directories
 *
 * lagetrans_directory_open - reads a directory of reference systems once:
 * the catalogue "DEFAULT", every definition file it names in both roles,
 * the height model "hoehe.ini" and the optional "crs.txt" ("." is the
 * working directory). Fails with the catalogue's code (1, 2, 100, 600 + i,
 * 700 + i), LAGETRANS_ERROR_LIMIT, LAGETRANS_ERROR_INVALID_ARGUMENT (a
 * directory text the library cannot take whole) or
 * LAGETRANS_ERROR_OUT_OF_MEMORY. A definition file that cannot be read, or a
 * missing or broken height model, is no failure of the load: the
 * transformations or the points that need them report it.
 */
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_open(const char *path,
                                                          lagetrans_directory **directory,
                                                          lagetrans_error **error);
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_open_utf16(const lagetrans_char *path,
                                                                lagetrans_directory **directory,
                                                                lagetrans_error **error);
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_close(lagetrans_directory *directory);

/* Number of catalogue entries (a Lagestatus listed twice counts twice). */
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_system_count(
    const lagetrans_directory *directory, int32_t *count);
/* Entry index (0 to count - 1) of the catalogue: its Lagestatus, entry
 * code (-1 when none), the result of reading its definition file as a source
 * (0 fine), the zone number as read in the target role and the kind
 * (LAGETRANS_KIND_). Any output may be NULL. LAGETRANS_ERROR_INDEX for an
 * index out of range. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_system(const lagetrans_directory *directory,
                                                            int32_t index, int32_t *lagestatus,
                                                            int32_t *entry_code, int32_t *code,
                                                            int32_t *zone_number, int32_t *kind);
/* A text of entry index: field is a LAGETRANS_SYSTEM_FIELD_ value. Names
 * read from the files (Latin-1 there) are given as UTF-8 or UTF-16. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_system_text(
    const lagetrans_directory *directory, int32_t index, int32_t field, char *text, int32_t size,
    int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_system_text_utf16(
    const lagetrans_directory *directory, int32_t index, int32_t field, lagetrans_char *text,
    int32_t size, int32_t *needed);
/* The reference system of a Lagestatus from "crs.txt" ("EPSG:n" or WKT, as
 * written). *found (may be NULL) is 1 when the file lists it, else 0 with
 * the empty text. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_crs(const lagetrans_directory *directory,
                                                         int32_t lagestatus, int32_t *found,
                                                         char *text, int32_t size,
                                                         int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_directory_crs_utf16(
    const lagetrans_directory *directory, int32_t lagestatus, int32_t *found, lagetrans_char *text,
    int32_t size, int32_t *needed);

/* ------------------------------------------------------------------------
 * Transformations
 *
 * lagetrans_transformation_open - prepares the transformation from source
 * to target of a loaded directory with the given options (NULL: the
 * defaults). Looks both systems up as trans_dll does: 93 when the catalogue
 * does not list the source (then the target), the definition file's code
 * (7 to 89, 100) when it cannot be read in its role; then the datum grids:
 * LAGETRANS_ERROR_GRID for a grid of the pair that cannot be used (the
 * error's file names it), never a quiet switch to the seven parameters.
 * Where no grid applies, the results are trans_dll's to the last bit.
 */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_open(
    const lagetrans_directory *directory, int32_t source_lagestatus, int32_t target_lagestatus,
    const lagetrans_options *options, lagetrans_transformation **transformation,
    lagetrans_error **error);
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_close(
    lagetrans_transformation *transformation);

/* The source or the target system (role LAGETRANS_ROLE_SOURCE or
 * LAGETRANS_ROLE_TARGET), as lagetrans_directory_system gives an entry. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_system(
    const lagetrans_transformation *transformation, int32_t role, int32_t *lagestatus,
    int32_t *entry_code, int32_t *code, int32_t *zone_number, int32_t *kind);
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_system_text(
    const lagetrans_transformation *transformation, int32_t role, int32_t field, char *text,
    int32_t size, int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_system_text_utf16(
    const lagetrans_transformation *transformation, int32_t role, int32_t field,
    lagetrans_char *text, int32_t size, int32_t *needed);
/* The height mode, the height flags that trans_dll passes to transr_dll
 * (-1 or 0), and which outputs rest on the height model (1 or 0: out[2]
 * with normal input heights, out[3] with ellipsoidal ones). Any output may
 * be NULL. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_heights(
    const lagetrans_transformation *transformation, int32_t *height_mode,
    int32_t *source_height_flag, int32_t *target_height_flag,
    int32_t *ellipsoidal_height_from_model, int32_t *normal_height_from_model);
/* The evaluation (LAGETRANS_EVALUATION_) in *evaluation. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_evaluation(
    const lagetrans_transformation *transformation, int32_t *evaluation);
/* The datum step: the number of grids (0: the seven parameters) and whether
 * points outside them fall back to the seven parameters (1 or 0). Either
 * output may be NULL. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_datum_step(
    const lagetrans_transformation *transformation, int32_t *grid_count, int32_t *grid_fallback);
/* The datum step described in English, one line a grid, such as "grid
 * BETA2007.gsb (DHDN90 -> ETRS89), forward, 47.00..55.50 N, 5.50..15.50 E". */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_datum_step_text(
    const lagetrans_transformation *transformation, char *text, int32_t size, int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_datum_step_text_utf16(
    const lagetrans_transformation *transformation, lagetrans_char *text, int32_t size,
    int32_t *needed);
/* The text of a point's result code: as lagetrans_message, with the path of
 * the directory's height model for the codes that name a file (from 1000
 * on), as the point's message names it. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_message(
    const lagetrans_transformation *transformation, int32_t code, char *text, int32_t size,
    int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_transformation_message_utf16(
    const lagetrans_transformation *transformation, int32_t code, lagetrans_char *text,
    int32_t size, int32_t *needed);

/* Whether the input point fits the source system: *fit receives a
 * LAGETRANS_FIT_ value. Reads nothing. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_check_source(
    const lagetrans_transformation *transformation, double x, double y, double h, int32_t *fit);
/* A short English description of a LAGETRANS_FIT_ value, such as "easting
 * of another zone"; "" for LAGETRANS_FIT; LAGETRANS_ERROR_INVALID_ARGUMENT
 * for an unknown value. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_source_fit_text(int32_t fit, char *text, int32_t size,
                                                           int32_t *needed);
LAGETRANS_PREPARED_C_API int32_t lagetrans_source_fit_text_utf16(int32_t fit,
                                                                 lagetrans_char *text,
                                                                 int32_t size, int32_t *needed);

/* ------------------------------------------------------------------------
 * Transforming points
 *
 * lagetrans_transform_point - one point. out: 4 doubles. Returns the
 * point's code as trans_dll does (0; 1 to 999 with out all 0; from 1000 on
 * with the complete point), or a code < 0 (then out is untouched).
 */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transform_point(
    const lagetrans_transformation *transformation, double x, double y, double h, double *out);

/* count points, interleaved: in holds x, y, h of each point (3 * count
 * doubles), out receives x, y, h, H of each (4 * count doubles), codes one
 * code per point (may be NULL). threads: worker threads, 0 for as many as
 * the machine has; small batches run on fewer. in and out must not overlap.
 * Returns 0 when the batch ran (the points' codes are in codes), or a code
 * < 0: then nothing was written. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transform_points(
    const lagetrans_transformation *transformation, int64_t count, const double *in, double *out,
    int32_t *codes, int32_t threads);

/* count points in separate arrays. h may be NULL (heights 0). Any output
 * array may be NULL when it is not wanted. Without H_out, no normal height
 * is computed where the input needs none (ellipsoidal heights, or a
 * geocentric source): the height model is not read for it, the codes from
 * 1000 on, which concern only the normal height then, are not given (0
 * instead, the mark 2000 staying), and x, y and h are the same to the last
 * bit. Returns as lagetrans_transform_points. */
LAGETRANS_PREPARED_C_API int32_t lagetrans_transform_arrays(
    const lagetrans_transformation *transformation, int64_t count, const double *x,
    const double *y, const double *h, double *x_out, double *y_out, double *h_out, double *H_out,
    int32_t *codes, int32_t threads);

#ifdef __cplusplus
}
#endif

#endif /* LAGETRANS_PREPARED_H */
