#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/TestGame.h"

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
