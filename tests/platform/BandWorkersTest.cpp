#include "platform/cpu/BandWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// The drawing threads: every band of a frame drawn exactly once, all of them before Run
// returns, frame after frame.
namespace {
TEST(BandWorkersTest, EveryBandIsDrawnOnceBeforeRunReturns) {
    struct Case {
        int threads, bands;
    };
    for (const Case c : {Case{0, 5}, Case{1, 1}, Case{3, 2}, Case{3, 20}, Case{2, 200}}) {
        BandWorkers workers(c.threads);
        EXPECT_EQ(workers.Threads(), c.threads);
        for (int frame = 0; frame < 50; ++frame) {
            std::vector<std::atomic<int>> drawn(static_cast<std::size_t>(c.bands));
            workers.Run(c.bands, [&](int band) { drawn[static_cast<std::size_t>(band)].fetch_add(1); });
            for (int band = 0; band < c.bands; ++band) {
                ASSERT_EQ(drawn[static_cast<std::size_t>(band)].load(), 1)
                    << c.threads << " threads, " << c.bands << " bands, frame " << frame << ", band " << band;
            }
        }
    }
}

TEST(BandWorkersTest, NoBandsIsNothingToDo) {
    BandWorkers workers(2);
    int calls = 0;
    workers.Run(0, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(BandWorkersTest, BandsAreSharedOutAmongTheThreads) {
    // A band is not done until another is being drawn beside it: the caller alone, drawing them
    // one after the other, would wait for ever. However late the threads wake on a busy
    // machine, they take the bands beside it. (Should none ever come, the bands give up after
    // two minutes, so that the test fails instead of hanging.)
    BandWorkers workers(3);
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0, most = 0;
    bool gaveUp = false;
    workers.Run(16, [&](int) {
        std::unique_lock lock(mutex);
        most = std::max(most, ++running);
        changed.notify_all();
        if (!changed.wait_for(lock, std::chrono::minutes(2), [&] { return most > 1 || gaveUp; })) gaveUp = true;
        --running;
    });
    EXPECT_GT(most, 1);
    EXPECT_FALSE(gaveUp);
}
} // namespace
