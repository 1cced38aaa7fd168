// Passing over lines of a configuration file without delivering them.
//
// The grid of the height model is read forward only, and most of its
// lines are passed over on the way to the four values a point needs. This
// divides the file into lines exactly as read_config_line does (blank
// lines and leading blanks skipped, the first character decoded at
// position 0 of a scrambled line, comment lines, physical lines longer
// than 999 characters in parts) but reads each line whole instead of
// character by character, and decodes nothing beyond its first character.
#ifndef LAGETRANS_HEIGHT_GRID_LINE_SKIP_H
#define LAGETRANS_HEIGHT_GRID_LINE_SKIP_H

#include <cstdint>
#include <cstdio>

// Passes over the line that read_config_line(file, line, config_key) would
// deliver next and returns what it would have returned, except that both
// kinds of data line are reported as kDataLine.
int skip_config_line(std::FILE *file, std::int32_t config_key);

#endif
