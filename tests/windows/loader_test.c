/*
 * Loads lagetrans.dll the way a calling application does (LoadLibrary,
 * then GetProcAddress by name), checks that all seven exports are there,
 * and calls test_dll and translD_dll on catalogues it writes into a fresh
 * folder under the temporary directory.
 *
 *   loader_test [path of lagetrans.dll]
 *
 * Prints one line per check and exits with 0 only when every check passed.
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "lagetrans.h"

/* The two signatures are written out by hand and applied to untyped addresses, so the compiler
   cannot notice a mismatch; they have to change together with the declarations in lagetrans.h. */
typedef int32_t (*test_dll_function)(double, double, double, double *);
typedef int32_t (*translD_dll_function)(const lagetrans_char *, int32_t *, int32_t *,
                                        int32_t *, int32_t *, lagetrans_char *);

/* The two sentinels differ from every count, code and name unit the fixture catalogues hold, so an
   element that still has its sentinel after a call was not written by the DLL. */
enum { kUntouched = 424242, kUntouchedUnit = 0x7777, kPathSize = 260 };

/* Only counts a failure and lets the run go on; main turns the count into the exit code. */
static void check(int *failed, int ok, const char *what) {
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++*failed;
}

/* Wide text of an 8-bit Latin-1 text, as the caller's units. */
static void widen(const char *text, lagetrans_char *wide, size_t capacity) {
    size_t i = 0;
    /* i + 1 < capacity keeps one unit for the terminator, so longer text is cut and capacity must
       be at least 1. Without the cast a signed char 0xE4 would be -28 and not widen to 0x00E4. */
    for (; i + 1 < capacity && text[i] != '\0'; ++i) wide[i] = (unsigned char)text[i];
    wide[i] = 0;
}

/* Compares a terminated wide slot with an 8-bit Latin-1 text. */
static int wide_equals(const lagetrans_char *wide, const char *text) {
    size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        /* A wide text that ends early differs here, because its zero meets a non-zero character,
           so nothing behind the terminator is read. */
        if (wide[i] != (unsigned char)text[i]) return 0;
    }
    /* Rejects a longer wide text that merely starts with text, such as "gk34" against "gk3". */
    return wide[i] == 0;
}

static int write_bytes(const char *path, const char *bytes) {
    /* Binary mode keeps the CR LF pairs as given; text mode on Windows would write each \n as \r\n
       and so produce CR CR LF. */
    FILE *f = fopen(path, "wb");
    if (f == NULL) return 0;
    const size_t size = strlen(bytes);
    const int ok = fwrite(bytes, 1, size, f) == size;
    /* fclose stands first so that the file is closed even after a short write, and its result
       counts because buffered bytes may fail to reach the disk only then. */
    return fclose(f) == 0 && ok;
}

/* Everything a caller hands to translD_dll, prefilled with sentinels. */
typedef struct {
    int32_t result;
    int32_t flag;
    int32_t count;
    int32_t lagestatus[LAGETRANS_MAX_SYSTEMS];
    int32_t codes[LAGETRANS_MAX_SYSTEMS];
    /* One flat array of consecutive name slots, each LAGETRANS_FILE_NAME_SIZE units long; slot()
       finds the start of one. */
    lagetrans_char names[LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE];
} CatalogueCall;

static void read_catalogue_of(translD_dll_function translD_dll_entry, const char *directory,
                              CatalogueCall *call) {
    lagetrans_char wide_directory[kPathSize];
    widen(directory, wide_directory, kPathSize);
    /* main reuses one CatalogueCall for all its calls, so everything is reset here; otherwise
       results of the previous catalogue could satisfy the next check. The flag starts at 0 because
       success is expected to set it to 1. */
    call->flag = 0;
    call->count = kUntouched;
    for (int i = 0; i < LAGETRANS_MAX_SYSTEMS; ++i) call->lagestatus[i] = call->codes[i] = kUntouched;
    for (int i = 0; i < LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE; ++i) {
        call->names[i] = kUntouchedUnit;
    }
    call->result = translD_dll_entry(wide_directory, &call->flag, &call->count, call->lagestatus,
                                     call->codes, call->names);
}

static const lagetrans_char *slot(const CatalogueCall *call, int i) {
    return call->names + LAGETRANS_FILE_NAME_SIZE * i;
}

int main(int argc, char **argv) {
    int failed = 0;
    const char *library_path = argc > 1 ? argv[1] : "lagetrans.dll";

    HMODULE library = LoadLibraryA(library_path);
    check(&failed, library != NULL, "LoadLibrary lagetrans.dll");
    if (library == NULL) {
        printf("LoadLibrary failed with error %lu\n", (unsigned long)GetLastError());
        return 1;
    }

    static const char *const kExports[] = {"test_dll",  "translD_dll", "transla_dll", "translz_dll",
                                           "trans_dll", "transr_dll",  "transfm_dll"};
    /* Each name gets its own check and the loop does not stop at a missing one, so a single run
       lists every export that is absent. */
    for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
        char what[64];
        snprintf(what, sizeof what, "GetProcAddress %s", kExports[i]);
        check(&failed, GetProcAddress(library, kExports[i]) != NULL, what);
    }

    /* The step through void (*)(void), a generic function type, avoids the warning some compilers
       give for a direct cast between unlike function types. */
    const test_dll_function test_dll_entry =
        (test_dll_function)(void (*)(void))GetProcAddress(library, "test_dll");
    const translD_dll_function translD_dll_entry =
        (translD_dll_function)(void (*)(void))GetProcAddress(library, "translD_dll");
    /* The missing export has already been reported by the loop above; nothing below can run
       without both entries. */
    if (test_dll_entry == NULL || translD_dll_entry == NULL) return 1;

    /* -9 is none of the expected values, so an element left unwritten fails the check. Comparing
       with == is exact here, as small whole numbers have exact doubles. */
    double out[4] = {-9.0, -9.0, -9.0, -9.0};
    const int32_t echo = test_dll_entry(1.0, 2.0, 3.0, out);
    check(&failed, echo == 0 && out[0] == 1.0 && out[1] == 2.0 && out[2] == 3.0 && out[3] == 3.0,
          "test_dll(1, 2, 3) gives 0 and 1, 2, 3, 3");

    /* A fresh folder with a good and a broken catalogue, CR LF line ends. */
    char temp[kPathSize];
    const DWORD temp_length = GetTempPathA(kPathSize, temp);
    /* GetTempPath returns 0 on failure and the size it needs when the buffer is too small, hence
       both bounds. The path it gives ends in a backslash, which is why the format below adds none. */
    check(&failed, temp_length > 0 && temp_length < kPathSize, "GetTempPath");
    char directory[kPathSize];
    /* The process id keeps test programs running at the same time out of each other's folder. */
    snprintf(directory, sizeof directory, "%slagetrans-loader-%lu", temp,
             (unsigned long)GetCurrentProcessId());
    char broken[kPathSize];
    snprintf(broken, sizeof broken, "%s\\broken", directory);
    char good_file[kPathSize];
    snprintf(good_file, sizeof good_file, "%s\\DEFAULT", directory);
    char broken_file[kPathSize];
    snprintf(broken_file, sizeof broken_file, "%s\\DEFAULT", broken);
    check(&failed, strlen(broken) <= 99, "fixture directories within 99 characters");
    /* The outer folder has to exist before the inner one. CreateDirectory also fails for a folder
       that is already there, so passing this check means both are new. */
    check(&failed, CreateDirectoryA(directory, NULL) && CreateDirectoryA(broken, NULL),
          "create fixture directories");
    /* The good catalogue mixes in comments, an empty line and text around the values: "3 1
       Systeme" gives count 3, "100 7 Soldner" Lagestatus 100 with entry code 7, and "300
       Kommentar" has no number in second place, so -1 is expected. The escape in "M\xE4rz" ends
       before r, which is no hex digit. */
    check(&failed,
          write_bytes(good_file,
                      "# Katalog\r\n\r\n3 1 Systeme\r\n# erstes System\r\n100 7 Soldner\r\n"
                      "\"soldner\"\r\n200\r\n   # zwischen den Zeilen\r\n  vor \"gk3\" nach\r\n"
                      "300 Kommentar\r\n\"M\xE4rz\"\r\n# Ende\r\n") &&
              write_bytes(broken_file, "3\r\n1\r\n\"a\"\r\n2\r\n\"b\"\r\n3\r\n\"\"\r\n"),
          "write fixture catalogues");

    CatalogueCall call;
    read_catalogue_of(translD_dll_entry, directory, &call);
    check(&failed, call.result == 0 && call.flag == 1 && call.count == 3,
          "translD_dll reads the CR LF catalogue: result 0, flag 1, count 3");
    /* Index 3 is the first one past the count and must keep its sentinel: only entries that exist
       may be written. */
    check(&failed,
          call.lagestatus[0] == 100 && call.lagestatus[1] == 200 && call.lagestatus[2] == 300 &&
              call.codes[0] == 7 && call.codes[1] == -1 && call.codes[2] == -1 &&
              call.lagestatus[3] == kUntouched,
          "Lagestatus 100, 200, 300 with entry codes 7, -1, -1");
    check(&failed,
          wide_equals(slot(&call, 0), "soldner") && wide_equals(slot(&call, 1), "gk3") &&
              wide_equals(slot(&call, 2), "M\xE4rz") && slot(&call, 3)[0] == kUntouchedUnit,
          "file names in slots of 100 units, byte 0xE4 as U+00E4");

    char trailing[kPathSize];
    snprintf(trailing, sizeof trailing, "%s\\", directory);
    read_catalogue_of(translD_dll_entry, trailing, &call);
    check(&failed, call.result == 0 && call.count == 3,
          "a directory ending in a backslash reads the same catalogue");

    char missing[kPathSize];
    snprintf(missing, sizeof missing, "%s\\missing", directory);
    read_catalogue_of(translD_dll_entry, missing, &call);
    check(&failed, call.result == 1 && call.count == kUntouched && slot(&call, 0)[0] == kUntouchedUnit,
          "a missing catalogue gives 1 and writes nothing");

    /* The names before the faulty entry are still delivered. Slot 2 must hold a terminator, not
       the sentinel, which tells an empty name from a slot never reached. */
    read_catalogue_of(translD_dll_entry, broken, &call);
    check(&failed,
          call.result == 702 && call.count == 3 && wide_equals(slot(&call, 1), "b") &&
              slot(&call, 2)[0] == 0 && slot(&call, 3)[0] == kUntouchedUnit,
          "an empty third name gives 702 with its slot empty");

    char previous[kPathSize];
    const DWORD previous_length = GetCurrentDirectoryA(kPathSize, previous);
    if (SetCurrentDirectoryA(directory)) {
        read_catalogue_of(translD_dll_entry, ".", &call);
        check(&failed, call.result == 0 && call.count == 3 && wide_equals(slot(&call, 0), "soldner"),
              "directory \".\" reads DEFAULT in the current directory");
        /* Windows does not remove a folder that is some process's current directory, so the
           process has to leave it before the clean-up; the temporary directory serves when the
           previous one could not be fetched. */
        if (previous_length > 0 && previous_length < kPathSize) SetCurrentDirectoryA(previous);
        else SetCurrentDirectoryA(temp);
    } else {
        check(&failed, 0, "change into the fixture directory");
    }

    /* RemoveDirectory takes only empty folders, so files go before their folder and the inner
       folder before the outer. */
    DeleteFileA(broken_file);
    RemoveDirectoryA(broken);
    DeleteFileA(good_file);
    RemoveDirectoryA(directory);
    FreeLibrary(library);

    printf("%d checks failed\n", failed);
    return failed == 0 ? 0 : 1;
}
