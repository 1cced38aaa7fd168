/*
 * Draws a one-line progress bar that overwrites itself on a stream. update limits how often it is
 * redrawn, draw composes the line, and finish wipes it so that later output starts on a clean
 * line.
 */
#include "app/progress_bar.h"

#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kBarWidth = 40;
constexpr std::chrono::milliseconds kRedrawInterval(100);

}  // namespace

bool is_terminal(std::FILE *stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// A total or scale that is not positive becomes 1, which keeps the divisions in draw defined.
ProgressBar::ProgressBar(std::FILE *stream, std::int64_t total, const char *unit, double scale)
    : stream_(stream),
      total_(total > 0 ? total : 1),
      unit_(unit),
      scale_(scale > 0 ? scale : 1.0),
      start_(std::chrono::steady_clock::now()),
      last_draw_(start_) {}

void ProgressBar::update(std::int64_t done) {
    const auto now = std::chrono::steady_clock::now();
    // The first call draws at once; later ones within 100 ms are dropped, so the last state may
    // never be shown.
    if (drawn_ && now - last_draw_ < kRedrawInterval) return;
    last_draw_ = now;
    draw(done);
}

void ProgressBar::draw(std::int64_t done) {
    if (done > total_) done = total_;
    const double fraction = static_cast<double>(done) / static_cast<double>(total_);
    // Truncation fills a cell only once it is fully reached: 50 of 200 gives 0.25, so 10 of 40
    // cells.
    const int filled = static_cast<int>(fraction * kBarWidth);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;

    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kBarWidth - filled), '.');
    // Whole numbers where each counts, one decimal for scaled units.
    const int decimals = scale_ == 1.0 ? 0 : 1;
    std::fprintf(stream_, "\r[%s] %3d%%  %.*f/%.*f %s  %.*f %s/s ", bar.c_str(),
                 static_cast<int>(fraction * 100.0), decimals, static_cast<double>(done) / scale_,
                 decimals, static_cast<double>(total_) / scale_, unit_, decimals, rate / scale_,
                 unit_);
    // The line has no newline, so a buffered stream could hold it back without the flush.
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (!drawn_) return;
    // Overwrites 100 columns with blanks and returns to the line's start.
    std::fprintf(stream_, "\r%*s\r", kBarWidth + 60, "");
    std::fflush(stream_);
    drawn_ = false;
}
