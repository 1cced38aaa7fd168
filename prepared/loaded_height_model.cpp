/*
 * Reads the height model of a directory once in the constructor and then answers undulation
 * queries from memory. Failures of the axes, the path and the header are stored as codes there and
 * handed out later, point by point. Callers receive static functions and an opaque pointer through
 * access(); these lead to undulation_block, which locates the cells, tries the flat array of
 * values first and falls back to whole lines through grid_line. Nothing is written after
 * construction.
 */
#include "loaded_height_model.h"

#include <cmath>
#include <cstring>

#include "config/line_reader.h"
#include "config/text_file.h"
#include "core/height_steps.h"
#include "height/undulation.h"
#include "lagetrans/prepared.hpp"
#include "projection/point_block.h"

namespace lagetrans::detail {

namespace {

// Both masks split the one byte held per line in unreadable_, so a byte of 0 means regular with
// all seven places readable, which regular_cell_values tests in one comparison.
constexpr std::uint8_t kIrregularLine = 0x80;
constexpr std::uint8_t kPlaceBits = 0x7F;

// Whether a line's values read right after one another are those found at
// the places: then the line is held as its seven values alone.
// Bit place of mask.
bool has_bit(unsigned mask, int place) { return (mask & (1u << place)) != 0; }

// Goes through the six neighbouring pairs of a line. A pair whose first place is unreadable is
// skipped, and grid_line later marks its second value unreadable too.
bool is_regular(const GridLineValues &line) {
    for (int p = 0; p + 1 < kGridValuesPerLine; ++p) {
        if (has_bit(line.unreadable_at, p)) continue;  // the pair fails before
        const bool after_bad = has_bit(line.unreadable_after, p);
        const bool next_bad = has_bit(line.unreadable_at, p + 1);
        if (after_bad != next_bad) return false;
        // Compared as bytes, not with ==, so that 0.0 and -0.0 count as different and the rebuilt
        // line is the same to the last bit.
        if (!after_bad &&
            std::memcmp(&line.after_place[p], &line.at_place[p + 1], sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

// The highest grid line that a point inside the ranges can need, plus one
// for a value at place 6 whose neighbour starts the next line. The corner
// is taken a little beyond the upper bounds: a point's degrees come from
// radians checked against the bounds and may exceed them by a rounding.
std::int64_t reachable_lines(const HeightModel &model) {
    const GridRange &lon = model.longitude_range;
    const GridRange &lat = model.latitude_range;
    // The relative part vanishes for a bound of 0; the 1e-300 still lifts the corner above it
    // there.
    const double lon_corner = lon.upper + std::fabs(lon.upper) * 1e-14 + 1e-300;
    const double lat_corner = lat.upper + std::fabs(lat.upper) * 1e-14 + 1e-300;
    const GridCell corner = locate_grid_cell(lon, lat, lon_corner, lat_corner);
    // The right neighbour of the upper left value is the last one needed; the sum is capped so
    // that a huge index cannot overflow.
    const std::int64_t last_value =
        corner.upper_left < INT64_MAX ? corner.upper_left + 1 : INT64_MAX;
    const std::int64_t last_line = last_value / kGridValuesPerLine;
    return last_line < INT64_MAX - 3 ? last_line + 3 : INT64_MAX;
}

}  // namespace

LoadedHeightModel::LoadedHeightModel(const std::string &directory, std::int64_t max_values) {
    char name[kHeightModelPathSize];
    if (height_model_path(directory.c_str(), name) == 0) path_ = name;
    bessel_code_ = read_bessel_axes(directory.c_str(), &bessel_a_, &bessel_b_);

    std::FILE *file = nullptr;
    header_code_ = open_height_model(directory.c_str(), &file);
    // The code stays in header_code_, and undulation_block gives it to every point; the axes read
    // above keep their own code.
    if (header_code_ != 0) return;
    std::int32_t config_key = 0;
    header_code_ = read_height_model_header(file, &config_key, &model_, &has_model_);
    if (header_code_ == 0 && has_model_) {
        try {
            const std::int64_t reachable = reachable_lines(model_);
            // Rounded up to whole lines: a max_values of 10 allows 2 lines, which is 14 values.
            const std::int64_t limit = (max_values + kGridValuesPerLine - 1) / kGridValuesPerLine;
            char line[kLineBufferSize];
            GridLineValues values;
            for (;;) {
                const int kind = read_config_line(file, line, config_key);
                if (kind == kEndOfFile) break;
                // Only data lines advance line_count_, so line indexes count these and not the
                // lines of the file.
                if (kind < kDataLine) continue;
                // Tested before the limit, so a long file whose reachable part fits is cut off
                // here and does not throw.
                if (line_count_ >= reachable) break;
                if (line_count_ >= limit) {
                    throw LimitError(
                        "the grid of the height model " + path_ + " holds more than " +
                        std::to_string(max_values) +
                        " values that points can reach; a loaded directory does not hold "
                        "such a grid (the exports read it forward on every call)");
                }
                read_grid_line_values(line, &values);
                const std::size_t base = values_.size();
                values_.resize(base + kGridValuesPerLine);
                // Irregular lines are stored here as well, which keeps value m at index m: line i
                // starts at 7 * i.
                std::memcpy(&values_[base], values.at_place, sizeof values.at_place);
                std::uint8_t bits = values.unreadable_at & kPlaceBits;
                if (!is_regular(values)) {
                    bits |= kIrregularLine;
                    irregular_.emplace(line_count_, values);
                }
                unreadable_.push_back(bits);
                ++line_count_;
            }
        } catch (...) {
            // The destructor does not run when a constructor throws, and the file is a plain
            // pointer, so it is closed here first.
            close_text_file(file);
            throw;
        }
    }
    close_text_file(file);
}

bool LoadedHeightModel::regular_cell_values(const GridCell &cell, double *values) const noexcept {
    const std::int64_t held = line_count_ * kGridValuesPerLine;
    const std::int64_t left_values[2] = {cell.lower_left, cell.upper_left};
    for (int k = 0; k < 2; ++k) {
        const std::int64_t m = left_values[k];
        // Value m + 1 must be held too. With no lines held the bound is -1, and every cell is
        // turned down.
        if (m < 0 || m >= held - 1) return false;
        const auto line = static_cast<std::size_t>(m / kGridValuesPerLine);
        const auto right_line = static_cast<std::size_t>((m + 1) / kGridValuesPerLine);
        if (unreadable_[line] != 0 || unreadable_[right_line] != 0) return false;
        values[2 * k] = values_[static_cast<std::size_t>(m)];
        values[2 * k + 1] = values_[static_cast<std::size_t>(m + 1)];
    }
    return true;
}

HeightModelAccess LoadedHeightModel::access() const noexcept {
    return HeightModelAccess{&LoadedHeightModel::undulation, &LoadedHeightModel::bessel_axes,
                             this, &LoadedHeightModel::undulation_block};
}

std::int32_t LoadedHeightModel::bessel_axes(const void *model, double *a_bessel,
                                            double *b_bessel) {
    const auto *self = static_cast<const LoadedHeightModel *>(model);
    // The axes are used only when the head could be read.
    if (self->bessel_code_ == 0) {
        *a_bessel = self->bessel_a_;
        *b_bessel = self->bessel_b_;
    }
    return self->bessel_code_;
}

// Gives back line index as it was read, rebuilding the pairs of a regular line from its seven
// places. Returns false outside the held lines.
bool LoadedHeightModel::grid_line(const void *model, std::int64_t index, GridLineValues *line) {
    const auto *self = static_cast<const LoadedHeightModel *>(model);
    if (index < 0 || index >= self->line_count_) return false;
    const std::uint8_t bits = self->unreadable_[static_cast<std::size_t>(index)];
    // Bit 7 is set only together with an entry in irregular_, so at() finds the line.
    if (bits & kIrregularLine) {
        *line = self->irregular_.at(index);
        return true;
    }
    const double *values = &self->values_[static_cast<std::size_t>(index) * kGridValuesPerLine];
    std::memcpy(line->at_place, values, sizeof line->at_place);
    std::memcpy(line->after_place, values + 1, sizeof line->after_place);
    line->unreadable_at = bits;
    // The value after place p is unreadable if place p or place p + 1 is. With only place 2 bad,
    // bits is 4 and the result 6: the pairs from places 1 and 2. The mask keeps the six pairs.
    line->unreadable_after = static_cast<std::uint8_t>((bits | (bits >> 1)) & 0x3F);
    return true;
}

std::int32_t LoadedHeightModel::undulation(const void *model, PipelineEvaluation evaluation,
                                           double longitude, double latitude,
                                           const GeographicSines *sines, double *undulation) {
    std::int32_t code = 0;
    undulation_block(model, evaluation, 1, &longitude, &latitude, sines, undulation, &code);
    return code;
}

// count must not exceed kPointBlock, the size of the local arrays. A point that fails keeps
// undulation 0.0 and its own code, and the others go on.
void LoadedHeightModel::undulation_block(const void *model, PipelineEvaluation evaluation,
                                         int count, const double *longitude,
                                         const double *latitude, const GeographicSines *sines,
                                         double *undulation, std::int32_t *codes) {
    const auto *self = static_cast<const LoadedHeightModel *>(model);
    for (int i = 0; i < count; ++i) {
        undulation[i] = 0.0;
        codes[i] = self->header_code_;
    }
    // A file with the key alone ends here with code 0 and undulation 0.0 for every point.
    if (self->header_code_ != 0 || !self->has_model_) return;
    GridCell cells[kPointBlock];
    double separations[kPointBlock];
    locate_undulation_block(self->model_, evaluation, count, longitude, latitude, sines, cells,
                            separations, codes);
    for (int i = 0; i < count; ++i) {
        if (codes[i] != 0) continue;
        double values[4];
        if (!self->regular_cell_values(cells[i], values)) {
            codes[i] = read_grid_cell_held(&LoadedHeightModel::grid_line, self, cells[i], values);
            if (codes[i] != 0) continue;
        }
        undulation[i] = undulation_of_cell(values, cells[i], separations[i]);
    }
}

}  // namespace lagetrans::detail
