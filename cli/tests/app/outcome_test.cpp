// The one outcome rule of the text and the vector path: what a code and a
// source fit make of a point, and the summary and exit status of a run.
#include "app/outcome.h"

#include <gtest/gtest.h>

#include "app/report.h"

namespace {

using lagetrans::SourceFit;

TEST(Outcome, CodesAndFitsMakeFailuresWarningsAndMisfits) {
    const struct {
        std::int32_t code;
        SourceFit fit;
        bool strict;
        bool failed, warned, misfit, refused;
    } cases[] = {
        {0, SourceFit::fits, false, false, false, false, false},
        {0, SourceFit::fits, true, false, false, false, false},
        {303, SourceFit::fits, false, true, false, false, false},
        {1110, SourceFit::fits, false, false, true, false, false},
        // A misfit is written and reported; --strict fails it.
        {0, SourceFit::wrong_zone, false, false, false, true, false},
        {0, SourceFit::wrong_zone, true, true, false, true, true},
        {1108, SourceFit::beyond_quadrant, false, false, true, true, false},
        {1108, SourceFit::beyond_quadrant, true, true, false, true, true},
        // A point that fails by its code is reported by its code alone.
        {303, SourceFit::wrong_zone, false, true, false, false, false},
        {303, SourceFit::not_finite, true, true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + lagetrans::describe(c.fit) +
                     (c.strict ? " strict" : ""));
        const PointOutcome outcome = point_outcome(c.code, c.fit, c.strict);
        EXPECT_EQ(outcome.failed(), c.failed);
        EXPECT_EQ(outcome.warned(), c.warned);
        EXPECT_EQ(outcome.misfit != nullptr, c.misfit);
        EXPECT_EQ(outcome.refused, c.refused);
    }
}

TEST(Outcome, SummaryAndExitStatus) {
    OutcomeCounts counts;
    counts.count(false, false, false);
    EXPECT_EQ(outcome_summary(counts, SummaryWords()), "");
    EXPECT_EQ(outcome_exit_status(counts), kExitSuccess);

    // Misfits alone are reported but leave the status 0.
    counts.count(false, false, true);
    EXPECT_EQ(outcome_summary(counts, SummaryWords()),
              "2 points: 0 failed, 1 not fitting the source system");
    EXPECT_EQ(outcome_exit_status(counts), kExitSuccess);

    OutcomeCounts more;
    more.count(true, false, true);
    more.count(false, true, false);
    more.unread = 1;
    counts.add(more);
    EXPECT_EQ(outcome_summary(counts, SummaryWords()),
              "4 points: 1 failed, 1 with a height model failure, 2 not fitting the source "
              "system, 1 line skipped");
    EXPECT_EQ(outcome_exit_status(counts), kExitFailure);

    SummaryWords features;
    features.item = "feature";
    features.items = "features";
    features.says_written = true;
    features.misfits = "with points that do not fit Lagestatus 103";
    OutcomeCounts vector;
    vector.count(true, false, false);
    vector.kept = 1;
    vector.count(false, false, false);
    vector.written = 1;
    vector.unwritable = 0;
    EXPECT_EQ(outcome_summary(vector, features),
              "2 features: 1 written, 1 failed (1 kept unchanged)");
    EXPECT_EQ(outcome_exit_status(vector), kExitFailure);
}

}  // namespace
