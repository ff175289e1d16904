#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestGame.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Preferences.h"
#include "platform/WindowPlace.h"
#include "ui/Cutscene.h"

// The keyboard as a player uses it: the arrows (and A / D) decide the front card, Tab moves the
// focus between the buttons a tap would reach, Enter presses it or a dialogue's Continue.
class KeyboardEndToEndTest : public TestGame {
protected:
    struct Decided {
        std::string stampText;
        float stampAlpha = 0.0f;
        std::string save;
    };

    // The first applicant of a fresh guild decided by `decide`; the stamp as it shows on the
    // frame after, and the save once the next card is in.
    Decided DecideFirstCard(const std::function<void()>& decide) {
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Start();
        Run(3.0);
        decide();
        Decided result;
        const auto stamp = Widget("Resume.swipeStamp");
        if (!stamp.is_null()) result.stampAlpha = stamp["alpha"].get<float>();
        result.stampText = Text("Resume.swipeStampText");
        Run(1.5);
        result.save = SaveText();
        return result;
    }

    std::string FocusedName() const {
        const Node* focused = Input::Focused();
        return focused ? focused->Name() : std::string("<none>");
    }

    // Tab until the named button has the focus; false when a whole round never reaches it.
    bool TabTo(std::string_view name) {
        for (int i = 0; i < 40; ++i) {
            driver->Key("tab");
            if (FocusedName() == name) return true;
        }
        return false;
    }
};

TEST_F(KeyboardEndToEndTest, TheArrowsAndADDecideTheFrontCardAsADragDoes) {
    const struct {
        const char* key;
        int swipe;
        const char* stamp;
    } cases[] = {{"right", 1, "Hire"}, {"d", 1, "Hire"}, {"left", -1, "Pass"}, {"a", -1, "Pass"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Decided dragged = DecideFirstCard([&] { Swipe(c.swipe > 0); });
        const Decided keyed = DecideFirstCard([&] { driver->Key(c.key); });
        // The stamp is shown at its full strength as the card leaves, as after a drag.
        EXPECT_EQ(keyed.stampText, c.stamp);
        EXPECT_FLOAT_EQ(keyed.stampAlpha, 1.0f);
        EXPECT_EQ(dragged.stampText, c.stamp);
        // The same decision: the very same save.
        EXPECT_EQ(keyed.save, dragged.save);
    }
    // Left and right decide differently.
    EXPECT_NE(DecideFirstCard([&] { driver->Key("left"); }).save, DecideFirstCard([&] { driver->Key("right"); }).save);
}

TEST_F(KeyboardEndToEndTest, AKeyPressedWhileTheCardFliesDecidesNothingMore) {
    Start();
    Run(3.0);
    const std::string before = Text("PaperDecisionManager.remainingText");
    driver->Key("right");
    driver->Key("right");
    driver->Key("left");
    Run(1.5);
    const std::string once = Text("PaperDecisionManager.remainingText");
    EXPECT_NE(once, before);
    // One card went: a second press decides the next one only once it is in.
    driver->Key("right");
    Run(1.5);
    EXPECT_NE(Text("PaperDecisionManager.remainingText"), once);
}

TEST_F(KeyboardEndToEndTest, TabAndEnterPressAButtonAndTheFocusStaysOnTheTopmostScreen) {
    Start();
    Run(3.0);
    const std::string remaining = Text("PaperDecisionManager.remainingText");
    ASSERT_TRUE(TabTo("MainScreen.settingsButton"));
    driver->Key("enter");
    Run(0.5);
    ASSERT_FALSE(Widget("SettingsPopup.closeButton").is_null()) << "Enter opened the settings";

    // The buttons under the popup are out of reach: a round of Tab stays on the popup's own.
    for (int i = 0; i < 12; ++i) {
        driver->Key("tab");
        EXPECT_TRUE(FocusedName().starts_with("SettingsPopup.")) << FocusedName();
    }
    // Shift+Tab goes back the way Tab came.
    driver->Key("tab");
    const std::string forward = FocusedName();
    driver->Key("tab");
    driver->Key("shift-tab");
    EXPECT_EQ(FocusedName(), forward);

    // The arrows do not reach the card under the popup.
    driver->Key("left");
    Run(1.0);
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), remaining);

    // Enter on the focused close button closes the popup; the card is decided again.
    ASSERT_TRUE(TabTo("SettingsPopup.closeButton"));
    driver->Key("space");
    Run(0.5);
    EXPECT_TRUE(Widget("SettingsPopup.closeButton").is_null());
    EXPECT_EQ(FocusedName(), "<none>") << "the focus left the closed popup";
    driver->Key("right");
    Run(1.5);
    EXPECT_NE(Text("PaperDecisionManager.remainingText"), remaining);
}

TEST_F(KeyboardEndToEndTest, EnterReadsTheAssistantsDialogueToItsEndAsTheContinueButtonDoes) {
    playsTutorial = true;
    // The assistant's application decided, then all she says read, by taps or by keys alone.
    const auto play = [&](bool keys) {
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Start();
        Run(2.0);
        if (keys) {
            driver->Key("right");
        } else {
            Swipe(true);
        }
        SCOPED_TRACE(keys ? "keys" : "taps");
        driver->Until("Cutscene.continueButton", 10.0);
        int presses = 0;
        for (int steps = 0, quiet = 0; quiet < 3 && steps < 300; ++steps) {
            if (!Cutscene::IsActive()) {
                ++quiet;
                Frames(1);
                continue;
            }
            quiet = 0;
            if (Widget("Cutscene.continueButton").is_null()) {
                Frames(1);
            } else if (keys) {
                driver->Key("enter");
                ++presses;
            } else {
                Tap("Cutscene.continueButton");
                ++presses;
            }
        }
        EXPECT_FALSE(Cutscene::IsActive()) << "the assistant goes on talking";
        EXPECT_GE(presses, 2);
        Run(2.0);
        return SaveText();
    };
    const std::string tapped = play(false);
    EXPECT_EQ(play(true), tapped);
}

TEST_F(KeyboardEndToEndTest, F11AndTheSettingsSwitchFullScreenAndTheChoiceIsKept) {
    Start();
    Run(3.0);
    const auto fullScreen = [&] { return Preferences::current->GetInt(WindowPlacePrefs::FullScreen); };
    EXPECT_EQ(fullScreen(), 0);
    driver->Key("f11");
    EXPECT_EQ(fullScreen(), 1);

    // The settings show the choice F11 made, and switch it back.
    Tap("MainScreen.settingsButton");
    Run(0.5);
    EXPECT_EQ(Text("SettingsPopup.fullScreenLabel"), "Full screen");
    EXPECT_EQ(Widget("SettingsPopup.fullScreenToggle")["value"], true);
    Tap("SettingsPopup.fullScreenToggle");
    EXPECT_EQ(fullScreen(), 0);
    Tap("SettingsPopup.fullScreenToggle");
    Tap("SettingsPopup.closeButton");
    Run(0.5);
    // Kept for the next launch.
    Relaunch();
    EXPECT_EQ(fullScreen(), 1);
    driver->Key("f11");
    EXPECT_EQ(fullScreen(), 0);
}
