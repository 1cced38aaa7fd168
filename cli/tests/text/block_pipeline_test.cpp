// The pipeline of blocks: every block written once, in the order it was
// submitted, with all its chunks worked, however the workers interleave;
// a failure of the work reaches finish().
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "text/block_pipeline.h"

namespace {

// A block whose chunks each leave a mark. A mark still at -1, or one from another block, shows
// that a chunk was skipped or mixed up.
struct TestBlock {
    int number = -1;
    std::vector<int> worked;  // per chunk: the block number, once done
};

TEST(BlockPipeline, BlocksAreWrittenInOrderWithEveryChunkDone) {
    for (unsigned workers : {1u, 3u, 8u}) {
        for (size_t capacity : {2u, 3u, 11u}) {
            SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(capacity) +
                         " blocks");
            std::vector<int> written;
            // Counts the blocks handed out by empty_block() and not yet written, with the highest
            // count beside it. It is atomic because the submitting loop raises it while the write
            // function, which may run on another thread, lowers it.
            std::atomic<int> most_under_way{0};
            std::atomic<int> under_way{0};
            BlockPipeline<TestBlock> pipeline(
                workers, capacity,
                [](TestBlock &block, size_t chunk) {
                    // Uneven work, so that later chunks finish first.
                    if ((block.number + chunk) % 5 == 0) {
                        // In block 10, for example, chunk 0 sleeps (10 % 5 is 0) while chunk 1
                        // goes straight on.
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    }
                    // No lock is needed: each chunk writes its own element, and the vector gets
                    // its full size before submit().
                    block.worked[chunk] = block.number;
                },
                [&](TestBlock &block) {
                    for (int done : block.worked) EXPECT_EQ(done, block.number);
                    written.push_back(block.number);
                    --under_way;
                });
            for (int number = 0; number < 300; ++number) {
                std::unique_ptr<TestBlock> block = pipeline.empty_block();
                const int now = ++under_way;
                if (now > most_under_way) most_under_way = now;
                block->number = number;
                const size_t chunks = static_cast<size_t>(number % 4);  // 0 chunks too
                block->worked.assign(chunks, -1);
                pipeline.submit(std::move(block), chunks);
            }
            pipeline.finish();
            // The results are read only after finish(), when all blocks must have been written.
            ASSERT_EQ(written.size(), 300u);
            for (int number = 0; number < 300; ++number) EXPECT_EQ(written[number], number);
            // empty_block() must hold the loop back while all blocks are in use, so the count
            // never passes the capacity.
            EXPECT_LE(most_under_way.load(), static_cast<int>(capacity));
        }
    }
}

TEST(BlockPipeline, AFailureOfTheWorkReachesFinish) {
    BlockPipeline<TestBlock> pipeline(
        2, 3,
        [](TestBlock &block, size_t) {
            if (block.number == 7) throw std::runtime_error("chunk failed");
        },
        [](TestBlock &) {});
    // The loop ends early once the failure is known. If it is noticed late, the remaining blocks
    // must still pass through without blocking the test.
    for (int number = 0; number < 20 && !pipeline.failed(); ++number) {
        std::unique_ptr<TestBlock> block = pipeline.empty_block();
        block->number = number;
        pipeline.submit(std::move(block), 2);
    }
    EXPECT_THROW(pipeline.finish(), std::runtime_error);
}

}  // namespace
