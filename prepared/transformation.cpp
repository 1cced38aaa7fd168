#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "core/height_flags.h"
#include "core/height_model_access.h"
#include "core/height_steps.h"
#include "core/system_type.h"
#include "core/transformation.h"
#include "grid/grid_choice.h"
#include "lagetrans/prepared.hpp"
#include "prepared_pair.h"
#include "projection/point_block.h"

namespace lagetrans {

namespace {

// A Lagestatus that the catalogue does not list.
constexpr std::int32_t kLagestatusNotFound = 93;

// Points below which a batch does not get another thread: a thread costs
// some tens of microseconds to start, a point a few.
constexpr std::size_t kPointsPerThreadAtLeast = 512;

// Runs work(begin, end) over [0, count) on up to threads threads (0: as
// many as the machine has), each with a contiguous share.
template <typename Work>
void run_in_parallel(std::size_t count, unsigned threads, const Work &work) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t useful = std::max<std::size_t>(1, count / kPointsPerThreadAtLeast);
    const std::size_t workers = std::min<std::size_t>(threads, useful);
    if (workers <= 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(workers - 1);
    const std::size_t share = count / workers;
    const std::size_t rest = count % workers;
    std::size_t begin = 0;
    std::size_t first_end = 0;
    for (std::size_t w = 0; w < workers; ++w) {
        const std::size_t end = begin + share + (w < rest ? 1 : 0);
        if (w == 0) {
            first_end = end;
        } else {
            try {
                pool.emplace_back([&work, begin, end] { work(begin, end); });
            } catch (const std::system_error &) {
                // No thread to be had: this share runs here.
                work(begin, end);
            }
        }
        begin = end;
    }
    work(0, first_end);
    for (std::thread &thread : pool) thread.join();
}

// code without what the height model reported (from 1000 on), which
// concerns the normal height alone; the mark of a position by the seven
// parameters stays.
std::int32_t position_code(std::int32_t code) {
    const bool marked = code >= kGridFallback;
    const std::int32_t unmarked = marked ? code - kGridFallback : code;
    if (unmarked < 1000) return code;
    return marked ? kGridFallback : 0;
}

// The height model of a run whose height steps give nothing but the normal
// height: ellipsoidal input heights (or a geocentric source) with no normal
// height asked for. Then only a Bessel target of another datum asks the
// model, after the position, for out[3] and its code, which such a run
// leaves out; so every answer is "no model" at once, and nothing is read.
std::int32_t no_undulation(const void *, PipelineEvaluation, double, double,
                           const GeographicSines *, double *undulation) {
    *undulation = 0.0;
    return 110;
}

std::int32_t no_bessel_axes(const void *, double *a_bessel, double *b_bessel) {
    *a_bessel = 0.0;
    *b_bessel = 0.0;
    return 1110;
}

constexpr HeightModelAccess kNoNormalHeight = {no_undulation, no_bessel_axes, nullptr, nullptr};

}  // namespace

namespace detail {

std::int32_t PreparedPair::transform(const double *in, double *out,
                                     NanHeight nan_height) const noexcept {
    if (nan_height == NanHeight::as_given || !std::isnan(in[2]) ||
        source_limits.kind == kGeocentricCoordinates) {
        return run(in, out, source_height_flag, target_height_flag, &model);
    }
    // A missing height: the position alone, at the ellipsoidal height 0
    // (no height step, so no height model), and no height out.
    const double position[3] = {in[0], in[1], 0.0};
    const std::int32_t code = run(position, out, 0, 0, &kNoNormalHeight);
    return finish_missing_height(code, out);
}

std::int32_t PreparedPair::finish_missing_height(std::int32_t code, double *out) const noexcept {
    // A failed position keeps its code and zeros. From 1000 on: a Bessel
    // target asks the model for the normal height after the position; that
    // concerns no output given. The mark of the seven parameters stays.
    const std::int32_t unmarked = code >= kGridFallback ? code - kGridFallback : code;
    if (unmarked >= 1 && unmarked < 1000) return code;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out[2] = nan;
    out[3] = nan;
    if (coordinate_kind(target_read.projection_type) == kGeocentricCoordinates) {
        out[0] = nan;
        out[1] = nan;
    }
    return position_code(code);
}

std::int32_t PreparedPair::run(const double *in, double *out, std::int32_t source_flag,
                               std::int32_t target_flag,
                               const HeightModelAccess *access) const noexcept {
    std::int32_t code = 0;
    run_block(1, in, out, &code, source_flag, target_flag, access);
    return code;
}

void PreparedPair::run_block(int count, const double *in, double *out, std::int32_t *codes,
                             std::int32_t source_flag, std::int32_t target_flag,
                             const HeightModelAccess *access) const noexcept {
    transform_prepared_block(count, in, out, codes, source_read.record, target_read.record,
                             target_read.zone_number, source_flag, target_flag, &setup, access,
                             grids.uses.empty() ? nullptr : &grid_access);
    for (int i = 0; i < count; ++i) {
        std::int32_t result = codes[i];
        // A point that kept the seven parameters' position for want of a
        // grid carries the mark above the code it has otherwise.
        const bool fallback = result >= kDatumGridFallback;
        if (fallback) result -= kDatumGridFallback;
        // As trans_dll: a result of 0 or less is success, and a point that
        // failed without a usable position is all zeros.
        if (result <= 0) {
            codes[i] = fallback ? kGridFallback : 0;
        } else if (result < 1000) {
            for (int k = 0; k < 4; ++k) out[4 * i + k] = 0.0;
            codes[i] = result;
        } else {
            codes[i] = fallback ? result + kGridFallback : result;
        }
    }
}

void PreparedPair::transform_block(std::size_t count, const double *in, double *out,
                                   std::int32_t *codes, NanHeight nan_height,
                                   bool normal_height) const noexcept {
    // Without the normal height, a given ellipsoidal height needs no height
    // step: the target's flag asks for none, and the model is not read.
    const bool skip_normal_height = !normal_height && source_height_flag != -1;
    const std::int32_t target_flag = skip_normal_height ? 0 : target_height_flag;
    const HeightModelAccess *access = skip_normal_height ? &kNoNormalHeight : &model;
    const auto finish = [skip_normal_height](int n, double *block_out, std::int32_t *block_codes) {
        if (!skip_normal_height) return;
        for (int k = 0; k < n; ++k) {
            block_out[4 * k + 3] = std::numeric_limits<double>::quiet_NaN();
            block_codes[k] = position_code(block_codes[k]);
        }
    };
    const bool nan_is_missing = nan_height == NanHeight::missing &&
                                source_limits.kind != kGeocentricCoordinates;
    // Blocks of the pipeline's size, run where they lie. A block with
    // missing heights runs as two: the points with heights, and those
    // without at height 0 with no height steps, each as it runs alone.
    for (std::size_t i = 0; i < count; i += kPointBlock) {
        const int whole = static_cast<int>(std::min<std::size_t>(kPointBlock, count - i));
        const double *block = in + 3 * i;
        bool any_missing = false;
        for (int k = 0; nan_is_missing && k < whole; ++k) {
            any_missing = any_missing || std::isnan(block[3 * k + 2]);
        }
        if (!any_missing) {
            run_block(whole, block, out + 4 * i, codes + i, source_height_flag, target_flag, access);
            finish(whole, out + 4 * i, codes + i);
            continue;
        }
        double given_in[3 * kPointBlock];
        double missing_in[3 * kPointBlock];
        int given_index[kPointBlock];
        int missing_index[kPointBlock];
        int given = 0;
        int missing = 0;
        for (int k = 0; k < whole; ++k) {
            const double *point = block + 3 * k;
            const bool is_missing = std::isnan(point[2]);
            double *to = is_missing ? &missing_in[3 * missing] : &given_in[3 * given];
            to[0] = point[0];
            to[1] = point[1];
            to[2] = is_missing ? 0.0 : point[2];
            if (is_missing) {
                missing_index[missing++] = k;
            } else {
                given_index[given++] = k;
            }
        }
        double block_out[4 * kPointBlock];
        std::int32_t block_codes[kPointBlock];
        if (given > 0) {
            run_block(given, given_in, block_out, block_codes, source_height_flag, target_flag,
                      access);
            finish(given, block_out, block_codes);
            for (int k = 0; k < given; ++k) {
                const std::size_t at = i + static_cast<std::size_t>(given_index[k]);
                std::copy(block_out + 4 * k, block_out + 4 * k + 4, out + 4 * at);
                codes[at] = block_codes[k];
            }
        }
        run_block(missing, missing_in, block_out, block_codes, 0, 0, &kNoNormalHeight);
        for (int k = 0; k < missing; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(missing_index[k]);
            codes[at] = finish_missing_height(block_codes[k], block_out + 4 * k);
            std::copy(block_out + 4 * k, block_out + 4 * k + 4, out + 4 * at);
        }
    }
}

}  // namespace detail

Transformation::Transformation(const Directory &directory, std::int32_t source_lagestatus,
                               std::int32_t target_lagestatus, HeightMode heights)
    : Transformation(directory, source_lagestatus, target_lagestatus,
                     TransformationOptions{heights, Evaluation::reference, std::nullopt, false}) {}

Transformation::Transformation(const Directory &directory, std::int32_t source_lagestatus,
                               std::int32_t target_lagestatus,
                               const TransformationOptions &options) {
    auto pair = std::make_shared<detail::PreparedPair>();
    const std::shared_ptr<const detail::LoadedDirectory> &loaded = directory.data_;
    pair->directory = loaded;
    pair->mode = options.heights;
    pair->evaluation = options.evaluation;
    const HeightMode heights = options.heights;

    // The source is found and checked in full before the target is looked
    // up, so that the failure reported is the one trans_dll reports.
    const detail::CatalogueSystem *source = loaded->find(source_lagestatus);
    if (source == nullptr) {
        throw Error(kLagestatusNotFound, directory.catalogue_path(), source_lagestatus);
    }
    if (source->as_source.code != 0) throw Error(source->as_source.code, source->info.path);
    const detail::CatalogueSystem *target = loaded->find(target_lagestatus);
    if (target == nullptr) {
        throw Error(kLagestatusNotFound, directory.catalogue_path(), target_lagestatus);
    }
    if (target->as_target.code != 0) throw Error(target->as_target.code, target->info.path);

    pair->source = source->info;
    pair->target = target->info;
    pair->source_read = source->as_source;
    pair->target_read = target->as_target;

    choose_height_flags(heights == HeightMode::normal, pair->source_read.projection_type,
                        pair->target_read.projection_type, &pair->source_height_flag,
                        &pair->target_height_flag);
    if (loaded->height_model) {
        pair->model = loaded->height_model->access();
    } else {
        // A model too large to hold fails only the pairs whose height steps
        // read it; one that never does takes the file access, unused.
        const HeightContext heights = {
            nullptr,
            pair->source_height_flag,
            pair->target_height_flag,
            is_bessel_ellipsoid(pair->source_read.ellipsoid_name),
            is_bessel_ellipsoid(pair->target_read.ellipsoid_name),
            coordinate_kind(pair->source_read.projection_type) == kGeocentricCoordinates,
            kReferenceEvaluation,
            nullptr,
            nullptr};
        const bool target_geocentric =
            coordinate_kind(pair->target_read.projection_type) == kGeocentricCoordinates;
        if (height_steps_read_model(&heights, target_geocentric)) {
            throw LimitError(loaded->height_model_limit);
        }
        pair->model = height_model_files(loaded->path.c_str());
    }
    prepare_pair(pair->source_read.projection_type, pair->source_read.ellipsoid_name,
                 pair->source_read.record, pair->target_read.projection_type,
                 pair->target_read.ellipsoid_name, pair->target_read.record,
                 options.evaluation == Evaluation::fast ? kFastEvaluation : kReferenceEvaluation,
                 &pair->setup);
    pair->source_limits = detail::source_limits(pair->source_read.projection_type,
                                                pair->source_read.record,
                                                source->as_target.zone_number);
    pair->grids = detail::choose_grids(*loaded, source_lagestatus, target_lagestatus,
                                       pair->source_read.record, pair->target_read.record,
                                       options);
    pair->grid_access = detail::datum_grid_access(&pair->grids);
    pair->datum_step = detail::datum_step_of(pair->grids);
    pair_ = std::move(pair);
}

const System &Transformation::source() const noexcept { return pair_->source; }

const System &Transformation::target() const noexcept { return pair_->target; }

HeightMode Transformation::height_mode() const noexcept { return pair_->mode; }

Evaluation Transformation::evaluation() const noexcept { return pair_->evaluation; }

std::string Transformation::height_model_path() const {
    return pair_->directory->height_model_file;
}

std::int32_t Transformation::source_height_flag() const noexcept {
    return pair_->source_height_flag;
}

std::int32_t Transformation::target_height_flag() const noexcept {
    return pair_->target_height_flag;
}

HeightDependence Transformation::height_dependence() const noexcept {
    HeightDependence dependence;
    // A given normal height becomes ellipsoidal with the model's undulation;
    // for an ellipsoidal height the model gives the normal height.
    dependence.ellipsoidal_height = pair_->source_height_flag == -1;
    dependence.normal_height = pair_->source_height_flag != -1 && pair_->target_height_flag == -1;
    return dependence;
}

const DatumStep &Transformation::datum_step() const noexcept { return pair_->datum_step; }

SourceFit Transformation::check_source(double x, double y, double h) const noexcept {
    return detail::check_source_point(pair_->source_limits, x, y, h);
}

std::int32_t Transformation::transform(double x, double y, double h, double *out,
                                       NanHeight nan_height) const noexcept {
    const double in[3] = {x, y, h};
    return pair_->transform(in, out, nan_height);
}

void Transformation::transform(std::size_t count, const double *in, double *out,
                               std::int32_t *codes, unsigned threads, NanHeight nan_height) const {
    const detail::PreparedPair &pair = *pair_;
    run_in_parallel(count, threads, [&](std::size_t begin, std::size_t end) {
        std::int32_t chunk_codes[kPointBlock];
        for (std::size_t i = begin; i < end; i += kPointBlock) {
            const std::size_t n = std::min<std::size_t>(kPointBlock, end - i);
            std::int32_t *c = codes != nullptr ? codes + i : chunk_codes;
            pair.transform_block(n, in + 3 * i, out + 4 * i, c, nan_height);
        }
    });
}

void Transformation::transform(std::size_t count, const double *x, const double *y,
                               const double *h, double *x_out, double *y_out, double *h_out,
                               double *H_out, std::int32_t *codes, unsigned threads,
                               NanHeight nan_height) const {
    const detail::PreparedPair &pair = *pair_;
    run_in_parallel(count, threads, [&](std::size_t begin, std::size_t end) {
        double in[3 * kPointBlock];
        double out[4 * kPointBlock];
        std::int32_t block_codes[kPointBlock];
        for (std::size_t first = begin; first < end; first += kPointBlock) {
            const std::size_t n = std::min<std::size_t>(kPointBlock, end - first);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = first + k;
                in[3 * k] = x[i];
                in[3 * k + 1] = y[i];
                in[3 * k + 2] = h != nullptr ? h[i] : 0.0;
            }
            pair.transform_block(n, in, out, block_codes, nan_height, H_out != nullptr);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = first + k;
                if (x_out != nullptr) x_out[i] = out[4 * k];
                if (y_out != nullptr) y_out[i] = out[4 * k + 1];
                if (h_out != nullptr) h_out[i] = out[4 * k + 2];
                if (H_out != nullptr) H_out[i] = out[4 * k + 3];
                if (codes != nullptr) codes[i] = block_codes[k];
            }
        }
    });
}

}  // namespace lagetrans
