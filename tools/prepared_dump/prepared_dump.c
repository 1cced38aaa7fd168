/*
 * prepared_dump: every result of the C interface of the prepared
 * transformations (lagetrans/prepared.h) over all pairs of the systems of a
 * directory, as hexadecimal doubles, built for Linux and for Windows from
 * this one source so that the two can be compared.
 *
 *   prepared_dump [--bits] [--fast] DIRECTORY > results.txt
 *
 * For each source system, a grid of points over Germany (ETRS89 geographic,
 * carried into the source system and rounded there to 0.01 degree or 1 km,
 * so that every build starts from the same input) is transformed into every
 * target system with ellipsoidal and with normal heights, as one batch on
 * all cores. One line per point:
 *   source target mode point code out0 out1 out2 out3 kind
 * with kind "deg" where out0 and out1 are degrees (a geographic target),
 * else "m". With --bits the doubles are written as their 64 bits in
 * hexadecimal (16 digits), the form the .NET binding's test writes; with
 * --fast the pairs are transformed with the fast evaluation (the seed
 * points with the reference one). Each point is transformed once more on its own, through the
 * arrays call too, and the program fails when any of the three differs.
 * Exits 0 when everything ran and agreed.
 */
#define __USE_MINGW_ANSI_STDIO 1 /* C99 printf (%a) with mingw-w64 */

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lagetrans/prepared.h"

enum { kSeedSystem = 910, kRows = 11, kColumns = 10, kPoints = kRows * kColumns };

static int fail(const char *what, int32_t code) {
    char text[LAGETRANS_TEXT_SIZE];
    lagetrans_message(code, NULL, text, (int32_t)sizeof text, NULL);
    fprintf(stderr, "prepared_dump: %s: code %d: %s\n", what, (int)code, text);
    return 1;
}

static lagetrans_transformation *open_pair(const lagetrans_directory *directory, int32_t source,
                                           int32_t target, int32_t height_mode,
                                           int32_t evaluation) {
    lagetrans_options *options = NULL;
    lagetrans_transformation *transformation = NULL;
    lagetrans_error *error = NULL;
    if (lagetrans_options_open(&options) != 0 ||
        lagetrans_options_set_height_mode(options, height_mode) != 0 ||
        lagetrans_options_set_evaluation(options, evaluation) != 0) {
        return NULL;
    }
    const int32_t code = lagetrans_transformation_open(directory, source, target, options,
                                                       &transformation, &error);
    lagetrans_options_close(options);
    if (code != 0) {
        char text[LAGETRANS_TEXT_SIZE];
        lagetrans_error_text(error, text, (int32_t)sizeof text, NULL);
        fprintf(stderr, "prepared_dump: %d to %d: code %d: %s\n", (int)source, (int)target,
                (int)code, text);
        lagetrans_error_free(error);
        return NULL;
    }
    return transformation;
}

static int32_t target_kind(const lagetrans_transformation *transformation) {
    int32_t kind = LAGETRANS_KIND_UNKNOWN;
    lagetrans_transformation_system(transformation, LAGETRANS_ROLE_TARGET, NULL, NULL, NULL, NULL,
                                    &kind);
    return kind;
}

/* The seed grid in system's coordinates, rounded; returns the count. */
static int points_in(const lagetrans_directory *directory, int32_t system, double *points) {
    lagetrans_transformation *into = open_pair(directory, kSeedSystem, system,
                                               LAGETRANS_HEIGHT_ELLIPSOIDAL,
                                               LAGETRANS_EVALUATION_REFERENCE);
    if (into == NULL) return -1;
    const int geographic = target_kind(into) == LAGETRANS_KIND_GEOGRAPHIC;
    const int geocentric = target_kind(into) == LAGETRANS_KIND_GEOCENTRIC;
    int count = 0;
    for (int i = 0; i < kPoints; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        double out[4];
        const int32_t code = lagetrans_transform_point(into, 47.3 + 0.7 * row, 6.1 + 0.9 * column,
                                                       50.0 + 25.0 * (i % 20), out);
        if (code >= 1 && code < 1000) continue;
        double *p = points + 3 * count++;
        for (int k = 0; k < 2; ++k) {
            p[k] = geographic ? round(out[k] * 100.0) / 100.0 : round(out[k] / 1000.0) * 1000.0;
        }
        p[2] = geocentric ? round(out[2] / 1000.0) * 1000.0 : round(out[2]);
    }
    lagetrans_transformation_close(into);
    return count;
}

/* Doubles as %a, or as their bits with --bits; the evaluation of the pairs. */
static int print_bits = 0;
static int32_t pair_evaluation = LAGETRANS_EVALUATION_REFERENCE;

static void print_double(double value) {
    if (print_bits) {
        unsigned long long bits;
        memcpy(&bits, &value, sizeof bits);
        printf(" %016llx", bits);
    } else {
        printf(" %a", value);
    }
}

static int same_bits(const double *a, const double *b, int n) {
    return memcmp(a, b, sizeof(double) * (size_t)n) == 0;
}

/* One pair in one height mode: the batch, checked against the other calls. */
static int dump_pair(const lagetrans_directory *directory, int32_t source, int32_t target,
                     int32_t height_mode, const double *points, int count) {
    lagetrans_transformation *t = open_pair(directory, source, target, height_mode,
                                            pair_evaluation);
    if (t == NULL) return 1;
    double out[4 * kPoints];
    int32_t codes[kPoints];
    double x[kPoints], y[kPoints], h[kPoints], ox[kPoints], oy[kPoints], oh[kPoints], oH[kPoints];
    int32_t array_codes[kPoints];
    for (int i = 0; i < count; ++i) {
        x[i] = points[3 * i], y[i] = points[3 * i + 1], h[i] = points[3 * i + 2];
    }
    int32_t status = lagetrans_transform_points(t, count, points, out, codes, 0);
    if (status == 0) {
        status = lagetrans_transform_arrays(t, count, x, y, h, ox, oy, oh, oH, array_codes, 2);
    }
    if (status != 0) {
        lagetrans_transformation_close(t);
        return fail("batch", status);
    }
    const int geographic = target_kind(t) == LAGETRANS_KIND_GEOGRAPHIC;
    int mismatches = 0;
    for (int i = 0; i < count; ++i) {
        double single[4];
        const double arrays[4] = {ox[i], oy[i], oh[i], oH[i]};
        const double *p = out + 4 * i;
        const int32_t code = lagetrans_transform_point(t, x[i], y[i], h[i], single);
        if (code != codes[i] || array_codes[i] != codes[i] || !same_bits(single, p, 4) ||
            !same_bits(arrays, p, 4)) {
            ++mismatches;
        }
        printf("%d %d %c %d %d", (int)source, (int)target,
               height_mode == LAGETRANS_HEIGHT_NORMAL ? 'N' : 'E', i, (int)codes[i]);
        for (int k = 0; k < 4; ++k) print_double(p[k]);
        printf(" %s\n", geographic ? "deg" : "m");
    }
    lagetrans_transformation_close(t);
    if (mismatches > 0) {
        fprintf(stderr, "prepared_dump: %d to %d: %d points differ between the calls\n",
                (int)source, (int)target, mismatches);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv) {
    for (; argc > 2 && argv[1][0] == '-'; --argc, ++argv) {
        if (strcmp(argv[1], "--bits") == 0) {
            print_bits = 1;
        } else if (strcmp(argv[1], "--fast") == 0) {
            pair_evaluation = LAGETRANS_EVALUATION_FAST;
        } else {
            break;
        }
    }
    if (argc != 2) {
        fprintf(stderr, "usage: prepared_dump [--bits] [--fast] DIRECTORY\n");
        return 2;
    }
    lagetrans_directory *directory = NULL;
    int32_t code = lagetrans_directory_open(argv[1], &directory, NULL);
    if (code != 0) return fail(argv[1], code);
    int32_t count = 0;
    lagetrans_directory_system_count(directory, &count);
    int failed = 0;
    static double points[3 * kPoints];
    for (int32_t s = 0; s < count; ++s) {
        int32_t source = 0;
        lagetrans_directory_system(directory, s, &source, NULL, NULL, NULL, NULL);
        const int n = points_in(directory, source, points);
        if (n < 0) {
            failed = 1;
            continue;
        }
        for (int32_t t = 0; t < count; ++t) {
            int32_t target = 0;
            lagetrans_directory_system(directory, t, &target, NULL, NULL, NULL, NULL);
            failed |= dump_pair(directory, source, target, LAGETRANS_HEIGHT_ELLIPSOIDAL, points, n);
            failed |= dump_pair(directory, source, target, LAGETRANS_HEIGHT_NORMAL, points, n);
        }
    }
    lagetrans_directory_close(directory);
    return failed;
}
