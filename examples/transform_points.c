/*
 * transform_points: a C program over the prepared transformations
 * (lagetrans/prepared.h): a file of points transformed in one batch on all
 * cores.
 *
 *   transform_points DIRECTORY SOURCE TARGET E|N FILE
 *
 * FILE holds one point a line, "id x y h" separated by blanks; lines
 * starting with # and blank lines are skipped. Prints "id x y h H code" per
 * point (4 decimals), and the message text of every point that failed.
 * examples/transform_points.cs does the same through the .NET binding.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <lagetrans/prepared.h>

typedef struct {
    char id[64];
} PointId;

/* Reads the points of path into *ids and *xyh (3 doubles each). */
static long read_points(const char *path, PointId **ids, double **xyh) {
    FILE *file = fopen(path, "r");
    if (file == NULL) return -1;
    long count = 0, capacity = 0;
    char line[512];
    while (fgets(line, sizeof line, file) != NULL) {
        PointId id;
        double x, y, h;
        if (line[0] == '#' || sscanf(line, "%63s %lf %lf %lf", id.id, &x, &y, &h) != 4) continue;
        if (count == capacity) {
            capacity = capacity == 0 ? 64 : 2 * capacity;
            PointId *more_ids = realloc(*ids, sizeof(PointId) * (size_t)capacity);
            double *more_xyh = realloc(*xyh, sizeof(double) * 3 * (size_t)capacity);
            if (more_ids != NULL) *ids = more_ids;
            if (more_xyh != NULL) *xyh = more_xyh;
            if (more_ids == NULL || more_xyh == NULL) {
                fclose(file);
                return -1;
            }
        }
        (*ids)[count] = id;
        (*xyh)[3 * count] = x, (*xyh)[3 * count + 1] = y, (*xyh)[3 * count + 2] = h;
        ++count;
    }
    fclose(file);
    return count;
}

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: transform_points DIRECTORY SOURCE TARGET E|N FILE\n");
        return 2;
    }
    lagetrans_directory *directory = NULL;
    lagetrans_options *options = NULL;
    lagetrans_transformation *transformation = NULL;
    lagetrans_error *error = NULL;
    char text[LAGETRANS_TEXT_SIZE];

    /* Load once, prepare once: failures come with the library's code and
     * its German text. */
    int32_t code = lagetrans_directory_open(argv[1], &directory, &error);
    if (code == 0 && (code = lagetrans_options_open(&options)) == 0) {
        lagetrans_options_set_height_mode(options, argv[4][0] == 'N' ? LAGETRANS_HEIGHT_NORMAL
                                                                      : LAGETRANS_HEIGHT_ELLIPSOIDAL);
        code = lagetrans_transformation_open(directory, atoi(argv[2]), atoi(argv[3]), options,
                                             &transformation, &error);
    }
    lagetrans_options_close(options);
    lagetrans_directory_close(directory); /* the transformation keeps what it needs */
    if (code != 0) {
        if (error != NULL) {
            lagetrans_error_text(error, text, (int32_t)sizeof text, NULL);
        } else {
            lagetrans_message(code, NULL, text, (int32_t)sizeof text, NULL);
        }
        fprintf(stderr, "transform_points: code %d: %s\n", (int)code, text);
        lagetrans_error_free(error);
        return 1;
    }

    PointId *ids = NULL;
    double *in = NULL;
    const long count = read_points(argv[5], &ids, &in);
    double *out = count > 0 ? malloc(sizeof(double) * 4 * (size_t)count) : NULL;
    int32_t *codes = count > 0 ? malloc(sizeof(int32_t) * (size_t)count) : NULL;
    int status = 0;
    if (count < 0 || (count > 0 && (out == NULL || codes == NULL))) {
        fprintf(stderr, "transform_points: cannot read %s\n", argv[5]);
        status = 1;
    } else if ((code = lagetrans_transform_points(transformation, count, in, out, codes, 0)) != 0) {
        lagetrans_message(code, NULL, text, (int32_t)sizeof text, NULL);
        fprintf(stderr, "transform_points: code %d: %s\n", (int)code, text);
        status = 1;
    } else {
        for (long i = 0; i < count; ++i) {
            const double *p = out + 4 * i;
            printf("%s %.4f %.4f %.4f %.4f %d\n", ids[i].id, p[0], p[1], p[2], p[3], (int)codes[i]);
            if (codes[i] != 0) {
                lagetrans_transformation_message(transformation, codes[i], text,
                                                 (int32_t)sizeof text, NULL);
                printf("  %s\n", text);
            }
        }
    }
    free(ids);
    free(in);
    free(out);
    free(codes);
    lagetrans_transformation_close(transformation);
    return status;
}
