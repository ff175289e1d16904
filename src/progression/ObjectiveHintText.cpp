/*
 * Builds the hint box once, hidden, and fills it again each time the panel is pressed. Build ties
 * the panel's press, release and leave events to ToggleHint, which reads the four texts just
 * before showing them, so a box held open does not follow later changes. Level and progress come
 * straight from the guild data, the bonuses from Objective's static queries.
 */
#include "progression/ObjectiveHintText.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "progression/Objective.h"
#include "ui/Style.h"

namespace {
constexpr Vec2 HintSize{820.0f, 300.0f};
// Under the objective panel, which hangs just below the header.
constexpr float HintTop = Style::HeaderHeight + 150.0f;

// Adds a label that spans the box's width, inset on both sides, from `top` down to `top + height`:
// 120 and 140 give the band from 120 to 260 in the 300 high box. Two labels may share a band, as
// one is aligned left and the other right.
Label& AddLine(Image& box, const char* name, float top, float height, float fontSize, HAlign align) {
    auto& label = box.Add<Label>(name);
    label.anchorMin = {0.0f, 0.0f};
    label.anchorMax = {1.0f, 0.0f};
    label.offsetMin = {Style::SpaceL, top};
    label.offsetMax = {-Style::SpaceL, top + height};
    label.fontSize = fontSize;
    label.hAlign = align;
    label.color = Style::Ink;
    label.wrap = false;
    return label;
}
} // namespace

ObjectiveHintText::ObjectiveHintText()
    : root_("ObjectiveHintText.hint"),
      hint(*root_),
      levelText(AddLine(hint, "ObjectiveHintText.levelText", Style::SpaceM, 70.0f, Style::FontHeading, HAlign::Left)),
      progressText(AddLine(hint, "ObjectiveHintText.progressText", Style::SpaceM, 70.0f, Style::FontHeading, HAlign::Right)),
      leftText(AddLine(hint, "ObjectiveHintText.leftText", 120.0f, 140.0f, Style::FontBody, HAlign::Left)),
      rightText(AddLine(hint, "ObjectiveHintText.rightText", 120.0f, 140.0f, Style::FontBody, HAlign::Right)) {
    hint.Place({0.5f, 0.0f}, {0.0f, HintTop}, HintSize, {0.5f, 0.0f});
    hint.SetFill(Style::ParchmentLight, Style::RadiusPanel);
    hint.gradientBottom = Style::Parchment;
    hint.outlineWidth = 4.0f;
    hint.outlineColor = Style::BrassDark;
    hint.shadowColor = Style::Shadow;
    hint.shadowOffset = Style::ShadowOffset;
    hint.shadowBlur = Style::ShadowBlur;
    levelText.face = FontFace::Display;
    levelText.bold = true;
    progressText.face = FontFace::Display;
    progressText.bold = true;
    hint.visible = false;
}

void ObjectiveHintText::Build(Node& parent, Node& panel) {
    root_.AttachTo(parent);
    // The hint shows only while the finger holds the panel; it goes with the finger.
    panel.onPress = [this](const PointerEvent&) { ToggleHint(true); };
    panel.onRelease = [this](const PointerEvent&) { ToggleHint(false); };
    // A finger that slides off the panel hides the box before it lifts. The handlers hold this
    // object, so it must live as long as the panel can call them.
    panel.onLeave = [this](const PointerEvent&) { ToggleHint(false); };
}

void ObjectiveHintText::ToggleHint(bool shown) {
    if (shown) {
        levelText.SetText(LevelText());
        progressText.SetText(ProgressText());
        leftText.SetText(LeftText());
        rightText.SetText(RightText());
    }
    hint.visible = shown;
}

std::string ObjectiveHintText::LevelText() {
    const auto guild = LoadUtility::GetGuildData();
    return "Guild Level " + std::to_string(guild ? guild->Level : 1);
}

std::string ObjectiveHintText::ProgressText() {
    const auto guild = LoadUtility::GetGuildData();
    if (!guild) return "0/0";
    const int count = static_cast<int>(guild->ObjectiveInfos.size());
    // The index equals the number of objectives met: index 1 of three reads "1/3", and once the
    // last is met it reads "3/3". The clamp keeps a stored index outside the list from showing as,
    // say, "5/3".
    return std::to_string(std::clamp(guild->CurrentObjectiveIndex, 0, count)) + "/" + std::to_string(count);
}

std::string ObjectiveHintText::LeftText() {
    return "Slots +" + std::to_string(Objective::GetTotalSlotUpgrades()) + "\nLevel +" +
           std::to_string(Objective::GetUnitLevelBonus());
}

std::string ObjectiveHintText::RightText() {
    // The multiplier is a fraction, so 0.05 reads as 5. The cast drops whatever is left after the
    // decimal point.
    const int questGoldPercent = static_cast<int>(Objective::GetQuestGoldBonusMultiplier() * 100.0f);
    return "Quest Gold +" + std::to_string(questGoldPercent) + "%\nDaily Gold +" +
           std::to_string(Objective::GetDailyGoldBonus());
}
