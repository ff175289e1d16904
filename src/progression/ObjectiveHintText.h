#pragma once
#include <string>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "ui/ScreenPart.h"

// The guild's level and its standing bonuses, shown while the player holds the objective
// panel and hidden again when the finger lets go.
//
// Screen parts:
//   ObjectiveHintText.hint           the box under the objective panel; hidden until held
//   ObjectiveHintText.levelText      "Guild Level 4"
//   ObjectiveHintText.progressText   objectives met of the level: "1/3"
//   ObjectiveHintText.leftText       "Slots +3\nLevel +1"
//   ObjectiveHintText.rightText      "Quest Gold +5%\nDaily Gold +100"
class ObjectiveHintText : public Manager<ObjectiveHintText> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    ObjectiveHintText();
    // Hangs the box into `parent` (above the cards) and makes `panel` the place to hold.
    void Build(Node& parent, Node& panel);

    // Fills the box from the guild data and shows it, or hides it.
    void ToggleHint(bool shown);

    // The texts for the stored guild (bonuses as the other rules read them).
    static std::string LevelText();
    static std::string ProgressText();
    static std::string LeftText();
    static std::string RightText();

    Image& hint;
    Label& levelText;
    Label& progressText;
    Label& leftText;
    Label& rightText;
};
