// The tutorial's practice pieces on screen: the four practice cards, the practice party screen,
// the motivation picture, the swipe hint and the blocker. Their drawings agree with the records
// the script makes: Lance, a Warrior with Earth 1 and Fire 2, and the one-day boar hunt for one
// Warrior with 1 Fire paying 200 gold.
#include "tutorial/Tutorial.h"

#include "requests/RequestDataManager.h"
#include "tutorial/TutorialRecords.h"
#include "ui/GameLook.h"
#include "ui/ReadableInk.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "ui/TraitHintText.h"
#include "ui/UnitImageCorrection.h"
#include "units/MotivationImageClickDetection.h"
#include "units/TraitInfoSystem.h"

namespace {
// Offsets given to Place with a {0.5, 0} anchor count from the middle of the parent's top edge, y
// downwards, which is the opposite of the pointer paths, whose fractions count upwards from the
// lower-left corner.
constexpr float DeckCentreY = 1000.0f;
constexpr float CardInset = 80.0f;
constexpr Vec2 PortraitSize{300.0f, 300.0f};
constexpr Vec2 IconSize{96.0f, 96.0f};
constexpr float PracticeSlotSize = 200.0f;
constexpr Vec2 HandRingSize{110.0f, 110.0f};
// The hand's picture is 256 x 320 with the fingertip at (92, 18).
constexpr Vec2 HandPictureSize{200.0f, 250.0f};
// As a fraction of the picture this is about (0.36, 0.056). HandPictureSize scales both sides by
// the same 0.78125, so the hand is not distorted; a new picture needs its size and its fingertip
// changed together.
constexpr Vec2 HandFingertip{92.0f / 256.0f, 18.0f / 320.0f};

// With the pivot on the top edge, `y` is where the text box begins and `height` reaches down from
// it, so a box at 520 with height 70 ends at 590. The label is returned so that a caller can still
// change its colour, alignment or offsets.
Label& AddText(Node& parent, const std::string& name, const std::string& text, float y, float height,
               float fontSize = Style::FontBody) {
    auto& label = parent.Add<Label>(name, text);
    label.pivot = {0.5f, 0.0f};
    label.StretchHorizontally(0.0f, y, height, CardInset, CardInset);
    label.fontSize = fontSize;
    label.minFontSize = Style::FontCaption;
    label.color = Style::Ink;
    return label;
}

// Builds on AddText, so the same insets and ink apply; the height is fixed at 90, and a title at
// 70 therefore ends at 160.
Label& AddTitle(Node& parent, const std::string& name, const std::string& text, float y) {
    auto& title = AddText(parent, name, text, y, 90.0f, Style::FontHeading);
    title.face = FontFace::Display;
    title.bold = true;
    return title;
}

// `at.x` is measured from the parent's centre line and `at.y` is the picture's top edge, because
// both anchor and pivot are the top middle.
Image& AddPicture(Node& parent, const std::string& name, const std::string& path, Vec2 at, Vec2 size) {
    auto& picture = parent.Add<Image>(name);
    picture.Place({0.5f, 0.0f}, at, size, {0.5f, 0.0f});
    picture.SetImage(path);
    return picture;
}

// A pointing hand: its rectangle is set by its pointer's path, and the tip of its finger rests
// in the middle of it, in a light ring on the spot to touch or along the swipe.
Node& AddHand(Node& parent, const std::string& name) {
    // The node gets no rectangle here. Until a TutorialPointer places it, the children have
    // nothing meaningful to centre on.
    auto& hand = parent.Add<Node>(name);
    auto& ring = hand.Add<Image>(name + "Ring");
    ring.Place({0.5f, 0.5f}, {0.0f, 0.0f}, HandRingSize);
    // A corner radius of half the width, 55 of 110, turns the square into a circle.
    ring.SetFill(Style::ParchmentLight, HandRingSize.x / 2.0f);
    ring.alpha = 0.55f;
    auto& picture = hand.Add<Image>(name + "Picture");
    // The fingertip serves as the pivot, so the picture hangs from the centre by that point: about
    // 72 units lie to its left and 128 to its right, 14 above and 236 below.
    picture.Place({0.5f, 0.5f}, {0.0f, 0.0f}, HandPictureSize, HandFingertip);
    picture.SetImage("ui/hand_point.png");
    return hand;
}

// What a motivation level does to a quest's success chance, as the motivation hint says it:
// "quest success +5%" with the figure in the colour of a gain or a loss.
std::string EffectLine(int motivation) {
    const int change = MotivationImageClickDetection::GetSuccessChange(motivation);
    // Zero is neither a gain nor a loss, so it leaves before a colour is picked and is worded
    // without a figure.
    if (change == 0) return "quest success unchanged";
    return "quest success " + GameLook::GetColoredText(
                                  GameLook::GetColorHex(GameLook::GetTextColorForPositiveOrNegative(change)),
                                  MotivationImageClickDetection::SuccessChangeText(motivation));
}

std::string AffinityLine(const UnitData& unit) {
    std::string line;
    for (const auto& affinity : unit.Affinities) {
        // The gap goes in front of each entry but the first, so one affinity has no stray spaces
        // and a unit without affinities yields an empty line.
        if (!line.empty()) line += "   ";
        line += ReadableColourTags(GameLook::GetAffinityText(affinity.Type)) + " " + std::to_string(affinity.Value);
    }
    return line;
}
} // namespace

// Members are initialised in the order the class declares them, whatever the order written here. A
// parent such as deckArea, hireTut, questTut or unitListScreen must therefore be declared ahead of
// the nodes added to it, and each hand ahead of its pointer, which keeps a reference to it.
Tutorial::Tutorial()
    : root_("Tutorial.layer"),
      layer(*root_),
      deckArea(layer.Add<Node>("Tutorial.deckArea")),
      hireAssistant(deckArea.Add<PracticeCard>("HireAssistant")),
      hireTut(deckArea.Add<PracticeCard>("HireTut")),
      questTut(deckArea.Add<PracticeCard>("QuestTut")),
      requestTut(deckArea.Add<PracticeCard>("RequestTut")),
      swipeHintHand(AddHand(deckArea, "Tutorial.swipeHintHand")),
      swipeHintText(layer.Add<Label>("Tutorial.swipeHintText", SWIPE_HINT)),
      questSlot(questTut.Add<Button>("QuestTut.slot1")),
      questHand(AddHand(questTut, "QuestTut.hand")),
      traitButton(hireTut.Add<Button>("HireTut.traitButton")),
      traitHint(hireTut.Add<Image>("HireTut.traitHint")),
      unitListScreen(layer.Add<Node>("QuestUnitListTut.screen")),
      classReqIcon(unitListScreen.Add<Image>("QuestUnitListTut.classReq1Icon")),
      elementText(unitListScreen.Add<Label>("QuestUnitListTut.element1Text", "x1")),
      elementTick(unitListScreen.Add<Label>("QuestUnitListTut.element1Tick", GameLook::GetColoredText(GameLook::GetPositiveColorHex(), "<b>OK</b>"))),
      slot(PartySlot::Add(unitListScreen,
                          {"QuestUnitListTut.slot1", "QuestUnitListTut.slot1Empty", "QuestUnitListTut.slot1Filled",
                           "QuestUnitListTut.slot1Shade", "QuestUnitListTut.slot1Name"},
                          0.0f, PracticeSlotSize)),
      unitRow(unitListScreen.Add<QuestUnitRow>(TutorialRecords::TutorialUnit(), "QuestUnitListTut.row.TUTORIALUNIT")),
      rowHandGroup(unitListScreen.Add<Node>("QuestUnitListTut.rowHandGroup")),
      rowHand(AddHand(rowHandGroup, "QuestUnitListTut.rowHand")),
      startHandGroup(unitListScreen.Add<Node>("QuestUnitListTut.startHandGroup")),
      startHand(AddHand(startHandGroup, "QuestUnitListTut.startHand")),
      quickStartButton(AddStyledButton(unitListScreen, "QuestUnitListTut.quickStartButton", "Start Quest", true)),
      motivationTut(layer.Add<Image>("MotivationTut.picture")),
      noInteraction(layer.Add<Node>("Tutorial.noInteraction")),
      skipButton(AddStyledButton(layer, "Tutorial.skipButton", "Skip the tutorial", false)),
      skipWarning(AddConfirmPanel(layer, "Tutorial.skip", "Skip the tutorial?", SettingsPopup::SKIP_TUTORIAL_TEXT, "Skip")),
      handLR(swipeHintHand, PointerPaths::HandLRAnim, true),
      handQuest(questHand, PointerPaths::HandQuestAnim, false),
      handQuestStart(startHand, PointerPaths::HandQuestStartAnim, false),
      handQuestUnitList(rowHand, PointerPaths::HandQuestUnitListAnim, false) {
    layer.Stretch();
    deckArea.Place({0.5f, 0.0f}, {0.0f, DeckCentreY}, Style::CardSize);
    BuildCards();
    BuildUnitList();
    BuildMotivation();

    // The text's centre is 70 units below the card's lower edge; with half its height of 90 taken
    // off, 25 units stay free between card and text.
    swipeHintText.Place({0.5f, 0.0f}, {0.0f, DeckCentreY + Style::CardSize.y / 2.0f + 70.0f}, {900.0f, 90.0f});
    swipeHintText.fontSize = Style::FontHeading;
    swipeHintText.face = FontFace::Display;
    swipeHintText.color = Style::TextOnWood;
    swipeHintText.shadowColor = Style::Shadow;

    // Above the first card, where the header will be.
    skipButton.Place({0.5f, 0.0f}, {0.0f, 150.0f}, {560.0f, 110.0f}, {0.5f, 0.0f});
    skipButton.visible = false;
    skipButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        // The warning is opened and closed through its dim, the node that carries the visibility
        // of the panel, so no other part of it needs switching.
        skipWarning.dim.visible = true;
    };
    skipWarning.cancel.onClick = [this] {
        SoundEffect::PlaySound("button");
        skipWarning.dim.visible = false;
    };
    skipWarning.confirm.onClick = [] {
        SoundEffect::PlaySound("button");
        SkipTutorial();
    };

    // Spans the layer and starts hidden; it is switched by `visible` alone, since blocksInput
    // stays set.
    noInteraction.Stretch();
    noInteraction.blocksInput = true;
    noInteraction.visible = false;

    // Nothing of the tutorial shows until it starts.
    layer.visible = false;
    for (PracticeCard* card : {&hireAssistant, &hireTut, &questTut, &requestTut}) card->visible = false;
    unitListScreen.visible = false;
    motivationTut.visible = false;
    // AddHand leaves the swipe hand without a rectangle, so it is put at the start of its path, 5%
    // to 30% of the card's width and 15% to 40% of its height, before any loop runs.
    handLR.PlaceAt(0.0f);
}

// Needs questChanceText_, which BuildCards sets; calling it earlier would go through a pointer
// that refers to no label. Text and colour change together, so the figure cannot keep the colour
// of an earlier chance.
void Tutorial::ShowQuestChance(int chance) {
    questChanceText_->SetText("Success Chance " + std::to_string(chance) + "%");
    questChanceText_->color = ReadableInk(GameLook::GetTextColorFor100Scale(chance));
}

// The correction is owned by the tutorial and lives as long as it does; a local object would be
// gone as soon as this method returned.
void Tutorial::KeepPortraitStraight(const Node& card, Node& portrait) {
    portraitCorrections_.push_back(std::make_unique<UnitImageCorrection>(card, portrait));
}

// Lays out the four cards at fixed heights from the card's top. For each, the parts are added and
// any words set before FinishParts is called; new parts belong ahead of that call too.
void Tutorial::BuildCards() {
    // The cards fill the same deck area and lie on top of one another, so their visibility decides
    // which one is seen.
    for (PracticeCard* card : {&hireAssistant, &hireTut, &questTut, &requestTut}) card->Stretch();

    // Card 1: the assistant applies for the post of personal assistant.
    const UnitData assistant = RequestDataManager::GetAssistantUnitData();
    AddTitle(hireAssistant, "HireAssistant.titleText", "Application", 70.0f);
    KeepPortraitStraight(hireAssistant, AddPicture(hireAssistant, "HireAssistant.portrait",
                                                   GameLook::GetUnitImageAsSprite(assistant), {0.0f, 190.0f},
                                                   PortraitSize));
    AddText(hireAssistant, "HireAssistant.nameText", "<b>" + assistant.Name + "</b>", 520.0f, 70.0f);
    AddText(hireAssistant, "HireAssistant.roleText", "Personal Assistant", 600.0f, 60.0f, Style::FontSmall);
    AddText(hireAssistant, "HireAssistant.letterText",
            "Dear Guild Master,\nI would love to keep your books, run your errands and help you build the finest "
            "guild in town.",
            700.0f, 360.0f);
    AddText(hireAssistant, "HireAssistant.costText", "Hiring cost: " + GameLook::GetColoredText(GameLook::GetPositiveColorHex(), "Free"), 1090.0f, 70.0f);
    hireAssistant.words = {"Hire", "Pass"};
    hireAssistant.FinishParts();
    // The card is hidden before the script moves on, so the next step does not begin with the
    // answered card still showing. Lance's card does the same.
    hireAssistant.onAccept = [this] {
        hireAssistant.ToggleVisibility(false);
        HireAssistantSuccess();
    };

    // Card 2: Lance's resume.
    const UnitData lance = TutorialRecords::TutorialUnit();
    AddTitle(hireTut, "HireTut.titleText", "Resume", 70.0f);
    KeepPortraitStraight(hireTut, AddPicture(hireTut, "HireTut.portrait", GameLook::GetUnitImageAsSprite(lance),
                                             {-140.0f, 190.0f}, PortraitSize));
    AddPicture(hireTut, "HireTut.classIcon", GameLook::GetClassSprite(lance.Class), {160.0f, 200.0f}, IconSize);
    AddText(hireTut, "HireTut.nameText", "<b>" + lance.Name + "</b>", 520.0f, 70.0f);
    // The level comes from the record but the word Warrior is written out, whereas the icon above
    // follows the record's class. A change of Lance's class has to be made here as well.
    AddText(hireTut, "HireTut.classText", "Level " + std::to_string(lance.Level) + " Warrior", 600.0f, 60.0f,
            Style::FontSmall);
    AddText(hireTut, "HireTut.affinityText", AffinityLine(lance), 680.0f, 70.0f);
    const TraitInfo teamPlayer = TraitInfoSystem::GetTraitInfo(Trait::TeamPlayer);
    traitButton.Place({0.5f, 0.0f}, {0.0f, 800.0f}, {520.0f, 90.0f}, {0.5f, 0.0f});
    StyleButton(traitButton, false);
    traitButton.color = Style::ParchmentLight;
    traitButton.gradientBottom = Style::ParchmentShade;
    // The label is left empty here and handed to TraitHintText below, together with the button and
    // the explanation box.
    auto& traitText = traitButton.Add<Label>("HireTut.traitButtonText");
    traitText.Stretch();
    traitText.fontSize = Style::FontBody;
    AddText(hireTut, "HireTut.hintText", "Hold a trait to read it", 900.0f, 60.0f, Style::FontSmall).color =
        Style::InkSoft;
    AddText(hireTut, "HireTut.costText", "Hiring cost: " + std::to_string(lance.HireCost) + " gold", 1090.0f, 70.0f);
    // The constructor creates this node as an Image, which is what makes the cast valid; if it
    // were created as another type there, the fill and outline settings below would be undefined
    // behaviour.
    auto& hint = static_cast<Image&>(traitHint);
    // The box runs from 560 to 780 and so ends 20 units above the trait button at 800. While it
    // shows, it covers the class and affinity lines but not the button being held.
    hint.Place({0.5f, 0.0f}, {0.0f, 560.0f}, {760.0f, 220.0f}, {0.5f, 0.0f});
    hint.SetFill(Style::ParchmentLight, Style::RadiusSmall);
    hint.outlineWidth = 3.0f;
    hint.outlineColor = Style::ParchmentEdge;
    hint.shadowColor = Style::Shadow;
    hint.shadowOffset = {0.0f, 6.0f};
    hint.shadowBlur = 14.0f;
    auto& hintText = hint.Add<Label>("HireTut.traitHintText");
    hintText.Stretch(Style::SpaceM, Style::SpaceS, Style::SpaceM, Style::SpaceS);
    hintText.fontSize = Style::FontSmall;
    // Held, the trait's line explains itself as on every resume; let go, the explanation goes.
    traitHintText_ = std::make_unique<TraitHintText>(traitButton, traitText, traitHint, hintText);
    traitHintText_->SetupTraitInfo(teamPlayer, false);
    // The box was added in the constructor, before the card's texts, and would otherwise lie
    // behind the lines it has to cover.
    hint.BringToFront();
    hireTut.words = {"Hire", "Pass"};
    hireTut.FinishParts();
    hireTut.onAccept = [this] {
        hireTut.ToggleVisibility(false);
        HireUnitSuccess();
    };

    // Card 3: the boar hunt, with its one party slot.
    const QuestData quest = TutorialRecords::TutorialQuest();
    AddTitle(questTut, "QuestTut.titleText", quest.JobName, 70.0f);
    // The gold is read from the record, while the duration here and the Warrior and x1 of the
    // requirements are fixed text; a change to the quest record must be repeated in them.
    AddText(questTut, "QuestTut.rewardText",
            "Reward: " + std::to_string(quest.RewardGold) + " gold   Duration: 1 Day", 190.0f, 70.0f);
    AddText(questTut, "QuestTut.requirementsText", "Requirements: Warrior, " +
                                                       ReadableColourTags(GameLook::GetAffinityText(AffinityType::Fire)) + " x1",
            280.0f, 70.0f);
    // The two icons stand 60 units either side of the centre and are 96 wide, which leaves a gap
    // of 24 between them.
    AddPicture(questTut, "QuestTut.classIcon", GameLook::GetClassSprite(UnitClass::Warrior), {-60.0f, 380.0f},
               IconSize);
    AddPicture(questTut, "QuestTut.fireIcon", GameLook::GetAffinitySprite(AffinityType::Fire), {60.0f, 380.0f},
               IconSize);
    AddText(questTut, "QuestTut.partyHeading", "<b>Party</b>", 560.0f, 70.0f);
    // The slot is placed in units, but the hand pointing at it follows HandQuestAnim in fractions
    // of the card. Moving or resizing the slot means adjusting that path too.
    questSlot.Place({0.5f, 0.0f}, {-60.0f, 650.0f}, {220.0f, 220.0f}, {0.5f, 0.0f});
    StyleButton(questSlot, false);
    auto& plus = questSlot.Add<Label>("QuestTut.slot1Text", "+");
    plus.Stretch();
    plus.fontSize = Style::FontTitle;
    plus.color = Style::ButtonText;
    questSlot.onClick = [this] { OpenQuestUnitListTut(); };
    AddText(questTut, "QuestTut.partyHintText", "Tap the slot to choose the party", 900.0f, 60.0f, Style::FontSmall)
        .color = Style::InkSoft;
    // As on a real quest card, the chance counts the party: none until Lance is in the slot.
    questChanceText_ = &AddText(questTut, "QuestTut.successText", "", 1090.0f, 70.0f);
    // Comes after questChanceText_ is set, as ShowQuestChance writes the label's text, left empty
    // above, and its colour.
    ShowQuestChance(0);
    // The hand dates from the constructor, so the parts added since then would be drawn over it
    // without this.
    questHand.BringToFront();
    questTut.words = {"Send party", "Pass"};
    questTut.FinishParts();

    // Card 4: the assistant's own first request, answered either way.
    AddTitle(requestTut, "RequestTut.titleText", "Request", 70.0f);
    KeepPortraitStraight(requestTut, AddPicture(requestTut, "RequestTut.portrait",
                                                GameLook::GetUnitImageAsSprite(assistant), {0.0f, 190.0f},
                                                PortraitSize));
    AddText(requestTut, "RequestTut.nameText", "<b>" + assistant.Name + "</b>", 520.0f, 70.0f);
    AddText(requestTut, "RequestTut.messageText",
            "Boss, do you know a good place to eat around here? I am still new to this town.", 640.0f, 300.0f);
    AddText(requestTut, "RequestTut.choiceText", "Right: yes    Left: no", 1090.0f, 70.0f, Style::FontSmall);
    requestTut.FinishParts();
    // Both directions end in ReplyToRequest and differ just in the assistant's face and line, so
    // neither answer is wrong. Unlike on the hiring cards, the card is not hidden by the handler
    // itself.
    requestTut.onAccept = [this] { ReplyToRequest({AssistantExpressionType::Happy, "I know a great place!"}); };
    requestTut.onReject = [this] { ReplyToRequest({AssistantExpressionType::Neutral, "Oh ok, maybe next time."}); };
}

// The constructor has already added the interactive parts, so the background made here has to be
// sorted in behind them: dim at index 0, panel at 1, title at 2 and quest name at 3. A further
// background part needs its own index, or it would cover the slot and the row.
void Tutorial::BuildUnitList() {
    unitListScreen.Stretch();
    auto& dim = unitListScreen.Add<Image>("QuestUnitListTut.dim");
    dim.Stretch();
    dim.coversWindow = true;
    dim.SetFill(Style::Dim);
    // Keeps touches on the area around the panel from reaching the practice card underneath.
    dim.blocksInput = true;
    dim.SendToBack();
    auto& panel = unitListScreen.Add<Image>("QuestUnitListTut.panel");
    // The offset `top` below depends on this height: on a screen 1920 units tall, the centred
    // panel begins at (1920 - 1500) / 2 = 210. A different height needs a different `top`, as the
    // parts are children of the screen and not of the panel.
    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1500.0f});
    panel.SetImage("ui/panel.png");
    // The 72-unit margins are kept out of the stretching, so the frame's corners hold their shape
    // at this size.
    panel.sliceLeft = panel.sliceTop = panel.sliceRight = panel.sliceBottom = 72.0f;
    panel.SetSiblingIndex(1);
    // The screen's parts lie on the panel's rectangle, which stands 210 units below the top.
    constexpr float top = 210.0f;
    // Gives the title its face and size; the rectangle set here is replaced by the narrower one
    // just below.
    auto& title = AddTitle(unitListScreen, "QuestUnitListTut.titleText", "Assign Party", top + 40.0f);
    // Wholly on the parchment, clear of the panel's wooden frame.
    title.StretchHorizontally(0.0f, top + 55.0f, 80.0f, CardInset + 40.0f, CardInset + 40.0f);
    title.SetSiblingIndex(2);
    auto& questText = AddText(unitListScreen, "QuestUnitListTut.questText", TutorialRecords::TutorialQuest().JobName,
                              top + 130.0f, 60.0f, Style::FontSmall);
    questText.SetSiblingIndex(3);

    classReqIcon.Place({0.5f, 0.0f}, {-160.0f, top + 220.0f}, IconSize, {0.5f, 0.0f});
    classReqIcon.SetImage(GameLook::GetClassSprite(UnitClass::Warrior));
    // The screen opens with both requirements unmet: the class icon tinted red and the x1 in the
    // negative colour.
    classReqIcon.color = Color{255, 80, 80, 255};
    auto& fireIcon = AddPicture(unitListScreen, "QuestUnitListTut.element1Icon",
                                GameLook::GetAffinitySprite(AffinityType::Fire), {80.0f, top + 220.0f}, IconSize);
    // The index is read now, after the background parts have shifted the others, so the two
    // requirement icons stay neighbours behind the slot, the row and the hands.
    fireIcon.SetSiblingIndex(classReqIcon.SiblingIndex() + 1);
    elementText.Place({0.5f, 0.0f}, {200.0f, top + 240.0f}, {120.0f, 60.0f}, {0.5f, 0.0f});
    elementText.fontSize = Style::FontBody;
    elementText.color = GameLook::GetNegativeColor();
    // The tick has exactly the rectangle of the x1 text, so it must stay hidden while that text
    // shows, or the two would be printed over each other.
    elementTick.Place({0.5f, 0.0f}, {200.0f, top + 240.0f}, {120.0f, 60.0f}, {0.5f, 0.0f});
    elementTick.visible = false;

    // The slot and the row are the party screen's own pieces: a framed slot with its "+",
    // and Lance's row, which shows "ASSIGNED" on its backing once he is in.
    slot.button->Place({0.5f, 0.0f}, {0.0f, top + 360.0f}, {PracticeSlotSize, PracticeSlotSize}, {0.5f, 0.0f});
    // No unit is passed, which draws the slot empty.
    slot.Draw(std::nullopt);

    unitRow.Place({0.5f, 0.0f}, {0.0f, top + 940.0f}, {860.0f, QuestUnitRow::HEIGHT}, {0.5f, 0.0f});
    // The tapped unit is ignored because the list holds a single row, Lance's.
    unitRow.onTap = [this](const UnitData&) { OnClickAddUnitToQuest(); };
    // Practice changes nothing: Lance stays in, and his details do not open here.
    unitRow.assigned->onClick = [] {};
    unitRow.longPressOpensDetails = false;

    // Placed in units, while the start hand's path is in fractions of the screen; the two have to
    // be moved together.
    quickStartButton.Place({0.5f, 0.0f}, {180.0f, top + 1180.0f}, Style::ButtonSize, {0.5f, 0.0f});
    quickStartButton.onClick = [this] { OnClickQuestStart(); };

    // The hands' paths are fractions of the screen.
    rowHandGroup.Stretch();
    startHandGroup.Stretch();
    // The start button was added after both groups, so they are raised here to keep the hands
    // above the button and the row.
    rowHandGroup.BringToFront();
    startHandGroup.BringToFront();
    // The start hand's pointer is made with runsHidden false and will not start while hidden, so
    // this group has to be shown before its StartAnim is called.
    startHandGroup.visible = false;
}

void Tutorial::BuildMotivation() {
    motivationTut.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1300.0f});
    motivationTut.SetImage("ui/panel.png");
    motivationTut.sliceLeft = motivationTut.sliceTop = motivationTut.sliceRight = motivationTut.sliceBottom = 72.0f;
    // The picture takes touches itself, so a tap anywhere on it closes it and does not fall
    // through to what lies behind.
    motivationTut.blocksInput = true;
    motivationTut.onClick = [this] { HideMotivation(); };
    AddTitle(motivationTut, "MotivationTut.titleText", "Motivation", 80.0f);
    AddText(motivationTut, "MotivationTut.subtitleText", "Each adventurer sent on a quest moves its success chance",
            175.0f, 56.0f, Style::FontSmall)
        .color = Style::InkSoft;
    struct Level {
        int motivation;
        const char* meaning;
    };
    // The faces the player meets, with what each does to a quest's chance, as the hint's caption
    // says it.
    constexpr Level levels[] = {{5, "Thrilled"}, {3, "Content"}, {2, "Neutral"}, {1, "Unhappy"}};
    // The four rows start at 260, 410, 560 and 710, and the loop leaves y at 860 for the fatigued
    // row. The advice then runs from 1010 to 1180, exactly where the closing hint begins. One more
    // level would push the advice to 1160 to 1330, over the hint and past the panel's height of
    // 1300.
    constexpr float RowStep = 150.0f;
    float y = 260.0f;
    for (const Level& level : levels) {
        // The face is looked up from a whole unit, so a blank one carrying just the motivation
        // level stands in for an adventurer.
        UnitData unit;
        unit.Motivation = level.motivation;
        const std::string index = std::to_string(level.motivation);
        AddPicture(motivationTut, "MotivationTut.icon" + index, GameLook::GetMotivationSpriteForUnit(unit),
                   {-300.0f, y}, IconSize);
        // The 8 units centre the 80-high text on the 96-high icon: (96 - 80) / 2. The level in the
        // node names keeps them distinct, so a level may appear once in the list.
        auto& text = AddText(motivationTut, "MotivationTut.text" + index,
                             std::string(level.meaning) + ": " + EffectLine(level.motivation), y + 8.0f, 80.0f);
        // Replaces the usual left inset of 80. The icon's centre is at 480 - 300 = 180 and its
        // right edge at 228, so the text begins 112 units clear of it.
        text.offsetMin.x = 340.0f;
        text.hAlign = HAlign::Left;
        y += RowStep;
    }
    // Fatigue is a flag of its own and not a motivation level, so this row is built after the
    // loop, with the same offsets.
    UnitData fatigued;
    fatigued.Fatigued = true;
    AddPicture(motivationTut, "MotivationTut.iconFatigued", GameLook::GetMotivationSpriteForUnit(fatigued),
               {-300.0f, y}, IconSize);
    auto& fatiguedText = AddText(motivationTut, "MotivationTut.textFatigued",
                                 ReadableColourTags("<color=red>Fatigued</color>: rests and cannot work"), y + 8.0f, 80.0f);
    fatiguedText.offsetMin.x = 340.0f;
    fatiguedText.hAlign = HAlign::Left;
    AddText(motivationTut, "MotivationTut.adviceText",
            "Answer requests kindly and give your adventurers rest between quests to keep them motivated.", y + 150.0f,
            170.0f);
    AddText(motivationTut, "MotivationTut.closeHint", "Tap to close", 1180.0f, 60.0f, Style::FontSmall).color =
        Style::InkSoft;
}
