// Reading a text file line by line, in large blocks.
#ifndef LAGETRANS_CLI_INPUT_LINES_H
#define LAGETRANS_CLI_INPUT_LINES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class InputLines {
public:
    // Reads from file, which stays owned by the caller.
    explicit InputLines(std::FILE *file);

    // The next line without its line feed and without a carriage return
    // directly before it (CR LF files read like LF files). False at the
    // end of the input or after a read error.
    bool next(std::string *line);

    // The same, as a view that stays valid until the next call.
    bool next(std::string_view *line);

    // True when reading stopped on an error rather than the end.
    bool failed() const { return failed_; }

    // True when the line last given ended with CR LF (its CR dropped).
    bool last_had_cr() const { return last_had_cr_; }

private:
    bool refill();

    std::FILE *file_;
    std::vector<char> buffer_;
    size_t position_ = 0;
    size_t end_ = 0;
    std::string carry_;  // a line that runs over the end of the buffer
    bool at_end_ = false;
    bool failed_ = false;
    bool last_had_cr_ = false;
};


#endif
