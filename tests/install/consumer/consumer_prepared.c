/* The point of consumer.cpp through the C interface of the installed
 * prepared library (lagetrans/prepared.h), printed alike. */
#include <lagetrans/prepared.h>

#include <stdio.h>

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    /* The handles start as NULL because the three close calls at the end run after a failed open
       as well. */
    lagetrans_directory *directory = NULL;
    lagetrans_options *options = NULL;
    lagetrans_transformation *transformation = NULL;
    int32_t code = lagetrans_directory_open(argv[1], &directory, NULL);
    /* Each step runs only while code is still 0, so the first failure is the code printed and
       decides the exit status. */
    if (code == 0) code = lagetrans_options_open(&options);
    if (code == 0) code = lagetrans_options_set_height_mode(options, LAGETRANS_HEIGHT_NORMAL);
    if (code == 0) {
        code = lagetrans_transformation_open(directory, 103, 432, options, &transformation, NULL);
    }
    /* Zeros, because the line is printed even when the transformation was skipped. */
    double out[4] = {0, 0, 0, 0};
    if (code == 0) code = lagetrans_transform_point(transformation, 5650000.25, 3500000.5, 100.0, out);
    printf("%d %.4f %.4f %.4f %.4f\n", (int)code, out[0], out[1], out[2], out[3]);
    /* Closed in the reverse of the order in which they were opened. */
    lagetrans_transformation_close(transformation);
    lagetrans_options_close(options);
    lagetrans_directory_close(directory);
    return code == 0 ? 0 : 1;
}
