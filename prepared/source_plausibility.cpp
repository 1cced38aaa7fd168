#include "source_plausibility.h"

#include <cmath>
#include <cstring>

#include "lagetrans.h"

namespace lagetrans::detail {

namespace {

const char kGeographicType[] = "Geographisch";

// No height model: the place of a point is found without heights.
std::int32_t no_undulation(const void *, PipelineEvaluation, double, double,
                           const GeographicSines *, double *undulation) {
    *undulation = 0.0;
    return 110;
}

std::int32_t no_bessel_axes(const void *, double *a, double *b) {
    *a = 0.0;
    *b = 0.0;
    return 1110;
}

const HeightModelAccess kNoHeightModel = {no_undulation, no_bessel_axes, nullptr, nullptr};

}  // namespace

SourcePlausibility::SourcePlausibility(const CatalogueSystem &system, std::optional<Extent> extent)
    : source_(system.as_source), extent_(extent) {
    limits_ = source_limits(source_.projection_type, source_.record, system.as_target.zone_number);
    // Geographic coordinates on the source's own ellipsoid and datum: the
    // pipeline keeps the datum when both sides name the same ellipsoid.
    geographic_record_[LAGETRANS_MERIDIAN_SCALE] = 1.0;
    geographic_record_[LAGETRANS_PLANE_SCALE] = 1.0;
    geographic_record_[LAGETRANS_DATUM_SCALE] = 1.0;
    geographic_record_[LAGETRANS_SEMI_MAJOR] = source_.record[LAGETRANS_SEMI_MAJOR];
    geographic_record_[LAGETRANS_SEMI_MINOR] = source_.record[LAGETRANS_SEMI_MINOR];
    // The fast kernels: a place for an area of use needs no last bit.
    prepare_pair(source_.projection_type, source_.ellipsoid_name, source_.record,
                 kGeographicType, source_.ellipsoid_name, geographic_record_, kFastEvaluation,
                 &setup_);
}

bool SourcePlausibility::fits(double x, double y, double h) const noexcept {
    if (std::isnan(h) && limits_.kind != kGeocentricCoordinates) h = 0.0;
    // The limits point into source_, which moves when this object is copied.
    SourceLimits limits = limits_;
    limits.record = source_.record;
    if (check_source_point(limits, x, y, h) != SourceFit::fits) return false;
    if (!extent_) return true;
    const double in[3] = {x, y, h};
    double out[4];
    const std::int32_t code = transform_prepared_point(in, out, source_.record, geographic_record_,
                                                       0, 0, 0, &setup_, &kNoHeightModel, nullptr);
    if (code != 0) return false;
    return extent_->contains(out[1], out[0]);
}

}  // namespace lagetrans::detail
