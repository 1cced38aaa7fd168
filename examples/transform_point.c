/*
 * transform_point - transform one point with trans_dll and print it.
 *
 *   transform_point DIR SOURCE_LS TARGET_LS X Y H [E|N]
 *
 * A plain C caller of the library: it converts its texts to the library's
 * 16-bit units and back, and prints the German message of a failure.
 */
#include <lagetrans.h>
#include <stdio.h>
#include <stdlib.h>

/* Latin-1 / ASCII text to 16-bit units (at most size - 1 characters). */
static void to_units(const char *text, lagetrans_char *units, int size) {
    int i = 0;
    for (; i < size - 1 && text[i] != '\0'; ++i) units[i] = (unsigned char)text[i];
    units[i] = 0;
}

/* 16-bit units to Latin-1 text (units above U+00FF become '?'). */
static void to_text(const lagetrans_char *units, char *text, int size) {
    int i = 0;
    for (; i < size - 1 && units[i] != 0; ++i) text[i] = units[i] < 256 ? (char)units[i] : '?';
    text[i] = '\0';
}

int main(int argc, char **argv) {
    if (argc < 7) {
        fprintf(stderr, "usage: %s DIR SOURCE_LS TARGET_LS X Y H [E|N]\n", argv[0]);
        return 2;
    }
    lagetrans_char directory[LAGETRANS_FILE_NAME_SIZE];
    to_units(argv[1], directory, LAGETRANS_FILE_NAME_SIZE);
    const char *height_mode = argc > 7 ? argv[7] : "E";

    double out[4];
    int32_t entry_codes[2];
    lagetrans_char source_name[LAGETRANS_SYSTEM_NAME_SIZE], target_name[LAGETRANS_SYSTEM_NAME_SIZE];
    lagetrans_char source_ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE], target_ellipsoid[LAGETRANS_ELLIPSOID_NAME_SIZE];
    lagetrans_char source_type[LAGETRANS_PROJECTION_TYPE_SIZE], target_type[LAGETRANS_PROJECTION_TYPE_SIZE];

    const int32_t result = trans_dll(atof(argv[4]), atof(argv[5]), atof(argv[6]), atoi(argv[2]),
                                     atoi(argv[3]), directory, height_mode, out, source_name,
                                     entry_codes, source_ellipsoid, source_type, target_name,
                                     target_ellipsoid, target_type);
    if (result != 0) {
        /* The message names the file concerned; here simply the directory. */
        lagetrans_char message[LAGETRANS_MESSAGE_SIZE];
        char text[LAGETRANS_MESSAGE_SIZE];
        transfm_dll(result, directory, message);
        to_text(message, text, LAGETRANS_MESSAGE_SIZE);
        fprintf(stderr, "result %d: %s\n", (int)result, text);
        if (result < 1000) return 1;
    }
    char source[LAGETRANS_SYSTEM_NAME_SIZE], target[LAGETRANS_SYSTEM_NAME_SIZE];
    to_text(source_name, source, LAGETRANS_SYSTEM_NAME_SIZE);
    to_text(target_name, target, LAGETRANS_SYSTEM_NAME_SIZE);
    printf("%s -> %s\n%.4f %.4f %.4f %.4f\n", source, target, out[0], out[1], out[2], out[3]);
    return result == 0 ? 0 : 1;
}
