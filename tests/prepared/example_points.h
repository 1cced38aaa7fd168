// Points across Germany in every system of a directory, for comparisons
// of prepared transformations with trans_dll.
#ifndef LAGETRANS_TESTS_PREPARED_EXAMPLE_POINTS_H
#define LAGETRANS_TESTS_PREPARED_EXAMPLE_POINTS_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/trans_dll_call.h"

namespace prepared_test {

using Point = std::array<double, 3>;

using LibraryResult = fixtures::TransDllResult;

// trans_dll for one point; mode 'E' or 'N'.
inline LibraryResult trans_dll_point(const std::string &directory, const Point &in,
                                     std::int32_t source, std::int32_t target, char mode) {
    return fixtures::call_trans_dll(directory, in[0], in[1], in[2], source, target, mode);
}

// ETRS89 geographic points (latitude, longitude, height) on a grid over
// Germany and a little beyond it, count of them at most.
std::vector<Point> seed_points(int count);

// The seed points carried into system (ETRS89 geographic, Lagestatus
// seed_system, into it with trans_dll, ellipsoidal heights), where they
// reach it.
std::vector<Point> area_points_in(const std::string &directory, std::int32_t seed_system,
                                  std::int32_t system, int count);

// The area points and, after them, a few that no system holds (0, huge,
// not a number).
std::vector<Point> points_in(const std::string &directory, std::int32_t seed_system,
                             std::int32_t system, int count);

// Whether two output points and codes are the same to the last bit.
bool same_bits(const double *a, const double *b, int n);

// The example systems shipped with the library (data/systems) without
// their datum grids (grids.txt and the grid files), where every pair gives
// trans_dll's bits.
std::string example_directory();

// data/systems as shipped, with its grids.
std::string shipped_directory();

}  // namespace prepared_test

#endif
