/*
 * Drives the started game as a script would, with taps, holds, drags, swipes and waits, and checks
 * what comes of it in pointer events, frame counts and game state. Pointer tests lay a probe node
 * on the screen that writes presses and releases into a shared list and counts drags. Timing tests
 * compare the frame counter with a value read earlier in the same test, at 60 frames to a second
 * of game time. The game has already run 1.5 seconds when a test body begins, so a count is never
 * taken from zero.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TestGame.h"
#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/SettingsPopup.h"

// The driver's finger and clock on the running game.
class HeadlessDriverTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        Start();
        Run(1.5);  // the opening curtain has lifted
    }

    // Records what reaches a node at the given place.
    Node& Probe(Vec2 centre, Vec2 size) {
        auto& probe = game->GetScene().Root().Add<Node>("Test.probe");
        probe.Place({0.0f, 0.0f}, centre, size);
        probe.onPress = [this](const PointerEvent& e) { events.push_back("press " + Where(e.position)); };
        probe.onDrag = [this](const PointerEvent&) { ++drags; };
        probe.onRelease = [this](const PointerEvent& e) {
            // The release carries its frame number, so a test can check when the finger was lifted
            // as well as where.
            events.push_back("release " + Where(e.position) + " at " + std::to_string(Time::FrameCount()));
        };
        return probe;
    }
    // Rounded to whole units so that a small float error cannot fail a text comparison: 539.9 and
    // 540.0 both give "540".
    static std::string Where(Vec2 p) { return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)); }

    std::vector<std::string> events;
    int drags = 0;
};

TEST_F(HeadlessDriverTest, WaitRunsWholeFramesForTheGameTimeAsked) {
    struct Case {
        double seconds;
        long long frames;
    };
    // A part of a frame counts as a whole one: 0.01 s is 0.6 of a frame and runs 1, while 0.0 runs
    // none.
    for (const Case c : {Case{1.0, 60}, Case{0.0, 0}, Case{0.5, 30}, Case{0.01, 1}, Case{2.0, 120}}) {
        SCOPED_TRACE(c.seconds);
        const long long before = Time::FrameCount();
        Run(c.seconds);
        EXPECT_EQ(Time::FrameCount() - before, c.frames);
    }
}

TEST_F(HeadlessDriverTest, TapPressesAndReleasesAtTheCentreOfTheTopmostShownPart) {
    Probe({540.0f, 700.0f}, {200.0f, 100.0f});
    Tap("Test.probe");
    // Read straight after the tap, which must return in the very frame of the release for the two
    // numbers to agree.
    const long long release = Time::FrameCount();
    EXPECT_EQ(events, (std::vector<std::string>{"press 540,700", "release 540,700 at " + std::to_string(release)}));

    Tap("MainScreen.settingsButton");
    EXPECT_TRUE(SettingsPopup::current->IsOpen());
}

TEST_F(HeadlessDriverTest, HoldKeepsTheFingerDownForTheTimeAsked) {
    Probe({540.0f, 700.0f}, {200.0f, 100.0f});
    const long long start = Time::FrameCount();
    driver->Hold("Test.probe", 1.0);
    ASSERT_EQ(events.size(), 2u);
    // One second is 60 frames, and the release is due one frame after them: a start at 100 gives
    // 161.
    EXPECT_EQ(events[1], "release 540,700 at " + std::to_string(start + 61));
}

TEST_F(HeadlessDriverTest, UnknownAndHiddenNamesAreRefused) {
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case c : {Case{"Header.nothing", "No screen part is named \"Header.nothing\""},
                         Case{"SettingsPopup.closeButton", "The screen part \"SettingsPopup.closeButton\" is hidden"}}) {
        SCOPED_TRACE(c.name);
        try {
            Tap(c.name);
            // Without this a tap that throws nothing would pass the test unnoticed.
            ADD_FAILURE() << "tapped";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(HeadlessDriverTest, UntilRunsFramesUntilThePartShowsAndNoLonger) {
    // Shown already: not a frame is run.
    long long start = Time::FrameCount();
    driver->Until("MainScreen.settingsButton", 5.0);
    EXPECT_EQ(Time::FrameCount(), start);

    // The popup opens in the 20th frame: the driver stops there.
    Routines::Start([]() -> Routine {
        // 20 frames last 0.3333 s and 19 last 0.3167 s. Waiting 0.3323 s falls between them, so
        // float rounding cannot push the opening into the 21st frame.
        co_await Seconds(20.0f / 60.0f - 0.001f);
        SettingsPopup::current->OpenPopup();
    }());
    start = Time::FrameCount();
    driver->Until("SettingsPopup.closeButton", 5.0);
    EXPECT_EQ(Time::FrameCount(), start + 20);

    // Never shown: the time allowed passes and the part is named.
    SettingsPopup::current->ClosePopup();
    start = Time::FrameCount();
    try {
        driver->Until("SettingsPopup.closeButton", 0.5);
        ADD_FAILURE() << "shown";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("\"SettingsPopup.closeButton\" was not shown within 0.5"), std::string::npos);
    }
    // The whole allowance is used up before the error: 0.5 s is 30 frames.
    EXPECT_EQ(Time::FrameCount(), start + 30);
}

TEST_F(HeadlessDriverTest, DragMovesTheFingerFromTheDecksCentreOverSeveralFrames) {
    // No card is dealt yet: the drag starts at the deck's centre.
    const Rect deck = Scene::Get("PaperDecisionManager.deck").WorldRect();
    Probe({deck.Centre().x, deck.Centre().y}, {100.0f, 100.0f});
    driver->Drag({300.0f, -40.0f});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "press " + Where(deck.Centre()));
    // The text is cut at " at" to drop the frame number, leaving only the place to compare.
    EXPECT_EQ(events[1].substr(0, events[1].find(" at")), "release " + Where(deck.Centre() + Vec2{300.0f, -40.0f}));
    EXPECT_GE(drags, HeadlessDriver::DRAG_FRAMES - 1);
}

TEST_F(HeadlessDriverTest, SwipeDragsHalfTheScreenWidth) {
    const Rect deck = Scene::Get("PaperDecisionManager.deck").WorldRect();
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        events.clear();
        auto& probe = Probe(deck.Centre(), {100.0f, 100.0f});
        Swipe(direction > 0);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].substr(0, events[1].find(" at")),
                  "release " + Where(deck.Centre() + Vec2{540.0f * static_cast<float>(direction), 0.0f}));
        // Each round places its own probe under the same name, so the old one goes first and a
        // frame runs before the next swipe.
        probe.Destroy();
        Frames(1);
    }
}

TEST_F(HeadlessDriverTest, BackAndWidgetsGoThroughTheScript) {
    std::ostringstream out;
    bool backSeen = false;
    ASSERT_TRUE(driver->Execute(*ParseScriptLine("widgets"), out));
    // The quote after 1000 is part of the search, so an amount such as 10000 does not match.
    EXPECT_NE(out.str().find("{\"name\":\"Header.goldText\",\"kind\":\"label\",\"text\":\"1000\""), std::string::npos);

    // The flag goes in as a parameter because a coroutine keeps its parameters in its own frame. A
    // capture would live in the temporary lambda, which is gone when the routine resumes.
    Routines::Start([](bool* seen) -> Routine {
        co_await Until([] { return Input::BackPressed(); });
        *seen = true;
    }(&backSeen));
    ASSERT_TRUE(driver->Execute(*ParseScriptLine("back"), out));
    EXPECT_TRUE(backSeen);
    EXPECT_FALSE(driver->Execute(*ParseScriptLine("quit"), out));
}

TEST_F(HeadlessDriverTest, ASwipeDecidesTheFrontCardOfTheDealtDeck) {
    Run(1.0);
    ASSERT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
    const auto before = LoadUtility::GetPaperDecisionsData();
    ASSERT_TRUE(before.has_value());
    // Rejecting is open to every kind of card.
    Swipe(false);
    Run(1.0);
    const auto after = LoadUtility::GetPaperDecisionsData();
    ASSERT_TRUE(after.has_value());
    // One is added to the later count because the sizes are unsigned, and taking one from an empty
    // deck would wrap round.
    EXPECT_EQ(after->size() + 1, before->size());
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), std::to_string(after->size()));
}
