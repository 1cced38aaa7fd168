/*
 * Lays out a table in two passes over the rows: the first finds each column's widest cell, the
 * second pads the cells to those widths and joins them into lines.
 */
#include "app/table.h"

#include "text_encoding.h"

std::string format_table(const std::vector<std::vector<std::string>> &rows,
                         const std::vector<bool> &right_aligned) {
    std::vector<int> widths;
    for (const std::vector<std::string> &row : rows) {
        // Rows may differ in length; a short row simply ends early.
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) {
            const int width = lagetrans::encoding::utf8_length(row[c]);
            if (width > widths[c]) widths[c] = width;
        }
    }
    std::string text;
    for (const std::vector<std::string> &row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // Never negative, as the first pass measured this same cell.
            const size_t padding =
                static_cast<size_t>(widths[c] - lagetrans::encoding::utf8_length(row[c]));
            // Columns beyond the end of right_aligned count as left-aligned.
            const bool right = c < right_aligned.size() && right_aligned[c];
            if (c > 0) line.append("  ");
            if (right) line.append(padding, ' ');
            line.append(row[c]);
            if (!right) line.append(padding, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text.append(line);
        text.push_back('\n');
    }
    return text;
}
