// The screen of quests coming home: the title, one quest's result, and the two summaries.
#include "quests/QuestCompleteChecker.h"
#include "requests/RequestForm.h"
#include "ui/GameLook.h"
#include "ui/ParchmentPanel.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {

// Positions in this screen are plain numbers measured inside a panel of this width, so changing it
// means checking the reward row and the unit panels as well.
constexpr float PanelWidth = 1000.0f;
constexpr Vec2 ResultSize{PanelWidth, 1420.0f};
constexpr Vec2 SummarySize{PanelWidth, 1420.0f};
constexpr Vec2 ButtonSize{440.0f, 124.0f};
// Four panels and the rewards above them fit between the outcome and the hint.
constexpr float UnitPanelHeight = 176.0f;
// Four panels and three gaps take 4 * 176 + 3 * 12 = 740. Starting at 120 they end at 860, inside
// the 866 that postResult has: 1420 less 320 above and 234 below.
constexpr float UnitPanelGap = 12.0f;

// The returned label belongs to the parent node; callers keep the reference to adjust it but do
// not own it.
Label& AddLabel(Node& parent, const std::string& name, const std::string& text, float size, Color color) {
    auto& label = parent.Add<Label>(name, text);
    label.fontSize = size;
    label.minFontSize = Style::FontCaption;
    label.color = color;
    label.bold = true;
    return label;
}

// Centres the panel a little below the middle of the screen. The result and both summaries are
// built here with equal sizes, so they lie exactly over one another and are meant to be shown one
// at a time.
Image& AddPanel(Node& parent, const std::string& name, Vec2 size) {
    auto& panel = parent.Add<Image>(name);
    panel.Place({0.5f, 0.5f}, {0.0f, 40.0f}, size);
    StyleParchmentPanel(panel);
    return panel;
}

// The top pivot makes the offset count from the heading's upper edge: it runs from 50 to 150,
// which leaves 20 before the list that AddList starts at 170.
Label& AddHeading(Image& panel, const std::string& name, const std::string& text) {
    auto& heading = AddLabel(panel, name, text, Style::FontHeading, Style::WaxRedDark);
    heading.pivot = {0.5f, 0.0f};
    heading.StretchHorizontally(0.0f, 50.0f, 100.0f, Style::SpaceXL, Style::SpaceXL);
    heading.face = FontFace::Display;
    heading.wrap = false;
    return heading;
}

// The bottom margin of ButtonSize.y + 80, or 204, keeps the rows clear of the foot button.
// Clipping hides the rows scrolled beyond these edges.
ScrollList& AddList(Image& panel, const std::string& name) {
    auto& list = panel.Add<ScrollList>(name);
    list.Stretch(Style::SpaceL, 170.0f, Style::SpaceL, ButtonSize.y + 80.0f);
    list.clipsChildren = true;
    list.spacing = Style::SpaceS;
    return list;
}

// Pivot and anchor are both at the bottom centre, so the button keeps its distance from the
// panel's lower edge if the panel's height changes.
Button& AddFootButton(Image& panel, const std::string& name, const std::string& caption) {
    auto& button = AddStyledButton(panel, name, caption, true);
    button.Place({0.5f, 1.0f}, {0.0f, -Style::SpaceL}, ButtonSize, {0.5f, 1.0f});
    return button;
}

} // namespace

// Builds the whole node tree once, then sets the layout, connects the buttons and leaves
// everything hidden. Members are initialised in the order the class declares them, not the order
// of this list, so each parent must be declared before the parts added to it.
QuestCompleteChecker::QuestCompleteChecker()
    : root_("QuestCompleteChecker.screen"),
      screen(*root_),
      tint(screen.Add<Image>("QuestCompleteChecker.tint")),
      titleBanner(screen.Add<Image>("QuestCompleteChecker.titleBanner")),
      titleText(AddLabel(titleBanner, "QuestCompleteChecker.titleText", "Quests Complete!", Style::FontTitle,
                         Style::WaxRedDark)),
      resultScreen(AddPanel(screen, "QuestCompleteChecker.resultScreen", ResultSize)),
      questNameText(AddLabel(resultScreen, "QuestCompleteChecker.questNameText", "", Style::FontHeading, Style::Ink)),
      outcomeText(AddLabel(resultScreen, "QuestCompleteChecker.outcomeText", "", Style::FontTitle + 16.0f, Style::Ink)),
      postResult(resultScreen.Add<Node>("QuestCompleteChecker.postResult")),
      successText(AddLabel(postResult, "QuestCompleteChecker.successText", "", Style::FontSmall, Style::InkSoft)),
      goldText(AddLabel(postResult, "QuestCompleteChecker.goldText", "", Style::FontLarge, Style::Ink)),
      expText(AddLabel(postResult, "QuestCompleteChecker.expText", "", Style::FontLarge, Style::Ink)),
      hintText(AddLabel(resultScreen, "QuestCompleteChecker.hintText", "Tap Continue for the next report",
                        Style::FontCaption, Style::InkSoft)),
      continueButton(AddFootButton(resultScreen, "QuestCompleteChecker.continueButton", "Continue")),
      levelledSummary(AddPanel(screen, "QuestCompleteChecker.levelledSummary", SummarySize)),
      levelledList(AddList(levelledSummary, "QuestCompleteChecker.levelledList")),
      levelledSummaryCloseButton(AddFootButton(levelledSummary, "QuestCompleteChecker.levelledSummaryCloseButton", "Close")),
      questSummary(AddPanel(screen, "QuestCompleteChecker.questSummary", SummarySize)),
      questList(AddList(questSummary, "QuestCompleteChecker.questList")),
      questSummaryCloseButton(AddFootButton(questSummary, "QuestCompleteChecker.questSummaryCloseButton", "Close")),
      skipButton(AddStyledButton(screen, "QuestCompleteChecker.skipButton", "Skip", false)) {
    screen.Stretch();
    tint.Stretch();
    tint.coversWindow = true;
    tint.SetFill(Color{12, 8, 5, 215});
    // Stops taps from reaching what lies beneath the tint while the screen is up.
    tint.blocksInput = true;

    titleBanner.Place({0.5f, 0.45f}, {0.0f, 0.0f}, {900.0f, 260.0f});
    StyleParchmentPanel(titleBanner);
    titleText.Stretch(Style::SpaceL, Style::SpaceM, Style::SpaceL, Style::SpaceM);
    titleText.face = FontFace::Display;
    titleText.wrap = false;

    // The name takes 50 to 160 of the panel, the outcome 170 to 300, and postResult begins at 320.
    // A taller line here has to push the ones below it down.
    questNameText.pivot = {0.5f, 0.0f};

    questNameText.StretchHorizontally(0.0f, 50.0f, 110.0f, Style::SpaceXL, Style::SpaceXL);
    questNameText.face = FontFace::Display;
    outcomeText.pivot = {0.5f, 0.0f};
    outcomeText.StretchHorizontally(0.0f, 170.0f, 130.0f, Style::SpaceXL, Style::SpaceXL);
    outcomeText.face = FontFace::Display;
    outcomeText.wrap = false;

    // The rewards in a row under the outcome, the adventurers below them.
    postResult.Stretch(0.0f, 320.0f, 0.0f, ButtonSize.y + 110.0f);
    successText.Place({0.0f, 0.0f}, {Style::SpaceXL, 0.0f}, {300.0f, 110.0f}, {0.0f, 0.0f});
    successText.lineSpacing = 1.05f;
    // Places an icon and its amount side by side, both centred on a height of 56 (20 + 36 and 14 +
    // 42). An amount starts 84 after its icon and is 200 wide, so the gold ends at 390 + 284 =
    // 674, just before the experience icon at 680, and the experience ends at 964 of the panel's
    // 1000.
    const auto reward = [&](Label& label, const std::string& icon, float x) {
        auto& image = postResult.Add<Image>(label.Name() + "Icon");
        image.Place({0.0f, 0.0f}, {x, 20.0f}, {72.0f, 72.0f}, {0.0f, 0.0f});
        image.SetImage(icon);
        image.preserveAspect = true;
        label.Place({0.0f, 0.0f}, {x + 84.0f, 14.0f}, {200.0f, 84.0f}, {0.0f, 0.0f});
        label.hAlign = HAlign::Left;
        label.face = FontFace::Display;
    };
    reward(goldText, GameLook::GetGoldCurrencySprite(), 390.0f);
    reward(expText, GameLook::GetCombatCurrencySprite(), 680.0f);
    // Tops fall at 120, 308, 496 and 684. The pointers stored here are used by HideAll, so this
    // loop has to run before the constructor calls it.
    for (std::size_t i = 0; i < units.size(); ++i) {
        auto& panel = postResult.Add<QuestPostResultUnit>("QuestCompleteChecker.unit" + std::to_string(i + 1));
        panel.pivot = {0.5f, 0.0f};
        panel.StretchHorizontally(0.0f, 120.0f + static_cast<float>(i) * (UnitPanelHeight + UnitPanelGap),
                                  UnitPanelHeight, Style::SpaceL, Style::SpaceL);
        units[i] = &panel;
    }
    // With the pivot at the bottom, the hint spans 184 to 234 above the panel's lower edge. That
    // upper edge is exactly where postResult ends, so a change to either margin must be matched in
    // the other.
    hintText.pivot = {0.5f, 1.0f};
    hintText.StretchHorizontally(1.0f, -(ButtonSize.y + 60.0f), 50.0f, Style::SpaceXL, Style::SpaceXL);
    // The handlers capture this, so the object must stay at the same address for as long as its
    // buttons can be pressed.
    continueButton.onClick = [this] { OnClickNextCompletedQuest(); };
    continueButton.confirmsWithEnter = true;

    AddHeading(levelledSummary, "QuestCompleteChecker.levelledSummaryTitle", "Levelled Up!");
    levelledSummaryCloseButton.onClick = [this] { OnClickCloseLevelledUnitSummary(); };
    AddHeading(questSummary, "QuestCompleteChecker.questSummaryTitle", "Quest Reports");
    questSummaryCloseButton.onClick = [this] { OnClickCloseQuestSummary(); };

    // Under the panels, where no other button ever is.
    skipButton.Place({0.5f, 1.0f}, {0.0f, -Style::SpaceL}, {320.0f, 110.0f}, {0.5f, 1.0f});
    skipButton.onClick = [this] { OnClickSkipAnimation(); };

    // Has to follow the loop above, since HideAll calls every entry of units.
    HideAll();
    // A request card does not type while quests are being shown.
    RequestForm::isCompletedQuestBeingShown = [] { return IsCompletedQuestBeingShown(); };
}

// Returns the screen to its resting state. The parts are switched off one by one as well as the
// screen, so that showing the screen again brings back the tint but none of these parts until each
// is turned on.
void QuestCompleteChecker::HideAll() {
    for (Node* part : std::initializer_list<Node*>{&screen, &titleBanner, &resultScreen, &postResult, &hintText,
                                                   &continueButton, &levelledSummary, &questSummary, &skipButton}) {
        part->visible = false;
    }
    // Ends each panel's animation so that none carries on behind a hidden screen.
    for (QuestPostResultUnit* unit : units) unit->StopAnimation();
    // The running flags are reset together with the routines, because a routine stopped midway
    // does not get to its own last steps.
    isTitleRunning = false;
    isRevealRunning = false;
    title_.Stop();
    reveal_.Stop();
}
