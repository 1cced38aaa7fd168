// The refusal of a wrong source system: before anything is written, a
// sample of the input's points is scored against the source system (the
// checks of check_source and its area of use, Directory::fit). When most
// of them do not fit, the run is refused with what fits instead: the
// systems of the catalogue that take the points, and the option that
// exchanges x and y where the points fit exchanged. --force writes anyway.
#ifndef LAGETRANS_CLI_TRANSFORM_SOURCE_CHECK_H
#define LAGETRANS_CLI_TRANSFORM_SOURCE_CHECK_H

#include <cstddef>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"
#include "text/point_records.h"

// Points of a file for the checks: a missing height is NaN.
struct PointSample {
    std::vector<double> x, y, h;
    size_t size() const { return x.size(); }
};

// Adds the points of a parsed block (parse_chunk on every chunk).
void add_points(const Block &block, PointSample *sample);

// At most most points of sample, evenly spread over it.
PointSample thinned(const PointSample &sample, size_t most);

// The share of the points below which a source counts as wrong.
constexpr double kLeastFittingShare = 0.5;

// How a run may exchange x and y: "--order yx" for plain point lines (or
// xy where the file is read easting first), "--columns x=RW,y=HW" for a
// table with the names of its coordinate columns exchanged.
std::string exchange_option(const FileLayout &layout, const std::vector<std::string> &header);

// A system's name with its EPSG code where the catalogue or crs.txt give
// one: "DHDN / 3-degree Gauss-Kruger zone 3, EPSG:31467".
std::string system_label(const lagetrans::Directory &directory, const lagetrans::System &system);

// The name of a system in a suggestion: "Lagestatus 103 (DHDN / 3-degree
// Gauss-Kruger zone 3, EPSG:31467)".
std::string named_system(const lagetrans::Directory &directory, const lagetrans::System &system);

// "" when at least kLeastFittingShare of sample fits source; else why the
// run is refused, with the systems that fit instead (exchange "": the
// input has no option that exchanges x and y, a vector file).
std::string wrong_source(const lagetrans::Directory &directory, const lagetrans::System &source,
                         const PointSample &sample, const std::string &exchange);

// The points of vertices as read_vector_vertices gives them (x, y, h each).
PointSample vertex_points(const std::vector<double> &vertices);

// Vertices of a vector file read for the refusal of a wrong source, of
// which kSourceSamplePoints, evenly spread, are looked at.
constexpr size_t kVectorSampleVertices = 100000;
constexpr size_t kSourceSamplePoints = 1000;

// wrong_source for the vertices of the vector file at path (x the easting
// or longitude, as GIS files hold them): "" when they fit source, or when
// the file cannot be read (the transformation then says why).
std::string wrong_vector_source(const lagetrans::Directory &directory,
                                const lagetrans::System &source, const std::string &path);

#endif
