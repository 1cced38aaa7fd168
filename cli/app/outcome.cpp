/*
 * Judges single points, tallies them and turns the tally into a summary line and an exit status.
 * point_outcome classifies a code and a fit, the caller feeds the result to count, and add merges
 * partial tallies. count leaves written, kept, unread and unwritable alone; those are for the
 * caller to set.
 */
#include "app/outcome.h"

#include "app/report.h"

PointOutcome point_outcome(std::int32_t code, lagetrans::SourceFit fit, bool strict) {
    PointOutcome outcome;
    outcome.code_class = lagetrans::classify_code(code);
    outcome.fallback = lagetrans::is_grid_fallback(code);
    // A point that fails by its code is reported by that code; a misfit
    // matters where it would give a wrong point without a failure.
    if (fit != lagetrans::SourceFit::fits && outcome.code_class != lagetrans::CodeClass::failed) {
        outcome.misfit = lagetrans::describe(fit);
        // refused makes failed() true although the code itself is no failure.
        outcome.refused = strict;
    }
    return outcome;
}

void OutcomeCounts::count(bool is_failed, bool is_warned, bool is_misfit, bool is_fallback) {
    ++items;
    // A failed item is not also counted as warned or as a fallback, but one that is both of these,
    // as with code 3000 + c, raises both counts.
    if (is_failed) {
        ++failed;
    } else {
        if (is_warned) ++warned;
        if (is_fallback) ++fallbacks;
    }
    // Outside the branch, so a point refused by --strict counts as failed and as a misfit: one
    // such point in three gives "3 points: 1 failed, 1 not fitting the source system".
    if (is_misfit) ++misfits;
}

void OutcomeCounts::add(const OutcomeCounts &other) {
    items += other.items;
    written += other.written;
    failed += other.failed;
    kept += other.kept;
    warned += other.warned;
    misfits += other.misfits;
    fallbacks += other.fallbacks;
    unread += other.unread;
    unwritable += other.unwritable;
}

std::string outcome_summary(const OutcomeCounts &counts, const SummaryWords &words) {
    // items, written and kept are not in the sum, so a run without incidents gives no summary
    // however many items it had.
    if (counts.failed + counts.warned + counts.misfits + counts.fallbacks + counts.unread +
            counts.unwritable ==
        0) {
        return std::string();
    }
    std::string text = counted(counts.items, words.item, words.items) + ": ";
    if (words.says_written) text += std::to_string(counts.written) + " written, ";
    text += std::to_string(counts.failed) + " failed";
    // Kept items are part of the failed ones, hence the parentheses rather than another entry.
    if (counts.kept > 0) text += " (" + std::to_string(counts.kept) + " kept unchanged)";
    if (counts.warned > 0) {
        text += ", " + std::to_string(counts.warned) + " with a height model failure";
    }
    if (counts.misfits > 0) text += ", " + std::to_string(counts.misfits) + " " + words.misfits;
    if (counts.fallbacks > 0) {
        text += ", " + std::to_string(counts.fallbacks) +
                " by the seven parameters outside every grid";
    }
    if (counts.unread > 0) {
        text += ", " + counted(counts.unread, "line", "lines") + " " + words.unread;
    }
    if (counts.unwritable > 0) {
        text += ", " + std::to_string(counts.unwritable) + " refused by the output";
    }
    return text;
}

int outcome_exit_status(const OutcomeCounts &counts) {
    // Misfits and fallbacks are left out: alone they do not fail a run.
    return counts.failed + counts.warned + counts.unread + counts.unwritable > 0 ? kExitFailure
                                                                                 : kExitSuccess;
}
