// A pipeline of blocks: the caller fills blocks one after the other (the
// reading), worker threads work on the chunks of every block at once (the
// parsing, the computation and the formatting), and a writer thread takes
// the blocks in the order they were submitted, once all their chunks are
// done (the writing). At most a fixed number of blocks is under way, so
// the memory is bounded by the blocks, not by the input; used blocks are
// handed out again.
#ifndef LAGETRANS_CLI_BLOCK_PIPELINE_H
#define LAGETRANS_CLI_BLOCK_PIPELINE_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

template <class Block>
class BlockPipeline {
public:
    using Work = std::function<void(Block &block, size_t chunk)>;
    using Write = std::function<void(Block &block)>;

    // workers: threads that run work (at least 1); blocks: how many blocks
    // may be under way at once (at least 2: one filled, one worked on).
    BlockPipeline(unsigned workers, size_t blocks, Work work, Write write)
        : capacity_(blocks < 2 ? 2 : blocks), work_(std::move(work)), write_(std::move(write)) {
        for (unsigned i = 0; i < (workers < 1 ? 1 : workers); ++i) {
            workers_.emplace_back([this] { run_worker(); });
        }
        writer_ = std::thread([this] { run_writer(); });
    }

    BlockPipeline(const BlockPipeline &) = delete;
    BlockPipeline &operator=(const BlockPipeline &) = delete;

    ~BlockPipeline() {
        try {
            finish();
        } catch (...) {
            // The owner asks finish() when it wants to hear of failures.
        }
    }

    // A block to fill: a used one (as it was left) or a new one. Waits while
    // the pipeline holds as many blocks as it may.
    std::unique_ptr<Block> empty_block() {
        std::unique_lock<std::mutex> lock(mutex_);
        space_.wait(lock, [this] { return outstanding_ < capacity_; });
        ++outstanding_;
        if (free_.empty()) return std::make_unique<Block>();
        std::unique_ptr<Block> block = std::move(free_.back());
        free_.pop_back();
        return block;
    }

    // Hands on a filled block (one that empty_block gave) whose work is chunks
    // calls of work, chunk 0 to chunks - 1; write follows when all are done.
    void submit(std::unique_ptr<Block> block, size_t chunks) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::make_unique<Entry>());
        Entry *entry = queue_.back().get();
        entry->block = std::move(block);
        entry->left = chunks;
        for (size_t chunk = 0; chunk < chunks; ++chunk) tasks_.push_back({entry, chunk});
        work_ready_.notify_all();
        if (chunks == 0) written_ready_.notify_one();
    }

    // Gives back a block from empty_block that is not submitted.
    void discard(std::unique_ptr<Block> block) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(block));
        --outstanding_;
        space_.notify_one();
    }

    // Waits until every submitted block is written and ends the threads;
    // rethrows the first exception of work or write.
    void finish() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (finished_) return;
            finished_ = true;
            closing_ = true;
            work_ready_.notify_all();
            written_ready_.notify_all();
        }
        writer_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            work_ready_.notify_all();
        }
        for (std::thread &worker : workers_) worker.join();
        if (failure_) std::rethrow_exception(failure_);
    }

    // True once a work or write call has thrown; the rest is then skipped.
    bool failed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<bool>(failure_);
    }

private:
    struct Entry {
        std::unique_ptr<Block> block;
        size_t left = 0;
    };
    struct Task {
        Entry *entry;
        size_t chunk;
    };

    void remember(std::exception_ptr failure) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = failure;
    }

    void run_worker() {
        for (;;) {
            Task task;
            bool skip;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                work_ready_.wait(lock, [this] { return !tasks_.empty() || stopping_; });
                if (tasks_.empty()) return;
                task = tasks_.front();
                tasks_.pop_front();
                skip = static_cast<bool>(failure_);
            }
            if (!skip) {
                try {
                    work_(*task.entry->block, task.chunk);
                } catch (...) {
                    remember(std::current_exception());
                }
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (--task.entry->left == 0) written_ready_.notify_one();
        }
    }

    void run_writer() {
        for (;;) {
            std::unique_ptr<Entry> entry;
            bool skip;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                written_ready_.wait(lock, [this] {
                    return (!queue_.empty() && queue_.front()->left == 0) ||
                           (closing_ && queue_.empty());
                });
                if (queue_.empty()) return;
                entry = std::move(queue_.front());
                queue_.pop_front();
                skip = static_cast<bool>(failure_);
            }
            if (!skip) {
                try {
                    write_(*entry->block);
                } catch (...) {
                    remember(std::current_exception());
                }
            }
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(std::move(entry->block));
            --outstanding_;
            space_.notify_one();
        }
    }

    const size_t capacity_;
    Work work_;
    Write write_;
    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable written_ready_;
    std::condition_variable space_;
    std::deque<std::unique_ptr<Entry>> queue_;  // submitted, in order
    std::deque<Task> tasks_;
    std::vector<std::unique_ptr<Block>> free_;
    size_t outstanding_ = 0;  // handed out and not yet written or discarded
    bool closing_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
    std::thread writer_;
};

#endif
