// height_steps_read_model against the pipeline itself: for every kind of
// pair and both height flags, a point is transformed through a height model
// that counts its reads. A pair that reads it must be one the predicate
// names (a caller relies on that to leave out a model it cannot hold), and
// the predicate names no pair that never reads it, but for the pairs on one
// ellipsoid whose hub the pipeline skips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/geocentric.h"
#include "core/height_steps.h"
#include "core/system_type.h"
#include "core/test_records.h"
#include "core/transformation.h"

namespace {

using records::Record;

struct Reads {
    int count = 0;
};

std::int32_t counted_undulation(const void *model, PipelineEvaluation, double, double,
                                const GeographicSines *, double *undulation) {
    ++static_cast<Reads *>(const_cast<void *>(model))->count;
    *undulation = 42.0;
    return 0;
}

std::int32_t counted_axes(const void *model, double *a, double *b) {
    ++static_cast<Reads *>(const_cast<void *>(model))->count;
    *a = records::kBesselA;
    *b = records::kBesselB;
    return 0;
}

struct System {
    const char *type;
    const char *ellipsoid;
    Record source_record;
    Record target_record;
};

TEST(HeightModelReads, ThePredicateCoversEveryReadOfThePipeline) {
    const Record bessel = records::neutral(records::kBesselA, records::kBesselB);
    const System systems[] = {
        {"Geographisch", "Bessel", bessel, bessel},
        {"Geozentrisch", "Bessel", bessel, bessel},
        {"Geographisch", "GRS80", records::etrs89_source(), records::etrs89_target()},
        {"Geozentrisch", "GRS80", records::etrs89_source(), records::etrs89_target()},
    };
    int named_without_read = 0;
    for (const System &s : systems) {
        for (const System &t : systems) {
            for (std::int32_t source_flag : {0, -1}) {
                for (std::int32_t target_flag : {0, -1}) {
                    SCOPED_TRACE(std::string(s.type) + " " + s.ellipsoid + " -> " + t.type + " " +
                                 t.ellipsoid + ", flags " + std::to_string(source_flag) + " " +
                                 std::to_string(target_flag));
                    PairSetup setup{};
                    prepare_pair(s.type, s.ellipsoid, s.source_record.data(), t.type,
                                 t.ellipsoid, t.target_record.data(), kReferenceEvaluation,
                                 &setup);
                    Reads reads;
                    const HeightModelAccess model = {counted_undulation, counted_axes, &reads, nullptr};
                    double in[3] = {52.0, 13.0, 100.0};
                    if (std::strcmp(s.type, "Geozentrisch") == 0) {
                        double xyz[3];
                        geographic_to_geocentric(s.source_record[LAGETRANS_SEMI_MAJOR],
                                                 s.source_record[LAGETRANS_SEMI_MINOR],
                                                 0.9075712110370514, 0.2268928027592628, 100.0,
                                                 xyz);
                        std::memcpy(in, xyz, sizeof xyz);
                    }
                    double out[4];
                    ASSERT_EQ(transform_prepared_point(in, out, s.source_record.data(),
                                                       t.target_record.data(), 0, source_flag,
                                                       target_flag, &setup, &model, nullptr),
                              0);
                    const HeightContext context = {
                        nullptr,
                        source_flag,
                        target_flag,
                        is_bessel_ellipsoid(s.ellipsoid),
                        is_bessel_ellipsoid(t.ellipsoid),
                        std::strcmp(s.type, "Geozentrisch") == 0,
                        kReferenceEvaluation,
                        nullptr,
                        nullptr};
                    const bool named = height_steps_read_model(
                        &context, std::strcmp(t.type, "Geozentrisch") == 0);
                    if (reads.count > 0) {
                        EXPECT_TRUE(named) << reads.count << " reads";
                    }
                    if (named && reads.count == 0) {
                        EXPECT_TRUE(same_ellipsoid(s.ellipsoid, t.ellipsoid));
                        ++named_without_read;
                    }
                }
            }
        }
    }
    // The predicate is not simply true: it names only the five pairs on one
    // ellipsoid whose hub the pipeline skips (geocentric Bessel sources,
    // geocentric GRS80 targets with the normal height asked for).
    EXPECT_EQ(named_without_read, 5);
}

}  // namespace
