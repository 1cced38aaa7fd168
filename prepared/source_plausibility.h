// Whether points are plausible in a system as their source: the checks of
// check_source and, where the directory gives one, the system's area of
// use. The refusal of a wrong source system and the detection of a file's
// system rest on it.
#ifndef LAGETRANS_PREPARED_SOURCE_PLAUSIBILITY_H
#define LAGETRANS_PREPARED_SOURCE_PLAUSIBILITY_H

#include <optional>

#include "core/transformation.h"
#include "lagetrans/prepared.hpp"
#include "loaded_directory.h"
#include "source_fit.h"

namespace lagetrans::detail {

class SourcePlausibility {
public:
    // For a catalogue system whose source-role definition was read (code 0).
    SourcePlausibility(const CatalogueSystem &system, std::optional<Extent> extent);

    // True when the point passes check_source and lies in the area of use.
    // A NaN height is a missing one (0) unless the system is geocentric.
    bool fits(double x, double y, double h) const noexcept;

    bool geocentric() const noexcept { return limits_.kind == kGeocentricCoordinates; }
    bool has_extent() const noexcept { return extent_.has_value(); }

private:
    DefinitionRead source_;
    SourceLimits limits_;
    std::optional<Extent> extent_;
    // The same system's geographic coordinates on its own ellipsoid, as
    // the target of the pipeline: the point's place for the area of use.
    double geographic_record_[kDefinitionRecordSize] = {};
    PairSetup setup_{};
};

}  // namespace lagetrans::detail

#endif
