#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../app/PngPicture.h"
#include "../app/TestGame.h"
#include "ui/QuitConfirmation.h"
#include "ui/Style.h"

// The captions of the buttons, as the screenshot shows them: the letters (from the top of the
// capitals to the line they stand on, descenders left out) sit in the middle of their plate,
// on wood and on wax, on the tall screen and on a phone.
class ButtonCaptionCentreTest : public TestGame {
protected:
    struct Letters {
        int top = -1;      // the first row holding caption ink
        int baseline = -1; // the last row that a good share of the letters reach
    };
    // The caption's ink inside the button's outline, row by row.
    static Letters LettersOf(const PngPicture& shot, const Rect& box) {
        std::vector<std::pair<int, double>> rows;
        for (int y = static_cast<int>(box.y) + 3; y < static_cast<int>(box.Bottom()) - 3; ++y) {
            const Rect row{box.x + 3.0f, static_cast<float>(y), box.w - 6.0f, 1.0f};
            rows.emplace_back(y, shot.ShareNear(row, Style::ButtonText, 45));
        }
        double most = 0.0;
        for (const auto& [y, share] : rows) most = std::max(most, share);
        Letters letters;
        for (const auto& [y, share] : rows) {
            if (share > 0.0 && letters.top < 0) letters.top = y;
            // A descender's tail holds far fewer pixels than the letters' feet.
            if (share >= most * 0.25) letters.baseline = y;
        }
        return letters;
    }
    static Rect RectOf(const nlohmann::ordered_json& widget) {
        return {widget["x"].get<float>(), widget["y"].get<float>(), widget["w"].get<float>(), widget["h"].get<float>()};
    }
};

TEST_F(ButtonCaptionCentreTest, CaptionLettersSitInTheMiddleOfTheirButtons) {
    const struct Screen {
        const char* name;
        std::vector<std::string> taps;
        bool back;
        std::vector<std::string> buttons;
    } screens[] = {
        {"hall", {}, false, {"MainScreen.rosterButton", "MainScreen.questsButton", "MainScreen.settingsButton"}},
        {"settings", {"MainScreen.settingsButton"}, false, {"SettingsPopup.closeButton", "SettingsPopup.resetButton"}},
        // The quit question offers a wax and a wood button side by side.
        {"quit question", {"SettingsPopup.closeButton"}, true, {"QuitConfirmation.yesButton", "QuitConfirmation.noButton"}},
    };
    for (const auto& shape : {HeadlessOptions{1080, 1920}, HeadlessOptions{390, 844}}) {
        const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        Stop();
        Start(SEED, shape);
        Run(3.0);
        QuitConfirmation::quitGame = [] {};
        for (const auto& screen : screens) {
            for (const auto& tap : screen.taps) Tap(tap);
            if (screen.back) driver->Back();
            Run(0.5);
            const auto shotFile = dir / (where + "-" + screen.name + ".png");
            driver->Shot(shotFile);
            PngPicture shot(shotFile);
            ASSERT_TRUE(shot.Ok()) << where << " " << screen.name;
            for (const auto& name : screen.buttons) {
                const auto widget = Widget(name);
                ASSERT_FALSE(widget.is_null()) << where << " " << name;
                const Rect box = RectOf(widget);
                const Letters letters = LettersOf(shot, box);
                ASSERT_GE(letters.top, 0) << where << " " << name << ": no caption ink found";
                const float lettersMiddle = (static_cast<float>(letters.top) + static_cast<float>(letters.baseline)) / 2.0f;
                const float plateMiddle = box.y + box.h / 2.0f;
                // Within 3 % of the plate's height, and two pixels for the rounding of a small screen.
                EXPECT_NEAR(lettersMiddle, plateMiddle, std::max(2.0f, box.h * 0.03f))
                    << name << " in the " << screen.name << " at " << where << ": letters from row " << letters.top
                    << " to " << letters.baseline << " on a plate from " << box.y << " to " << box.Bottom();
            }
        }
        QuitConfirmation::quitGame = nullptr;
    }
}
