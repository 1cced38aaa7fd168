// lagetrans transform on a text file of points (plain point lines or a
// delimited table), beside vector_dispatch.h for GIS vector files.
#ifndef LAGETRANS_CLI_TRANSFORM_TEXT_TRANSFORM_H
#define LAGETRANS_CLI_TRANSFORM_TEXT_TRANSFORM_H

#include <cstdio>
#include <string>

#include "lagetrans/prepared.hpp"
#include "transform/file_request.h"
#include "text/point_records.h"

// What lagetrans transform was asked to do with a text file (threads 0:
// chosen from the input's size).
struct TextRequest : FileRequest {
    LayoutRules layout;  // --columns, --order, --decimal, --precision
    bool quiet = false;  // --quiet: no header naming the two systems
};

// Transforms request.input into request.output (not the same file: the
// caller checks) with transformation.
// Messages go to err. Returns the tool's exit status (outcome.h): 0, 1 some
// point failed or a line could not be read, 2 the files could not be used.
int transform_text_file(const TextRequest &request, const lagetrans::Transformation &transformation,
                        std::FILE *err);

#endif
