/*
 * Narrows the possible decimal marks value by value: add_mark_value intersects bit sets, and
 * decided_mark turns what remains into a character or an error.
 */
#include "text/decimal_mark.h"

#include "text/decimal_number.h"
#include "text_encoding.h"

void add_mark_value(std::string_view value, std::int64_t line, bool blank_groups,
                    MarkEvidence *evidence) {
    const int marks = decimal_marks(value, blank_groups);
    // Intersecting with 0 would look like a disagreement.
    if (marks == 0) return;
    if (marks == kPointMark && evidence->point_line == 0) {
        evidence->point_line = line;
        evidence->point_value = std::string(value);
    }
    if (marks == kCommaMark && evidence->comma_line == 0) {
        evidence->comma_line = line;
        evidence->comma_value = std::string(value);
    }
    evidence->marks &= marks;
}

char decided_mark(const MarkEvidence &evidence, std::string *error) {
    if (evidence.marks == kCommaMark) return ',';
    // Zero needs one point-only and one comma-only value, so both lines are set below.
    if (evidence.marks != 0) return '.';
    *error = "the records disagree on the decimal mark: line " +
             std::to_string(evidence.comma_line) + " reads only with a decimal comma (\"" +
             lagetrans::encoding::text_to_utf8(evidence.comma_value) + "\"), line " +
             std::to_string(evidence.point_line) + " only with a decimal point (\"" +
             lagetrans::encoding::text_to_utf8(evidence.point_value) +
             "\"): give the mark with --decimal , or --decimal .";
    return 0;
}
