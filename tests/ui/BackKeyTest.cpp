#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "ui/QuitConfirmation.h"

// The back key played from a new game, as a player presses it: each press closes the topmost
// popup or confirmation and nothing else, and the moments that must not be left stay.
class BackKeyTest : public TestGame {
protected:
    bool Shown(const std::string& name) const { return !Widget(name).is_null(); }
    void Back() { driver->Back(); }
};

TEST_F(BackKeyTest, EachPressClosesTheTopmostPopupOfTheSettings) {
    Start();
    Run(3.0);
    const struct Walk {
        const char* name;
        std::vector<std::string> taps;
        // The panels shown after each press of the back key, topmost first, until none is.
        std::vector<std::vector<std::string>> after;
    } walks[] = {
        {"settings", {"MainScreen.settingsButton"}, {{}}},
        {"reset confirmation",
         {"MainScreen.settingsButton", "SettingsPopup.resetButton"},
         {{"SettingsPopup.panel"}, {}}},
        {"help page",
         {"MainScreen.settingsButton", "SettingsPopup.helpButton"},
         {{"SettingsPopup.panel"}, {}}},
    };
    const std::vector<std::string> every{"SettingsPopup.panel", "SettingsPopup.resetWarning", "HelpPopup.panel"};
    for (const auto& walk : walks) {
        for (const auto& tap : walk.taps) Tap(tap);
        for (const auto& open : walk.after) {
            Back();
            for (const auto& panel : every) {
                const bool expected = std::find(open.begin(), open.end(), panel) != open.end();
                EXPECT_EQ(Shown(panel), expected) << walk.name << ": " << panel;
            }
        }
        // Back on the hall: the day's card is still there to be swiped.
        EXPECT_TRUE(Shown("Resume.nameText")) << walk.name;
    }

    // With nothing open the back key changes nothing.
    const GameData before = SavedState();
    Back();
    Run(0.5);
    EXPECT_EQ(SavedState(), before);
    EXPECT_TRUE(Shown("Resume.nameText"));
}

TEST_F(BackKeyTest, TheOpeningCurtainIsNotLeftWithTheBackKey) {
    Start();
    Run(0.2);
    ASSERT_TRUE(Shown("FadeTransition.text"));
    Back();
    EXPECT_TRUE(Shown("FadeTransition.text"));
}

// On a desktop (a game that can end itself; the test stands in for the window's request) the
// back key with nothing open asks "Quit the game?": No and the back key close the question and
// leave the game as it was, Yes asks the window to close, which quits through the save. Over an
// open screen the key is that screen's, and where the game cannot quit (headless, the browser)
// nothing is asked.
TEST_F(BackKeyTest, OnADesktopTheBackKeyOnTheBareHallAsksWhetherToQuit) {
    Start();
    Run(3.0);
    ASSERT_FALSE(QuitConfirmation::quitGame) << "the headless game cannot quit by itself";
    Back();
    EXPECT_FALSE(Shown("QuitConfirmation.panel"));

    int quits = 0;
    QuitConfirmation::quitGame = [&quits] { ++quits; };
    const GameData before = SavedState();
    const struct Answer {
        const char* name;
        bool byBackKey;
        const char* tap;
    } answers[] = {{"No", false, "QuitConfirmation.noButton"}, {"back key", true, nullptr}};
    for (const auto& answer : answers) {
        Back();
        ASSERT_TRUE(Shown("QuitConfirmation.panel")) << answer.name;
        EXPECT_EQ(Text("QuitConfirmation.titleText"), "Quit the game?");
        EXPECT_EQ(Text("QuitConfirmation.yesButtonText"), "Yes");
        EXPECT_EQ(Text("QuitConfirmation.noButtonText"), "No");
        if (answer.byBackKey) {
            Back();
        } else {
            Tap(answer.tap);
        }
        EXPECT_FALSE(Shown("QuitConfirmation.panel")) << answer.name;
        EXPECT_EQ(quits, 0) << answer.name;
        EXPECT_TRUE(Shown("Resume.nameText")) << answer.name;
    }
    EXPECT_EQ(SavedState(), before);

    // Over the settings the key closes them and asks nothing.
    Tap("MainScreen.settingsButton");
    Back();
    EXPECT_FALSE(Shown("SettingsPopup.panel"));
    EXPECT_FALSE(Shown("QuitConfirmation.panel"));
    // Back on the bare hall, Yes quits.
    Back();
    ASSERT_TRUE(Shown("QuitConfirmation.panel"));
    Tap("QuitConfirmation.yesButton");
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(Shown("QuitConfirmation.panel"));
}

// A screen that reads the back key itself (the party screen of a quest card) takes it: the key
// closes the screen and asks nothing.
TEST_F(BackKeyTest, ScreensThatReadTheBackKeyThemselvesAreNotAskedOver) {
    Start();
    Run(3.0);
    QuitConfirmation::quitGame = [] {};
    // Two applicants hired, then the party screen of the quest card behind them.
    Swipe(true);
    Run(1.0);
    Swipe(true);
    Run(4.0);
    Tap("Quest.slot1");
    Run(0.5);
    ASSERT_TRUE(Shown("QuestUnitList.screen"));
    Back();
    Run(0.5);
    EXPECT_FALSE(Shown("QuestUnitList.screen"));
    EXPECT_FALSE(Shown("QuitConfirmation.panel"));
}
