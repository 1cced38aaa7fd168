// Plain text tables in UTF-8, columns padded to their widest cell.
#ifndef LAGETRANS_CLI_TABLE_H
#define LAGETRANS_CLI_TABLE_H

#include <string>
#include <vector>

// rows[0] is the heading. Cells of columns marked in right_aligned are
// right-aligned, the others left-aligned; two blanks between columns, no
// blanks at the end of a line.
std::string format_table(const std::vector<std::vector<std::string>> &rows,
                         const std::vector<bool> &right_aligned);

#endif
