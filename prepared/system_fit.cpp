// How well a sample of points fits each system of a directory as its
// source: the ground of the refusal of a wrong source system and of the
// detection of a file's system.
#include <algorithm>
#include <set>

#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"
#include "source_plausibility.h"

namespace lagetrans {

namespace {

SystemFit fit_of(const detail::CatalogueSystem &system, std::optional<Extent> extent,
                 std::size_t count, const double *x, const double *y, const double *h) {
    SystemFit fit;
    fit.lagestatus = system.info.lagestatus;
    fit.points = count;
    if (system.as_source.code != 0) return fit;
    const detail::SourcePlausibility check(system, extent);
    fit.has_extent = check.has_extent();
    for (std::size_t i = 0; i < count; ++i) {
        const double height = h != nullptr ? h[i] : 0.0;
        if (check.fits(x[i], y[i], height)) ++fit.fitting;
        // Geocentric X and Y are no pair that a file could give the wrong
        // way round.
        if (!check.geocentric() && check.fits(y[i], x[i], height)) ++fit.fitting_swapped;
    }
    return fit;
}

}  // namespace

SystemFit Directory::fit(std::int32_t lagestatus, std::size_t count, const double *x,
                         const double *y, const double *h) const {
    const detail::CatalogueSystem *system = data_->find(lagestatus);
    if (system == nullptr) {
        SystemFit none;
        none.lagestatus = lagestatus;
        none.points = count;
        return none;
    }
    return fit_of(*system, extent(lagestatus), count, x, y, h);
}

std::vector<SystemFit> Directory::fits(std::size_t count, const double *x, const double *y,
                                       const double *h) const {
    struct Ranked {
        SystemFit fit;
        double area;  // of the area of use, square degrees; 0 without one
    };
    std::vector<Ranked> ranked;
    std::set<std::int32_t> seen;
    for (const detail::CatalogueSystem &system : data_->entries) {
        // The first entry of a Lagestatus is the one used.
        if (!seen.insert(system.info.lagestatus).second || system.as_source.code != 0) continue;
        const std::optional<Extent> area = extent(system.info.lagestatus);
        ranked.push_back({fit_of(system, area, count, x, y, h),
                          area ? (area->east - area->west) * (area->north - area->south) : 0.0});
    }
    // Stable: catalogue order among equals.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        const SystemFit &p = a.fit;
        const SystemFit &q = b.fit;
        const std::size_t best_p = std::max(p.fitting, p.fitting_swapped);
        const std::size_t best_q = std::max(q.fitting, q.fitting_swapped);
        if (best_p != best_q) return best_p > best_q;
        if (p.fitting != q.fitting) return p.fitting > q.fitting;
        if (p.has_extent != q.has_extent) return p.has_extent;
        // The narrower area is the more specific answer (a zone before the
        // zone-coded system that holds it).
        return a.area < b.area;
    });
    std::vector<SystemFit> fits;
    fits.reserve(ranked.size());
    for (const Ranked &entry : ranked) fits.push_back(entry.fit);
    return fits;
}

}  // namespace lagetrans
