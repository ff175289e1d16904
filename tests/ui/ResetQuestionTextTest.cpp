#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/PngPicture.h"
#include "../app/TestGame.h"
#include "ui/Style.h"

// The question before resetting the guild, as the screenshot shows it: its words lie between
// the heading and the buttons, apart from both, on the tall screen and on phones.
class ResetQuestionTextTest : public TestGame {
protected:
    static Rect RectOf(const nlohmann::ordered_json& widget) {
        return {widget["x"].get<float>(), widget["y"].get<float>(), widget["w"].get<float>(), widget["h"].get<float>()};
    }
};

TEST_F(ResetQuestionTextTest, TheWordsStayBetweenTheHeadingAndTheButtons) {
    for (const auto& shape : {HeadlessOptions{1080, 1920}, HeadlessOptions{390, 844}, HeadlessOptions{360, 800}}) {
        const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        Stop();
        Start(SEED, shape);
        Run(3.0);
        Tap("MainScreen.settingsButton");
        Run(0.5);
        Tap("SettingsPopup.resetButton");
        Run(0.5);
        const auto shotFile = dir / (where + ".png");
        driver->Shot(shotFile);
        PngPicture shot(shotFile);
        ASSERT_TRUE(shot.Ok()) << where;
        const Rect title = RectOf(Widget("SettingsPopup.resetWarningTitle"));
        const Rect text = RectOf(Widget("SettingsPopup.resetWarningText"));
        const Rect button = RectOf(Widget("SettingsPopup.resetConfirmButton"));
        ASSERT_LT(title.Bottom(), text.y) << where;
        // The rows from the heading's box down to the buttons that hold the words' ink (the
        // parchment holds none of it).
        std::vector<int> inked;
        for (int y = static_cast<int>(title.Bottom()); y < static_cast<int>(button.y); ++y) {
            const Rect row{text.x, static_cast<float>(y), text.w, 1.0f};
            if (shot.ShareNear(row, Style::InkSoft, 60) > 0.0) inked.push_back(y);
        }
        ASSERT_FALSE(inked.empty()) << where << ": no words found";
        EXPECT_GE(inked.front(), static_cast<int>(text.y) - 1) << where << ": the words run up into the heading";
        EXPECT_LE(inked.back(), static_cast<int>(text.Bottom()) + 1) << where << ": the words run down to the buttons";
    }
}
