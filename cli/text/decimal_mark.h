// The decimal mark of a file decided from its data records together, not
// from the first one alone: a column of whole numbers, or a value such as
// "3.500" that reads with either mark, decides nothing; one value that
// reads only with a comma, or only with a point, does.
#ifndef LAGETRANS_CLI_DECIMAL_MARK_H
#define LAGETRANS_CLI_DECIMAL_MARK_H

#include <cstdint>
#include <string>
#include <string_view>

// What the coordinates of the data records say about their decimal mark:
// the marks with which every value read so far reads, and the first line
// (with its value) that reads only with a point, and only with a comma.
struct MarkEvidence {
    int marks = 3;  // kPointMark | kCommaMark: undecided
    std::int64_t point_line = 0;
    std::int64_t comma_line = 0;
    std::string point_value;
    std::string comma_value;
};

// Adds a coordinate value of line (its number); blank_groups as for
// parse_grouped_decimal. A value that reads with neither mark tells
// nothing.
void add_mark_value(std::string_view value, std::int64_t line, bool blank_groups,
                    MarkEvidence *evidence);

// The mark the evidence decides (a point where it leaves both), or 0 with
// error naming the lines when the records disagree.
char decided_mark(const MarkEvidence &evidence, std::string *error);

#endif
