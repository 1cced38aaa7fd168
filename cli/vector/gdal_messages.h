// GDAL's own messages while the tool works with a vector file: collected
// instead of printed by GDAL, so that they reach the tool's error stream
// with its prefix, and a failure can be named in the tool's message about
// what failed.
#ifndef LAGETRANS_CLI_VECTOR_GDAL_MESSAGES_H
#define LAGETRANS_CLI_VECTOR_GDAL_MESSAGES_H

#include <cpl_error.h>

#include <cstdio>
#include <string>

// Installs itself as GDAL's message handler of this thread for its
// lifetime (err nullptr: GDAL's messages are dropped, as in a first pass
// over a file whose second pass reports them). Warnings are written to err at once; the text of a failure is
// kept until take_failure() asks for it (an earlier one not asked for is
// written when the next comes, and at the end, so none is lost).
class GdalMessages {
public:
    explicit GdalMessages(std::FILE *err);
    ~GdalMessages();
    GdalMessages(const GdalMessages &) = delete;
    GdalMessages &operator=(const GdalMessages &) = delete;

    // The last failure's text since the last call, or "".
    std::string take_failure();

    // ": <failure>" when GDAL reported one, else "" (for appending to a
    // message).
    std::string failure_suffix();

private:
    static void CPL_STDCALL handle(CPLErr level, CPLErrorNum number, const char *text);
    void write(const std::string &text) const;

    std::FILE *err_;
    std::string failure_;
};

#endif
