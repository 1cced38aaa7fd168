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
    LayoutRules layout;          // --columns, --order, --decimal, --precision
    bool quiet = false;          // --quiet: no header naming the two systems
    std::string rejects;         // --rejects FILE: the records not transformed; "" none
    bool force = false;          // --force: no refusal of a source most points do not fit
    bool heights_given = false;  // --height was given (the summary then says nothing of it)
    bool overwrite = false;      // --overwrite: an existing point layer is replaced
    bool layer = false;          // OUTPUT names a vector format: a table becomes a point layer
    std::string layer_format;    // -f: its GDAL driver, "" from the extension
};

// Transforms request.input into request.output (not the same file, and
// an output that may be written: the caller checks) with transformation,
// whose systems are those of directory. Before the output is opened the
// first block of the input is read and refused when most of its points do
// not fit the source system (source_check.h), unless request.force.
// Messages go to err. Returns the tool's exit status (outcome.h): 0, 1 some
// point failed or a line could not be read, 2 the files could not be used
// or the source does not fit.
int transform_text_file(const TextRequest &request, const lagetrans::Directory &directory,
                        const lagetrans::Transformation &transformation, std::FILE *err);

#endif
