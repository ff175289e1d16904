#include "platform/sdl/BandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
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
    // Slow bands: the caller alone would take them all one after the other.
    BandWorkers workers(3);
    std::atomic<int> running{0}, most{0};
    workers.Run(16, [&](int) {
        const int now = running.fetch_add(1) + 1;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        running.fetch_sub(1);
    });
    EXPECT_GT(most.load(), 1);
}
} // namespace
