// The height model "hoehe.ini" of a directory, read once and held in
// memory, with the same results for every point as reading the file anew.
//
// The exports read the head (the Bessel semi-axes) and, for every
// undulation, the header and the grid forward up to the point's cell. A
// failure of the file therefore shows only for the points that reach it:
// a missing file or a broken header for every point, a bad grid value or an
// early end of the grid only for the points whose cells need that line.
// The loaded model remembers each of these results where it occurs and
// gives it exactly to the points that would have met it.
#ifndef LAGETRANS_PREPARED_LOADED_HEIGHT_MODEL_H
#define LAGETRANS_PREPARED_LOADED_HEIGHT_MODEL_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/height_model_access.h"
#include "height/height_grid.h"
#include "height/height_model_file.h"
#include "lagetrans/prepared.hpp"

namespace lagetrans::detail {

class LoadedHeightModel {
public:
    // Reads the height model of directory (8-bit text, as the exports take
    // it). Throws LimitError when the grid lines that points can reach hold
    // more than max_values values.
    explicit LoadedHeightModel(const std::string &directory,
                               std::int64_t max_values = kMaxGridValues);

    LoadedHeightModel(const LoadedHeightModel &) = delete;
    LoadedHeightModel &operator=(const LoadedHeightModel &) = delete;

    // The access for the transformation's height steps; valid as long as
    // this model lives.
    HeightModelAccess access() const noexcept;

    // The file name under which the model is read, as messages name it.
    const std::string &path() const noexcept { return path_; }

    // Grid lines held, and those of them held whole, for tests and
    // statistics.
    std::int64_t grid_lines() const noexcept { return line_count_; }
    std::size_t irregular_lines() const noexcept { return irregular_.size(); }

private:
    static std::int32_t undulation(const void *model, PipelineEvaluation evaluation,
                                   double longitude, double latitude,
                                   const GeographicSines *sines, double *undulation);
    static void undulation_block(const void *model, PipelineEvaluation evaluation, int count,
                                 const double *longitude, const double *latitude,
                                 const GeographicSines *sines, double *undulation,
                                 std::int32_t *codes);
    static std::int32_t bessel_axes(const void *model, double *a_bessel, double *b_bessel);
    static bool grid_line(const void *model, std::int64_t index, GridLineValues *line);
    // The four values of a cell (lower left and right, upper left and
    // right) straight from the held values, where the lines of all four
    // are held and regular with every value readable: then consecutive
    // values are neighbours in values_, a line's last and the next line's
    // first too. false elsewhere, where read_grid_cell_held gives the
    // results (the same values where this one gives them).
    bool regular_cell_values(const GridCell &cell, double *values) const noexcept;

    void read_grid(std::FILE *file);

    std::string path_;

    // The head as read_bessel_axes gives it.
    std::int32_t bessel_code_ = 0;
    double bessel_a_ = 0.0;
    double bessel_b_ = 0.0;

    // The header as compute_undulation reads it: 110 when the file cannot
    // be opened, else the header's result; has_model_ false for a file with
    // the key alone.
    std::int32_t header_code_ = 0;
    bool has_model_ = false;
    HeightModel model_{};

    // The grid lines from the first one on, as far as any point inside the
    // ranges can reach (or to the end of the file, when that comes first):
    // the values at the seven places of each line and a bit per place that
    // cannot be read. A line on which a value read right after another
    // differs from the one found at its place is irregular and kept whole.
    std::int64_t line_count_ = 0;
    std::vector<double> values_;              // 7 per line
    std::vector<std::uint8_t> unreadable_;    // per line: bits 0-6 places, bit 7 irregular
    std::unordered_map<std::int64_t, GridLineValues> irregular_;
};

}  // namespace lagetrans::detail

#endif
