#include "platform/Routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own scheduler and a clock at 0, driven one frame at a time as the frame
// loop drives it: advance the clock, then tick.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Routines::Install(&scheduler);
    }
    void TearDown() override {
        scheduler.StopAll();
        Routines::Install(nullptr);
        Time::Reset();
    }
    void RunFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            Time::Advance(dt);
            Routines::Tick();
        }
    }
    // Runs frames until the handle ends; gives the number of frames it took (or -1).
    int FramesUntilEnd(const RoutineHandle& handle, float dt = kFrame, int limit = 10000) {
        for (int frame = 1; frame <= limit; ++frame) {
            RunFrames(1, dt);
            if (!handle.IsRunning()) return frame;
        }
        return -1;
    }

    RoutineScheduler scheduler;
    std::vector<std::string> events;
};

// Counts live instances: a local of a routine whose frame is destroyed must be destroyed too.
struct Witness {
    explicit Witness(int& alive) : alive(alive) { ++alive; }
    ~Witness() { --alive; }
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;
    int& alive;
};

Routine Repeat(std::vector<std::string>& events, std::string name, int times) {
    for (int i = 0; i < times; ++i) {
        events.push_back(name + std::to_string(i));
        co_await NextFrame();
    }
}
}  // namespace

TEST_F(RoutineTest, StartRunsUpToFirstSuspensionAndTicksResumeInStartOrder) {
    Routines::Start(Repeat(events, "a", 3));
    Routines::Start(Repeat(events, "b", 3));
    Routines::Start(Repeat(events, "c", 1));
    EXPECT_EQ(events, (std::vector<std::string>{"a0", "b0", "c0"}));
    EXPECT_EQ(Routines::Count(), 3u);

    events.clear();
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(Routines::Count(), 2u);  // c ended on its second resumption
    RunFrames(2);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringTickRunsAtStartAndNotAgainInThatTick) {
    auto starter = [](std::vector<std::string>& events) -> Routine {
        co_await NextFrame();
        events.push_back("starter");
        Routines::Start(Repeat(events, "late", 3));
        events.push_back("starter after start");
    };
    Routines::Start(starter(events));
    Routines::Start(Repeat(events, "second", 3));
    events.clear();

    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"starter", "late0", "starter after start", "second1"}));
    events.clear();
    RunFrames(1);
    // The late routine now comes after every routine started before it.
    EXPECT_EQ(events, (std::vector<std::string>{"second2", "late1"}));
}

TEST_F(RoutineTest, NextFrameWaitsForAFrameEvenWhenStartedBeforeTheTickOfThatFrame) {
    Time::Advance(kFrame);  // a frame begins; input handling starts a routine before the tick
    int resumed = 0;
    auto routine = [](int& resumed) -> Routine {
        co_await NextFrame();
        ++resumed;
    };
    RoutineHandle handle = Routines::Start(routine(resumed));
    Routines::Tick();
    EXPECT_EQ(resumed, 0);
    EXPECT_TRUE(handle.IsRunning());
    RunFrames(1);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, SecondsCountGameTimeInFrames) {
    struct Case {
        float seconds;
        float dt;
        int frames;
    };
    const Case cases[] = {
        {0.75f, 1.0f / 60.0f, 45}, {0.5f, 1.0f / 30.0f, 15}, {0.1f, 0.02f, 5},   {2.0f, 1.0f / 60.0f, 120},
        {0.01f, 1.0f / 60.0f, 1},  {0.0f, 1.0f / 60.0f, 1},  {-1.0f, 0.02f, 1}, {0.75f, 0.5f, 2},
    };
    for (const Case& c : cases) {
        auto wait = [](float seconds) -> Routine { co_await Seconds(seconds); };
        RoutineHandle handle = Routines::Start(wait(c.seconds));
        EXPECT_EQ(FramesUntilEnd(handle, c.dt), c.frames) << c.seconds << " s at " << c.dt << " s a frame";
    }
}

TEST_F(RoutineTest, WhileAndUntilPassAtOnceWhenAlreadyTrueAndOtherwiseOnTheFrameTheGateChanges) {
    bool gate = false;
    auto waitWhile = [](bool& gate, std::vector<std::string>& events) -> Routine {
        co_await While([&gate] { return gate; });
        events.push_back("while passed");
    };
    auto waitUntil = [](bool& gate, std::vector<std::string>& events) -> Routine {
        co_await Until([&gate] { return gate; });
        events.push_back("until passed");
    };

    // The gate already allows: no frame is spent waiting.
    Routines::Start(waitWhile(gate, events));
    EXPECT_EQ(events, (std::vector<std::string>{"while passed"}));

    events.clear();
    RoutineHandle until = Routines::Start(waitUntil(gate, events));
    gate = true;
    RoutineHandle whileOpen = Routines::Start(waitWhile(gate, events));
    EXPECT_TRUE(events.empty());
    RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"until passed"}));
    EXPECT_TRUE(whileOpen.IsRunning());
    gate = false;
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"until passed", "while passed"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAChildRunsItAtOnceAndCarriesOnInTheFrameItEnds) {
    auto child = [](std::vector<std::string>& events, int frames) -> Routine {
        events.push_back("child begins");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        events.push_back("child ends");
    };
    auto parent = [child](std::vector<std::string>& events) -> Routine {
        events.push_back("parent begins");
        co_await child(events, 2);
        events.push_back("parent after child");
        co_await child(events, 0);  // ends without suspending: the parent does not wait a frame
        events.push_back("parent ends");
    };
    RoutineHandle handle = Routines::Start(parent(events));
    EXPECT_EQ(events, (std::vector<std::string>{"parent begins", "child begins"}));
    RunFrames(1);
    EXPECT_EQ(events.size(), 2u);
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent after child",
                                                "child begins", "child ends", "parent ends"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ChildWaitsOnSecondsAndGatesLikeAStartedRoutine) {
    bool gate = false;
    auto child = [](bool& gate) -> Routine {
        co_await Seconds(0.5f);
        co_await Until([&gate] { return gate; });
    };
    auto parent = [child](bool& gate) -> Routine {
        co_await child(gate);
        co_await child(gate);
    };
    RoutineHandle handle = Routines::Start(parent(gate));
    RunFrames(30);
    EXPECT_TRUE(handle.IsRunning());
    gate = true;
    // The first child passes its gate now; the second waits its own half second.
    EXPECT_EQ(FramesUntilEnd(handle), 31);
}

TEST_F(RoutineTest, StopDestroysLocalsOfTheRoutineAndOfTheChildItAwaits) {
    int alive = 0;
    auto child = [](int& alive) -> Routine {
        Witness inChild(alive);
        co_await Seconds(100.0f);
    };
    auto parent = [child](int& alive) -> Routine {
        Witness inParent(alive);
        co_await child(alive);
    };
    RoutineHandle handle = Routines::Start(parent(alive));
    RoutineHandle copy = handle;
    RunFrames(2);
    EXPECT_EQ(alive, 2);
    handle.Stop();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_EQ(Routines::Count(), 0u);
    copy.Stop();  // stopping an ended routine does nothing
    RunFrames(1);
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextSuspension) {
    int alive = 0;
    RoutineHandle self;
    auto routine = [](int& alive, RoutineHandle& self, std::vector<std::string>& events) -> Routine {
        Witness local(alive);
        co_await NextFrame();
        self.Stop();
        events.push_back("after stop");
        co_await NextFrame();
        events.push_back("never");
    };
    self = Routines::Start(routine(alive, self, events));
    RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"after stop"}));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, StoppingALaterRoutineDuringATickKeepsItFromRunning) {
    RoutineHandle later;
    auto stopper = [](RoutineHandle& later) -> Routine {
        co_await NextFrame();
        later.Stop();
    };
    Routines::Start(stopper(later));
    later = Routines::Start(Repeat(events, "later", 5));
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"later0"}));
}

TEST_F(RoutineTest, AnErrorEndsOnlyTheRoutineItEscapesAndIsLogged) {
    ScopedLogCapture log;
    auto failing = [](std::vector<std::string>& events) -> Routine {
        events.push_back("failing begins");
        co_await NextFrame();
        throw GameError("Gold less than 0");
    };
    auto strange = []() -> Routine {
        co_await NextFrame();
        throw 42;
    };
    RoutineHandle bad = Routines::Start(failing(events));
    RoutineHandle odd = Routines::Start(strange());
    RoutineHandle good = Routines::Start(Repeat(events, "good", 3));
    RunFrames(1);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_FALSE(odd.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(log.Count("Gold less than 0"), 1);
    EXPECT_EQ(log.Count("not a std::exception"), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front().level, LogLevel::Error);
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"failing begins", "good0", "good1", "good2"}));
}

TEST_F(RoutineTest, AnErrorOfAChildReachesTheAwaitingRoutineWhichMayCatchIt) {
    ScopedLogCapture log;
    int alive = 0;
    auto child = [](int& alive) -> Routine {
        Witness local(alive);
        co_await NextFrame();
        throw GameError("No unit with id: u7");
    };
    auto catching = [child](int& alive, std::vector<std::string>& events) -> Routine {
        try {
            co_await child(alive);
        } catch (const GameError& e) {
            events.push_back(e.what());
        }
        co_await NextFrame();
        events.push_back("goes on");
    };
    auto letting = [child](int& alive, std::vector<std::string>& events) -> Routine {
        co_await child(alive);
        events.push_back("never");
    };
    Routines::Start(catching(alive, events));
    RoutineHandle uncaught = Routines::Start(letting(alive, events));
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"No unit with id: u7", "goes on"}));
    EXPECT_FALSE(uncaught.IsRunning());
    EXPECT_EQ(log.Count("No unit with id: u7"), 1);  // only the uncaught one is logged
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, AnErrorInAWaitConditionEndsThatRoutine) {
    ScopedLogCapture log;
    bool fail = false;
    auto routine = [](bool& fail) -> Routine {
        co_await Until([&fail]() -> bool {
            if (fail) throw GameError("gate broke");
            return false;
        });
    };
    RoutineHandle handle = Routines::Start(routine(fail));
    RunFrames(1);
    EXPECT_TRUE(handle.IsRunning());
    fail = true;
    RunFrames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count("gate broke"), 1);
}

TEST_F(RoutineTest, StopAllAndTheSchedulersEndDestroyEveryRoutine) {
    int alive = 0;
    auto holder = [](int& alive) -> Routine {
        Witness local(alive);
        co_await Seconds(10.0f);
    };
    Routines::Start(holder(alive));
    Routines::Start(holder(alive));
    EXPECT_EQ(alive, 2);
    Routines::StopAll();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Routines::Count(), 0u);

    {
        RoutineScheduler own;
        own.Start(holder(alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, AnUnstartedRoutineDoesNothingAndIsDestroyedWithItsObject) {
    int ran = 0;
    auto routine = [](int& ran) -> Routine {
        ++ran;
        co_return;
    };
    { Routine unstarted = routine(ran); }
    EXPECT_EQ(ran, 0);
    Routine empty;
    EXPECT_FALSE(Routines::Start(std::move(empty)).IsRunning());
    EXPECT_FALSE(RoutineHandle().IsRunning());
    RoutineHandle finished = Routines::Start(routine(ran));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(finished.IsRunning());
}

// A routine may be ended by code that runs while its own frame is in use: its wait condition
// (a gate whose check closes the screen the routine belongs to), reaching the routine through
// the handle it keeps of itself. The frame must outlive that code, and the routine must end as
// a stop ends it: locals destroyed, never resumed again.
TEST_F(RoutineTest, ARoutineEndedFromInsideItsOwnWaitConditionEndsCleanly) {
    struct Case {
        const char* name;
        void (*end)(RoutineHandle& self);
    };
    const Case cases[] = {
        {"stopped through the handle it keeps", [](RoutineHandle& self) { self.Stop(); }},
        {"every routine stopped", [](RoutineHandle&) { Routines::StopAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int alive = 0;
        bool endNow = false;
        RoutineHandle starter;
        auto routine = [](int& alive, bool& endNow, RoutineHandle& starter, const Case& c,
                          std::vector<std::string>& events) -> Routine {
            Witness local(alive);
            co_await NextFrame();
            // Only the routine's own frame keeps its handle from here on.
            RoutineHandle self = starter;
            starter = {};
            co_await Until([&] {
                if (!endNow) return false;
                c.end(self);
                // What the condition refers to is still there after the stop.
                events.push_back(std::string("ended: ") + c.name);
                return true;
            });
            events.push_back("resumed after its end");
        };
        events.clear();
        starter = Routines::Start(routine(alive, endNow, starter, c, events));
        RunFrames(2);
        ASSERT_FALSE(starter.IsRunning()) << "the routine took its handle";
        ASSERT_EQ(alive, 1);
        endNow = true;
        RunFrames(2);
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(Routines::Count(), 0u);
        EXPECT_EQ(events, std::vector<std::string>{std::string("ended: ") + c.name});
    }
}

// A callback (a button, say) stops a routine through the handle kept in the routine's own
// frame, and the routine's locals start another routine as they go: the stop must not reach
// the handle it was called on after the frame holding it is gone.
TEST_F(RoutineTest, ARoutineStoppedThroughTheHandleInItsOwnFrameEndsCleanly) {
    int alive = 0;
    std::function<void()> onClose;
    struct StartsAnotherAtItsEnd {
        std::vector<std::string>& events;
        ~StartsAnotherAtItsEnd() {
            Routines::Start([](std::vector<std::string>& events) -> Routine {
                events.push_back("closing begins");
                co_await NextFrame();
                events.push_back("closing ends");
            }(events));
        }
    };
    RoutineHandle starter;
    auto routine = [](int& alive, RoutineHandle& starter, std::function<void()>& onClose,
                      std::vector<std::string>& events) -> Routine {
        co_await NextFrame();
        RoutineHandle self = starter;
        starter = {};
        StartsAnotherAtItsEnd closing{events};
        Witness local(alive);
        onClose = [&self] { self.Stop(); };
        co_await Seconds(100.0f);
        events.push_back("never");
    };
    starter = Routines::Start(routine(alive, starter, onClose, events));
    RunFrames(2);
    ASSERT_EQ(alive, 1);
    std::function<void()> close = std::move(onClose);
    close();
    EXPECT_EQ(alive, 0);
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"closing begins", "closing ends"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

// A wait condition that keeps handles by value: the run reset waiting for the deck's clearing,
// a routine waiting on a copy of its own handle. Each copy is released exactly once, whether the
// wait ends or the waiting routine is stopped during it (the address sanitizer sees a copy
// released twice as a use after free of the routine it refers to).
TEST_F(RoutineTest, AWaitConditionKeepingHandlesByValueReleasesThemOnce) {
    using KeepsHandles = decltype([other = RoutineHandle(), self = RoutineHandle()] { return other.IsRunning(); });
    // Written in place, such a condition is refused: the compiler would release its handles twice.
    static_assert(!std::is_constructible_v<Until, KeepsHandles>);
    static_assert(!std::is_constructible_v<While, KeepsHandles>);
    static_assert(std::is_constructible_v<Until, KeepsHandles&>);
    static_assert(std::is_constructible_v<Until, decltype([x = 1, p = &events] { return x == 0 && p->empty(); })>);

    for (const bool stopWhileWaiting : {false, true}) {
        SCOPED_TRACE(stopWhileWaiting ? "stopped while waiting" : "the wait ends");
        events.clear();
        RoutineHandle starter;
        auto reset = [](RoutineHandle& starter, std::vector<std::string>& events) -> Routine {
            co_await NextFrame();
            const RoutineHandle self = starter;
            const RoutineHandle cleared = Routines::Start([](std::vector<std::string>& events) -> Routine {
                co_await Seconds(0.1f);
                events.push_back("cleared");
            }(events));
            const auto done = [cleared, self] { return !cleared.IsRunning() && self.IsRunning(); };
            co_await Until(done);
            events.push_back("reset");
        };
        starter = Routines::Start(reset(starter, events));
        RoutineHandle watcher = starter;
        RunFrames(2);
        starter = {};
        if (stopWhileWaiting) watcher.Stop();
        RunFrames(10);
        EXPECT_FALSE(watcher.IsRunning());
        EXPECT_EQ(Routines::Count(), 0u);
        const std::vector<std::string> expected =
            stopWhileWaiting ? std::vector<std::string>{"cleared"} : std::vector<std::string>{"cleared", "reset"};
        EXPECT_EQ(events, expected);
    }
}
