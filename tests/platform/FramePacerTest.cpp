#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A clock that moves only when the game works or sleeps.
struct FakeClock {
    double now = 100.0;
    double overshoot = 0.0;  // a sleep lasts this much longer than asked
    double undershoot = 0.0; // or every other sleep this much shorter (a signal woke it), at most by half
    std::vector<double> sleeps;
};

// Plays frames that take `work[i]` seconds each (their work and present) and returns when each began.
std::vector<double> Play(FramePacer& pacer, FakeClock& clock, const std::vector<double>& work) {
    std::vector<double> begun;
    for (const double seconds : work) {
        begun.push_back(pacer.Pace([&clock] { return clock.now; },
                                   [&clock](double wait) {
                                       clock.sleeps.push_back(wait);
                                       const bool cut = clock.sleeps.size() % 2 == 1;
                                       clock.now += wait + clock.overshoot - (cut ? std::min(clock.undershoot, wait / 2) : 0.0);
                                   }));
        clock.now += seconds;
    }
    return begun;
}

TEST(FramePacer, NoTwoFramesCloserThanTheIntervalAndOnlyWhatIsLeftIsWaited) {
    const double interval = 1.0 / 60.0;
    struct Case {
        const char* name;
        std::vector<double> work;
        double overshoot, undershoot;
    };
    const Case cases[] = {
        // A present that returns at once although vsync was reported: the game waits itself.
        {"an idle screen, nothing drawn", std::vector<double>(30, 0.0002), 0.0, 0.0},
        {"quick frames", {0.004, 0.006, 0.001, 0.010, 0.002}, 0.0, 0.0},
        // A present that waited for the display leaves nothing to wait.
        {"a present that waits for the display", std::vector<double>(10, interval), 0.0, 0.0},
        {"a frame over its budget goes on at once", {0.005, 0.030, 0.005, 0.050, 0.001}, 0.0, 0.0},
        {"a sleep that oversleeps", {0.003, 0.003, 0.003}, 0.0005, 0.0},
        {"a sleep cut short is slept again", {0.003, 0.003, 0.003}, 0.0, 0.004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(interval);
        FakeClock clock;
        clock.overshoot = c.overshoot;
        clock.undershoot = c.undershoot;
        const auto begun = Play(pacer, clock, c.work);
        ASSERT_EQ(begun.size(), c.work.size());
        for (std::size_t i = 1; i < begun.size(); ++i) {
            const double gap = begun[i] - begun[i - 1];
            EXPECT_GE(gap, interval - 1e-12) << "frames " << i - 1 << " and " << i;
            // Never more than what was left of the interval (and the clock's own lateness).
            const double expected = c.work[i - 1] >= interval ? c.work[i - 1] : interval;
            EXPECT_LE(gap, expected + c.overshoot + 1e-9) << "frames " << i - 1 << " and " << i;
        }
        for (const double wait : clock.sleeps) {
            EXPECT_GT(wait, 0.0);
            EXPECT_LE(wait, interval + 1e-12) << "never more than one interval at a time";
        }
    }
}

TEST(FramePacer, TheFirstFrameGoesAtOnceAndEachWaitIsTheRestOfTheInterval) {
    FramePacer pacer(0.010);
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(5.0), 0.0) << "nothing to wait for before the first frame";
    pacer.FrameBegins(5.0);
    EXPECT_NEAR(pacer.WaitBefore(5.004), 0.006, 1e-12);
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(5.010), 0.0);
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(5.5), 0.0);
}

TEST(FramePacer, TheIntervalIsTheDisplaysOr60ASecond) {
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(60), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(144), 1.0 / 144.0);
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(0), 1.0 / 60.0) << "a display that does not say";
    FramePacer pacer(0.0);
    EXPECT_DOUBLE_EQ(pacer.Interval(), 1.0 / 60.0);
    pacer.SetInterval(-1.0);
    EXPECT_DOUBLE_EQ(pacer.Interval(), 1.0 / 60.0);
}
} // namespace

namespace {
// A window's launch: the frames held back while the first screen's pictures and texts are made
// do not wait for the display, which was given nothing; every frame shown is still an interval
// from the last one shown, and the frames after the first shown are paced as before.
TEST(FramePacer, AFrameHeldBackIsFinishedAtOnce) {
    const double interval = 1.0 / 60.0;
    struct Frame {
        double work;
        bool heldBack;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a launch with six frames held back", {{0.004, true}, {0.005, true}, {0.006, true}, {0.002, true}, {0.006, true},
                                                {0.003, true}, {0.004, false}, {0.002, false}, {0.002, false}}},
        {"one held back in the middle of play", {{0.003, false}, {0.003, false}, {0.006, true}, {0.003, false}, {0.003, false}}},
        {"held back after a long frame", {{0.030, false}, {0.006, true}, {0.006, true}, {0.002, false}, {0.001, false}}},
        // Nothing new to show is not held back: an idle screen waits like any other.
        {"an idle screen", std::vector<Frame>(12, {0.0002, false})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(interval);
        double now = 50.0;
        std::vector<double> begun;
        std::vector<bool> slept;
        bool lastHeldBack = false;
        for (const Frame& frame : c.frames) {
            bool sleptNow = false;
            begun.push_back(pacer.Pace([&now] { return now; },
                                       [&](double wait) {
                                           sleptNow = true;
                                           now += wait;
                                       },
                                       lastHeldBack));
            slept.push_back(sleptNow);
            now += frame.work;
            lastHeldBack = frame.heldBack;
        }
        double lastShown = -1.0;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            if (i > 0 && c.frames[i - 1].heldBack) {
                EXPECT_FALSE(slept[i]) << "frame " << i << " follows one held back";
            }
            if (i > 0 && !c.frames[i - 1].heldBack) {
                EXPECT_GE(begun[i] - begun[i - 1], interval - 1e-12) << "frame " << i << " follows one shown";
            }
            if (!c.frames[i].heldBack) {
                if (lastShown >= 0.0) {
                    EXPECT_GE(begun[i] - lastShown, interval - 1e-12) << "shown frame " << i;
                }
                lastShown = begun[i];
            }
        }
        if (std::string(c.name) == "an idle screen") {
            EXPECT_GE(begun.back() - begun.front(), 11 * interval - 1e-9) << "an idle screen runs at the display's rate";
        }
    }
}
} // namespace
