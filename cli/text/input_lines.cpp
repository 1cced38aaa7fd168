/*
 * Hands out the lines of a file from a block buffer. A line that lies within one block is given as
 * a view into the buffer without copying; one that crosses a block end is put together in carry_.
 * Both are overwritten by later calls, so a caller who keeps a line uses the overload that copies
 * it.
 */
#include "text/input_lines.h"

#include <cstring>

namespace {

constexpr size_t kBlockSize = 1 << 20;

}  // namespace

InputLines::InputLines(std::FILE *file) : file_(file), buffer_(kBlockSize) {}

bool InputLines::refill() {
    if (at_end_) return false;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    position_ = 0;
    // A short read means the end or an error. What was read is still handed out, so failed() gives
    // its final answer only once next has returned false.
    if (end_ < buffer_.size()) {
        at_end_ = true;
        failed_ = std::ferror(file_) != 0;
    }
    return end_ > 0;
}

bool InputLines::next(std::string_view *line) {
    if (position_ == end_ && !refill()) return false;
    const char *start = buffer_.data() + position_;
    const void *feed = std::memchr(start, '\n', end_ - position_);
    if (feed != nullptr) {
        size_t length = static_cast<const char *>(feed) - start;
        position_ += length + 1;
        last_had_cr_ = length > 0 && start[length - 1] == '\r';
        if (last_had_cr_) --length;
        *line = std::string_view(start, length);
        return true;
    }
    // The line goes on in the next read.
    carry_.assign(start, end_ - position_);
    // The rest of the block is now in carry_, which has to happen before refill overwrites the
    // buffer.
    position_ = end_;
    while (refill()) {
        const char *next = buffer_.data();
        const void *next_feed = std::memchr(next, '\n', end_);
        if (next_feed != nullptr) {
            const size_t length = static_cast<const char *>(next_feed) - next;
            carry_.append(next, length);
            position_ = length + 1;
            break;
        }
        carry_.append(next, end_);
        position_ = end_;
    }
    // Tested after joining, because CR and LF may lie in different blocks: "ab\r" followed by "\n"
    // still gives "ab".
    last_had_cr_ = !carry_.empty() && carry_.back() == '\r';
    if (last_had_cr_) carry_.pop_back();
    *line = carry_;
    return true;
}

bool InputLines::next(std::string *line) {
    std::string_view view;
    if (!next(&view)) {
        line->clear();
        return false;
    }
    line->assign(view.data(), view.size());
    return true;
}

