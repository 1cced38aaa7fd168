// The outcome of transforming points, the one policy of the text and the
// vector path: what a point's result code and its fit to the source system
// make of it, what --strict changes, how a run counts its items, its
// summary line and its exit status.
//
// A point is
// - failed: its code is 1 to 999 (no usable point), or it does not fit its
//   source system and --strict refuses it;
// - warned: written with a code from 1000 on (the height model failed for
//   it; the values that rest on the model are missing);
// - a misfit: it does not fit its source system (SourceFit) and did not
//   fail by its code, which would then name the failure alone. Without
//   --strict a misfit is written and reported;
// - a fallback: outside every datum grid of the pair and, as
//   --grid-fallback asks, transformed by the seven parameters (code 2000,
//   or 3000 + c, which is also warned). Written with its code and counted;
//   it does not fail the run, since it was asked for.
// The exit status is 1 when some item failed or was warned (or, in a text
// file, a line could not be read; in a vector file, a feature was refused
// by the output), else 0: misfits alone, reported and transformed as asked,
// leave it 0, and with --strict they are failures.
#ifndef LAGETRANS_CLI_APP_OUTCOME_H
#define LAGETRANS_CLI_APP_OUTCOME_H

#include <cstdint>
#include <string>

#include "lagetrans/prepared.hpp"

struct PointOutcome {
    lagetrans::CodeClass code_class = lagetrans::CodeClass::success;
    // Why the point does not fit its source system, where that is to be
    // reported; nullptr when it fits or failed by its code.
    const char *misfit = nullptr;
    bool refused = false;  // a misfit that --strict fails
    bool fallback = false;  // seven parameters for want of a grid

    bool failed() const { return refused || code_class == lagetrans::CodeClass::failed; }
    bool warned() const {
        return !failed() && code_class == lagetrans::CodeClass::height_model_failure;
    }
};

PointOutcome point_outcome(std::int32_t code, lagetrans::SourceFit fit, bool strict);

// The items of a run (points of a text file, features of a vector file).
struct OutcomeCounts {
    std::int64_t items = 0;
    std::int64_t written = 0;     // vector files: features written
    std::int64_t failed = 0;      // failed items (with --strict also the misfits)
    std::int64_t kept = 0;        // vector files: failed ones kept unchanged apart
    std::int64_t warned = 0;      // written with a height-model failure
    std::int64_t misfits = 0;     // with a point that does not fit the source system
    std::int64_t fallbacks = 0;   // written with a point by the seven parameters for want of a grid
    std::int64_t unread = 0;      // text files: lines skipped or records copied unread
    std::int64_t unwritable = 0;  // vector files: refused by the output

    // Counts one item whose points came out so (failed before warned).
    void count(bool failed, bool warned, bool misfit, bool fallback = false);
    void add(const OutcomeCounts &other);
};

// How the summary names what it counts.
struct SummaryWords {
    const char *item = "point";
    const char *items = "points";
    bool says_written = false;  // "N written, " before the failures
    std::string misfits = "not fitting the source system";
    const char *unread = "skipped";  // "N lines skipped"
};

// The summary line, "3 points: 1 failed, 1 not fitting the source system",
// or "" when there is nothing to report.
std::string outcome_summary(const OutcomeCounts &counts, const SummaryWords &words);

// kExitSuccess or kExitFailure, as above.
int outcome_exit_status(const OutcomeCounts &counts);

#endif
