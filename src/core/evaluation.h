// The two evaluations of the one pipeline (transformation.h) and the
// kernels each chooses for a system.
//
// The reference evaluation is the exports': every series summed to its
// tolerance, the complex and geodesic relations solved by iteration, so
// that results equal stored coordinates to the last bit. The fast
// evaluation runs the same steps in the same order with kernels of fixed
// cost for the projections (Krüger's series, Karney's geodesic series) and
// the conversion from geocentric coordinates (two passes of Bowring's
// formula); they agree
// with the exact projections within nanometres. The fast kernels also give
// the sines and cosines of the angles they find, which the steps after them
// take instead of calling the sine and cosine again. A system whose
// ellipsoid the series do not suit keeps the reference kernels in either
// evaluation.
#ifndef LAGETRANS_CORE_EVALUATION_H
#define LAGETRANS_CORE_EVALUATION_H

#include <cstdint>

#include "core/geocentric.h"
#include "core/geocentric_fixed_steps.h"
#include "core/meridian_sines.h"
#include "projection/soldner_geodesic.h"
#include "projection/transverse_mercator_series.h"

enum PipelineEvaluation { kReferenceEvaluation = 0, kFastEvaluation = 1 };

// The projection kernel of one system.
enum ProjectionKernel {
    kReferenceProjection,  // the rigorous functions of projections.h
    kKruegerProjection,    // Gauss-Krueger by transverse_mercator_series.h
    kGeodesicSoldner       // Soldner by soldner_geodesic.h
};

struct SystemKernel {
    ProjectionKernel projection;
    KruegerSeries krueger;  // for kKruegerProjection
    SoldnerSeries soldner;  // for kGeodesicSoldner
    // The sines of the system's meridians in its role, for the fast
    // kernels (known false for the reference kernels).
    MeridianSines meridian;
};

// Geocentric to geographic coordinates as the evaluation computes them.
inline std::int32_t geocentric_to_geographic_by(PipelineEvaluation evaluation, double a,
                                                double b, double x, double y, double z,
                                                double *plh) {
    if (evaluation == kFastEvaluation) return geocentric_to_geographic_fixed(a, b, x, y, z, plh);
    return geocentric_to_geographic(a, b, x, y, z, plh);
}

#endif
