/* test_dll through the installed shared library. */
#include <lagetrans.h>
#include <stdio.h>

int main(void) {
    double out[4];
    if (test_dll(1.0, 2.0, 3.0, out) != 0 || out[3] != 3.0) return 1;
    puts("exports ok");
    return 0;
}
