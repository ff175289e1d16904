/*
 * Drives the dialogue scene on real screens with the simulated clock and a recording in place of
 * the sound output. ShowCutscene opens a scene, frames type its line piece by piece, and a tap or
 * the back key first completes the line and then moves on or closes. The tests read the text box,
 * the visible face and the recorded word sounds to see when each of these happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../RecordingAudio.h"
#include "../ScreenFixture.h"
#include "platform/Time.h"
#include "requests/RequestDataManager.h"

// The assistant's dialogue scene: typing, continuing, closing, and waiting for toasts.
class CutsceneTest : public ScreenFixture {
protected:
    using Face = AssistantExpressionType;

    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
        // Lets the old sound object go before the new one is built; the assignment alone would
        // have both alive for a moment.
        sound.reset();
        sound = std::make_unique<SoundEffect>(recording);
    }
    void TearDown() override {
        TestFrames::ResetClock();
        // The sound object was built on the recording, a member of this class that is destroyed
        // before anything in the base fixture. It is let go here, while the recording still
        // exists.
        sound.reset();
        ScreenFixture::TearDown();
    }

    // The text box as it changes, frame by frame, until the line is whole (game time, text).
    std::vector<std::pair<double, std::string>> TypeOut(double limit = 10.0) {
        // The first entry is the text as it stands before any frame has run, so it holds the piece
        // that opening the scene has already typed.
        std::vector<std::pair<double, std::string>> changes{{Time::Now(), cutscene->text.Text()}};
        // The limit is a point in game time, not a span counted from the call. It keeps a line
        // that never finishes from hanging the test.
        while (cutscene->IsTyping() && Time::Now() < limit) {
            Frames(1);
            if (cutscene->text.Text() != changes.back().second) changes.emplace_back(Time::Now(), cutscene->text.Text());
        }
        return changes;
    }
    int VisibleFaces() const {
        int shown = 0;
        for (const Image* face : cutscene->expressions) shown += face->visible;
        return shown;
    }
    void TapContinue() { Tap(cutscene->continueButton); }

    RecordingAudio recording;
};

TEST_F(CutsceneTest, TypesALineWordByWordWithTheLongerBreathOnlyAfterTheClause) {
    Cutscene::ShowCutscene({{Face::Happy, "Look what I found!"}});
    EXPECT_TRUE(Cutscene::IsActive());
    EXPECT_TRUE(cutscene->overlay.IsVisibleInHierarchy());
    EXPECT_TRUE(cutscene->continueButton.IsVisibleInHierarchy());
    EXPECT_TRUE(cutscene->expressions[static_cast<int>(Face::Happy)]->visible);
    EXPECT_EQ(VisibleFaces(), 1);

    const auto changes = TypeOut();
    // Four words give five texts: while typing, each piece keeps its trailing space, and at the
    // end the line is replaced by the text as it was given.
    const std::vector<std::string> typed = {"Look ", "Look what ", "Look what I ", "Look what I found! ",
                                            "Look what I found!"};
    ASSERT_EQ(changes.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(changes[i].second, typed[i]) << i;
    // 0.05 s after each of the first three pieces; the last one's 0.15 s ends the line.
    for (std::size_t i = 0; i < 3; ++i) {
        // Text changes are only noticed at frame ends, so a pause may be off by up to one frame.
        EXPECT_NEAR(changes[i + 1].first - changes[i].first, 0.05, TestFrames::Step + 1e-6) << i;
    }
    EXPECT_NEAR(changes[4].first - changes[3].first, 0.15, TestFrames::Step + 1e-6);

    // One "word" on the dialogue channel per piece, as it appears.
    const auto words = recording.On(Cutscene::WORD_SOUND_CHANNEL);
    // One fewer than the text changes, since the last change only drops the trailing space and
    // makes no sound.
    ASSERT_EQ(words.size(), 4u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].clip, "audio/se/word.wav");
        EXPECT_DOUBLE_EQ(words[i].time, changes[i].first) << i;
    }
    // The index already points past the line on show, so 1 here means that the only line has been
    // taken.
    EXPECT_EQ(cutscene->LineIndex(), 1u);
    // The whole line stays until the player continues.
    Run(2.0);
    EXPECT_TRUE(Cutscene::IsActive());
    TapContinue();
    EXPECT_FALSE(Cutscene::IsActive());
    EXPECT_FALSE(cutscene->overlay.IsVisibleInHierarchy());
    EXPECT_EQ(VisibleFaces(), 0);
}

TEST_F(CutsceneTest, OneTapFinishesALineAndTheNextMovesOn) {
    struct Case {
        const char* name;
        bool waitForEachLine;
        int taps;
    };
    const Case cases[] = {{"tapping while typing", false, 4}, {"waiting for each line", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cutscene::ShowCutscene({{Face::Talk, "Welcome to the guild, master."}, {Face::Sad, "The fee is due soon."}});
        std::vector<std::string> seen;
        int taps = 0;
        // The cap of ten taps ends the loop if the scene never closes; the count below then fails.
        while (Cutscene::IsActive() && taps < 10) {
            Frames(1);
            // Long enough for either line: five words at no more than 0.15 s each take under a
            // second.
            if (c.waitForEachLine) Run(3.0);
            seen.push_back(cutscene->text.Text());
            TapContinue();
            ++taps;
        }
        EXPECT_EQ(taps, c.taps);
        EXPECT_FALSE(Cutscene::IsActive());
        if (c.waitForEachLine) {
            EXPECT_EQ(seen, (std::vector<std::string>{"Welcome to the guild, master.", "The fee is due soon."}));
        } else {
            // A tap during typing shows the whole line at once, and the second face with it.
            ASSERT_EQ(seen.size(), 4u);
            // While typing, each line costs two taps, one to complete it and one to move on. The
            // even entries of the four are therefore the lines just begun.
            EXPECT_EQ(seen[0], "Welcome ");
            EXPECT_EQ(seen[2], "The ");
        }
    }
}

TEST_F(CutsceneTest, EachLineShowsItsOwnFace) {
    Cutscene::ShowCutscene({{Face::Neutral, "One."}, {Face::Sad, "Two."}});
    EXPECT_TRUE(cutscene->expressions[1]->visible);
    // The first tap completes the line still being typed and the second opens the next one.
    TapContinue();
    TapContinue();
    EXPECT_TRUE(cutscene->expressions[3]->visible);
    EXPECT_EQ(VisibleFaces(), 1);
    // The trailing space shows that this line is still being typed, so its face is up from the
    // first word.
    EXPECT_EQ(cutscene->text.Text(), "Two. ");
}

TEST_F(CutsceneTest, TypingWaitsUntilTheToastsHaveGone) {
    struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"toast", [] { ToastMessage::ShowToast("Not enough gold", ToastMessageType::Negative); }},
        {"speech toast", [] { RequestReplyToast::ShowToast("Hi!", RequestDataManager::GetAssistantUnitData(),
                                                           RequestRewardType::None, AffinityType::Water); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Cutscene::ShowCutscene({{Face::Talk, "Hello there."}});
        // Still within the toast's time: the scene counts as active, but it offers no button,
        // types nothing and makes no sound.
        Run(0.5);
        EXPECT_TRUE(Cutscene::IsActive());
        EXPECT_FALSE(cutscene->continueButton.visible);
        EXPECT_EQ(cutscene->text.Text(), "");
        EXPECT_EQ(recording.Count(Cutscene::WORD_SOUND_CHANNEL, "word"), 0);

        // Covers the rest of the toast and the typing that starts once it has gone.
        Run(6.0);
        EXPECT_FALSE(ToastMessage::IsToastShowing() || RequestReplyToast::IsToastShowing());
        EXPECT_TRUE(cutscene->continueButton.visible);
        EXPECT_EQ(cutscene->text.Text(), "Hello there.");
        TapContinue();
        EXPECT_FALSE(Cutscene::IsActive());
        // Without this the second case would find the first one's words in its check for silence.
        recording.played.clear();
    }
}

// With no words to type there is no piece, no pause and no sound, yet the line still waits for a
// tap like any other.
TEST_F(CutsceneTest, ALineOfOnlySpacesTypesNothingAndShowsItselfUnchanged) {
    Cutscene::ShowCutscene({{Face::Talk, "   "}});
    Frames(2);
    EXPECT_FALSE(cutscene->IsTyping());
    EXPECT_EQ(cutscene->text.Text(), "   ");
    EXPECT_EQ(recording.Count(Cutscene::WORD_SOUND_CHANNEL, "word"), 0);
    TapContinue();
    EXPECT_FALSE(Cutscene::IsActive());
}

TEST_F(CutsceneTest, ASceneOpenedWhileOneShowsIsHeardAfterIt) {
    Cutscene::ShowCutscene({{Face::Talk, "First."}});
    Run(1.0);
    Cutscene::ShowCutscene({{Face::Happy, "Second."}});
    // The first line is neither cut short nor typed again.
    EXPECT_EQ(cutscene->text.Text(), "First.");
    // The first line is already whole, so one tap ends its scene, and the waiting one opens
    // without another call.
    TapContinue();
    Run(1.0);
    EXPECT_EQ(cutscene->text.Text(), "Second.");
    EXPECT_TRUE(cutscene->expressions[static_cast<int>(Face::Happy)]->visible);
    TapContinue();
    EXPECT_FALSE(Cutscene::IsActive());
    // No lines, no scene.
    Cutscene::ShowCutscene({});
    EXPECT_FALSE(Cutscene::IsActive());
}

TEST_F(CutsceneTest, TheSceneTakesEveryTouchAndTheBackKeyContinues) {
    int settingsClicks = 0;
    mainScreen->settingsButton->onClick = [&] { ++settingsClicks; };
    Cutscene::ShowCutscene({{Face::Talk, "Listen to me carefully."}});
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(settingsClicks, 0);

    // The line is completed only now. Had the tap on the settings button counted as continuing,
    // this press would already close the scene.
    Input::Back();
    Frames(1);
    EXPECT_EQ(cutscene->text.Text(), "Listen to me carefully.");
    EXPECT_TRUE(Cutscene::IsActive());
    Input::Back();
    Frames(1);
    EXPECT_FALSE(Cutscene::IsActive());

    // The same tap works once the scene has gone, so the zero above was the scene's doing and not
    // a missed button.
    Tap(*mainScreen->settingsButton);
    EXPECT_EQ(settingsClicks, 1);
}
