// A progress bar on a terminal, for long runs.
#ifndef LAGETRANS_CLI_PROGRESS_BAR_H
#define LAGETRANS_CLI_PROGRESS_BAR_H

#include <chrono>
#include <cstdint>
#include <cstdio>

// True when stream is a terminal.
bool is_terminal(std::FILE *stream);

class ProgressBar {
public:
    // A bar for total items (unit names them in the plural, shown as the
    // count divided by scale: "MB" with 1e6 for bytes), drawn on stream
    // (normally standard error).
    ProgressBar(std::FILE *stream, std::int64_t total, const char *unit, double scale = 1.0);

    // Shows that done items are finished; redraws at most ten times a
    // second.
    void update(std::int64_t done);

    // Removes the bar, so that later messages start on a clean line.
    void finish();

private:
    void draw(std::int64_t done);

    std::FILE *stream_;
    std::int64_t total_;
    const char *unit_;
    double scale_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_draw_;
    bool drawn_ = false;
};

#endif
