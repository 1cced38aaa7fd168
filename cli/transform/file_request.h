// What every file transformation of lagetrans transform is asked, text or
// vector file alike.
#ifndef LAGETRANS_CLI_TRANSFORM_FILE_REQUEST_H
#define LAGETRANS_CLI_TRANSFORM_FILE_REQUEST_H

#include <string>

struct FileRequest {
    std::string input = "-";   // path of the input ("-": standard input, text only)
    std::string output = "-";  // path of the output ("-": standard output, text only)
    bool strict = false;       // --strict: a point that does not fit its source system fails
    bool progress = true;      // progress bar on err (when a terminal) for large inputs
    unsigned threads = 0;      // worker threads, 0 = chosen by the engine
};

#endif
