#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/PngPicture.h"
#include "../app/TestGame.h"
#include "ui/QuitConfirmation.h"
#include "ui/Style.h"

// The captions of the hall's buttons, as the screenshot shows them: the letters sit in the
// middle of their plate, top to bottom, on wood and on wax alike.
class ButtonCaptionCentreTest : public TestGame {
protected:
    // The rows of the button's box (inside its outline) that hold caption ink: first and last.
    static std::pair<int, int> InkRows(const PngPicture& shot, const Rect& box) {
        int first = -1, last = -1;
        for (int y = static_cast<int>(box.y) + 4; y < static_cast<int>(box.Bottom()) - 4; ++y) {
            const Rect row{box.x + box.w * 0.1f, static_cast<float>(y), box.w * 0.8f, 1.0f};
            if (shot.ShareNear(row, Style::ButtonText, 60) > 0.0) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }
    static Rect RectOf(const nlohmann::ordered_json& widget) {
        return {widget["x"].get<float>(), widget["y"].get<float>(), widget["w"].get<float>(), widget["h"].get<float>()};
    }
};

TEST_F(ButtonCaptionCentreTest, CaptionsSitInTheMiddleOfTheirButtons) {
    Start();
    Run(3.0);
    // The quit question offers a wax and a wood button side by side.
    QuitConfirmation::quitGame = [] {};
    const struct Screen {
        const char* name;
        std::vector<std::string> taps;
        bool back;
        std::vector<std::string> buttons;
    } screens[] = {
        {"hall", {}, false, {"MainScreen.settingsButton"}},
        {"settings", {"MainScreen.settingsButton"}, false, {"SettingsPopup.closeButton", "SettingsPopup.resetButton"}},
        {"quit question", {"SettingsPopup.closeButton"}, true, {"QuitConfirmation.yesButton", "QuitConfirmation.noButton"}},
    };
    for (const auto& screen : screens) {
        for (const auto& tap : screen.taps) Tap(tap);
        if (screen.back) driver->Back();
        Run(0.5);
        const auto shotFile = dir / (std::string(screen.name) + ".png");
        driver->Shot(shotFile);
        PngPicture shot(shotFile);
        ASSERT_TRUE(shot.Ok()) << screen.name;
        for (const auto& name : screen.buttons) {
            const auto widget = Widget(name);
            ASSERT_FALSE(widget.is_null()) << name;
            const Rect box = RectOf(widget);
            const auto [top, bottom] = InkRows(shot, box);
            ASSERT_GE(top, 0) << name << ": no caption ink found";
            const float inkMiddle = (static_cast<float>(top) + static_cast<float>(bottom)) / 2.0f;
            const float boxMiddle = box.y + box.h / 2.0f;
            // Within 8 % of the height of the middle: the line keeps room below for descenders, so
            // letters without any sit a few pixels high.
            EXPECT_NEAR(inkMiddle, boxMiddle, box.h * 0.08f) << name << " in the " << screen.name << ": ink rows " << top
                                                            << " to " << bottom << " of " << box.y << " to " << box.Bottom();
        }
    }
}
