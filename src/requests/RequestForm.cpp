/*
 * Builds the request card's parts once, then refills them for each request and types the text out
 * word by word. SetRequestData looks up the requester and the luck label, which may raise an
 * error, before it writes to the parts, and leaves the letter blank. OnBecameFront then re-reads
 * the requester and starts the typing routine. The routine, the skip button and StopTextAnimation
 * all write to the same text label, so a running routine is stopped before anything else takes
 * over. Build must have run before any of this, since the other methods use the part pointers
 * unchecked.
 */
#include "requests/RequestForm.h"

#include <algorithm>
#include <cstdint>

#include "cards/PaperCardParts.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/GameError.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestSwipeManager.h"
#include "ui/Cutscene.h"
#include "ui/GameLook.h"
#include "ui/HoldMark.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "ui/ToastMessage.h"
#include "ui/Typewriter.h"
#include "units/MotivationImageClickDetection.h"

namespace {

using namespace PaperCardParts;

// The card is laid out on the deck's 900 x 1280 sheet, top-left origin.
constexpr float LetterTop = 520.0f;
constexpr float LetterBottom = 190.0f; // from the foot of the sheet
constexpr Vec2 SkipSize{250.0f, 96.0f};
// The button takes up 58 to 154 from the foot of the sheet, which leaves 36 below the letter's
// edge at 190.
constexpr float SkipBottom = 58.0f;

// The advice label's blue.
constexpr Color AdviceBlue = Color::FromFloats(0.0f, 0.0f, 1.0f);

// The stamp's face: the parchment with a breath of the ink's colour.
Color StampFill(Color ink) {
    // The weights add up to 100, so a channel stays within 0 ... 255. The sum is worked out as int
    // and cannot wrap: paper 240 with ink 0 gives 21120 / 100 = 211, the fraction dropped.
    const auto mix = [](std::uint8_t paper, std::uint8_t colour) {
        return static_cast<std::uint8_t>((paper * 88 + colour * 12) / 100);
    };
    const Color paper = Style::ParchmentLight;
    return {mix(paper.r, ink.r), mix(paper.g, ink.g), mix(paper.b, ink.b), 255};
}

bool IsAssistant(const std::string& unitDataId) { return unitDataId == RequestDataManager::ASSISTANT_ID; }

} // namespace

RequestForm& RequestForm::Create(Node& parent, const RequestData& data) {
    return CreateCard(parent, "RequestForm", data, &RequestForm::SetRequestData);
}

RequestForm::~RequestForm() {
    // The typing works on this card's parts: it may not outlive them.
    typing_.Stop();
}

SwipeManager& RequestForm::GetSwipeManager() const {
    return LiveHandler<RequestSwipeManager>("The answering of requests is not set up");
}

void RequestForm::Build() {
    AddSheet("RequestForm", SheetFit::NineSliced);

    AddSheetHeading(*this, "RequestForm.headingText", "Request");

    portrait = &AddPortrait(*this, "RequestForm.portrait");
    portrait->onClick = [this] { OnClickUnitImage(); };

    // The right column: the name, the face, and the cost or the luck.
    nameText = &AddNameText(*this, "RequestForm.nameText");
    nameText->minFontSize = Style::FontBody;

    motivationIcon = &Add<Image>("RequestForm.motivationIcon");
    motivationIcon->Place({0.0f, 0.0f}, {RightColumn, PortraitTop + 104.0f}, {76.0f, 76.0f}, {0.0f, 0.0f});
    motivationIcon->preserveAspect = true;
    motivationCaption = &AddLabel(*this, "RequestForm.motivationCaption", "Motivation", Style::FontBody,
                                  Style::InkSoft);
    motivationCaption->Place({0.0f, 0.0f}, {RightColumn + 92.0f, PortraitTop + 104.0f}, {RightWidth - 92.0f, 76.0f},
                             {0.0f, 0.0f});
    motivationCaption->hAlign = HAlign::Left;
    motivationCaption->bold = true;

    // AddCostPlate sets costIcon and costText through its arguments, so the coin can be given its
    // picture only after this call. The coin stays the same for every request, whereas the icon on
    // the motivation plate follows the requester's face and is set in ShowMotivation.
    goldCost = &AddCostPlate(*this, "RequestForm.goldCost", "RequestForm.cost", "Cost", costIcon, costText);
    costIcon->SetImage(GameLook::GetGoldCurrencySprite());
    motivationCost = &AddCostPlate(*this, "RequestForm.motivationCost", "RequestForm.motivationCost",
                                   "Motivation cost", motivationCostIcon, motivationCostText);

    // A request that costs nothing is stamped with its luck instead: the label on a stamp
    // inked in the label's colour.
    luckStamp = &Add<Image>("RequestForm.luckStamp");
    luckStamp->Place({0.0f, 0.0f}, {RightColumn + 24.0f, CostTop + 22.0f}, {CostSize.x - 48.0f, CostSize.y - 44.0f},
                     {0.0f, 0.0f});
    luckStamp->cornerRadius = Style::RadiusSmall;
    luckStamp->outlineWidth = 6.0f;
    luckStamp->rotation = 4.0f;
    luckText = &AddLabel(*luckStamp, "RequestForm.luckText", "", Style::FontHeading + 4.0f, Style::Ink);
    luckText->Stretch(Style::SpaceS, 0.0f, Style::SpaceS, 4.0f);
    luckText->face = FontFace::Display;
    luckText->bold = true;

    // The letter the request is written on, with a large opening quote in its corner.
    auto& letter = Add<Image>("RequestForm.letter");
    letter.Stretch(Margin, LetterTop, Margin, LetterBottom);
    letter.SetFill(Style::ParchmentLight.WithAlpha(0.8f), Style::RadiusSmall);
    letter.outlineWidth = 3.0f;
    letter.outlineColor = Style::ParchmentEdge.WithAlpha(0.8f);
    auto& quote = AddLabel(letter, "RequestForm.quoteMark", "\xE2\x80\x9C", 150.0f, Style::InkFaint);
    quote.Place({0.0f, 0.0f}, {18.0f, -26.0f}, {110.0f, 150.0f}, {0.0f, 0.0f});
    quote.face = FontFace::Display;
    quote.bold = true;
    requestText = &AddLabel(letter, "RequestForm.requestText", "", Style::FontBody + 12.0f, Style::Ink);
    requestText->Stretch(Style::SpaceXL + 30.0f, Style::SpaceXL + 10.0f, Style::SpaceXL, 110.0f);
    requestText->hAlign = HAlign::Left;
    requestText->vAlign = VAlign::Top;
    requestText->wrap = true;
    requestText->lineSpacing = 1.12f;
    requestText->minFontSize = Style::FontSmall;
    signatureText = &AddLabel(letter, "RequestForm.signatureText", "", Style::FontBody, Style::InkSoft);
    signatureText->Place({1.0f, 1.0f}, {-Style::SpaceXL, -Style::SpaceL}, {460.0f, 60.0f}, {1.0f, 1.0f});
    signatureText->hAlign = HAlign::Right;
    signatureText->face = FontFace::Display;

    skipButton = &Add<Button>("RequestForm.skipButton");
    skipButton->Place({0.5f, 1.0f}, {0.0f, -SkipBottom}, SkipSize, {0.5f, 1.0f});
    StyleButton(*skipButton, false);
    skipButton->onClick = [this] { OnClickSkip(); };
    auto& skipCaption = AddLabel(*skipButton, "RequestForm.skipButtonText", "Skip", Style::FontButton, Style::ButtonText);
    skipCaption.Stretch();
    skipCaption.bold = true;
    skipCaption.shadowColor = Color{0, 0, 0, 90};
    skipCaption.shadowOffset = {0.0f, 2.0f};
    CentreCaptionLetters(skipCaption);
    // Hidden until StartRequestTextAnimation shows it, because there is nothing to skip on a card
    // that is not typing.
    skipButton->visible = false;

    // The motivation hint, over everything but the tint.
    motivationHint = &AddMotivationHint(*this, "RequestForm", motivationHintText, motivationHintCaption);
    motivationHint->Place({0.0f, 0.0f}, {RightColumn - 30.0f, PortraitTop + 190.0f}, {RightWidth + 40.0f, 140.0f},
                          {0.0f, 0.0f});
    // Takes references to the icon, the hint and its text, so all three must have been made by
    // now. ShowMotivation uses this object without a check.
    motivationHold = std::make_unique<MotivationImageClickDetection>(*motivationIcon, *motivationHint,
                                                                      *motivationHintText, motivationHintCaption);
    AddHoldMark(*motivationIcon, "RequestForm.motivationHoldMark");

    // The darkening layer lies over everything on the card.
    AddTint("RequestForm");
}

void RequestForm::SetRequestData(const RequestData& data) {
    // A card being refilled forgets the typing of the request it showed.
    typing_.Stop();
    // With this cleared, StopTextAnimation does nothing on the refilled card until its own typing
    // starts.
    typingStarted_ = false;

    // The assistant is not on the roster, so her record comes from RequestDataManager instead of
    // the roster lookup.
    const UnitData requester = IsAssistant(data.UnitDataId) ? RequestDataManager::GetAssistantUnitData()
                                                            : RosterQueries::GetUnitDataFromId(data.UnitDataId);
    // Worked out before the card changes: an inconsistent request leaves the card as it was.
    const bool costsNothing = data.RequirementType == RequestRequirementType::None;
    // Only a request without a cost goes through GetLuckLabel, so its check for opposite signs
    // does not apply to one that is paid for.
    const LuckLabel luck = costsNothing ? GetLuckLabel(data) : LuckLabel{};

    requestData = data;
    unitData = requester;
    portrait->SetImage(GameLook::GetUnitImageAsSprite(unitData));
    nameText->SetText(unitData.Name);
    // A dash and the name, in the requester's hand.
    signatureText->SetText("\xE2\x80\x94 <i>" + unitData.Name + "</i>");

    // All three areas are hidden first and the switch then shows one. Without this, a card
    // refilled from a gold request to a free one would show the cost plate and the stamp together.
    ShowLuck(false);
    goldCost->visible = false;
    motivationCost->visible = false;
    // Both plates get the amount whatever the type, as only the one that matches is made visible
    // below.
    costText->SetText(std::to_string(requestData.RequirementAmount));
    motivationCostText->SetText(std::to_string(requestData.RequirementAmount));
    switch (requestData.RequirementType) {
        case RequestRequirementType::Gold: goldCost->visible = true; break;
        case RequestRequirementType::Motivation: motivationCost->visible = true; break;
        case RequestRequirementType::None:
            ShowLuck(true);
            luckText->SetText(luck.text);
            luckText->color = luck.color;
            luckStamp->SetFill(StampFill(luck.color), Style::RadiusSmall);
            luckStamp->outlineColor = luck.color;
            break;
    }
    // Reads unitData, so it has to come after the new requester has been stored.
    ShowMotivation();

    requestText->SetText("");
    skipButton->visible = false;
}

// Compares what accepting and rejecting do. Gold up by 50 against gold up by 30 is the same kind
// and reads "Lucky!"; gold up against motivation up is "Advice", whatever the amounts. The three
// Down types read "Unlucky!", and every other type, None included, falls to the default.
RequestForm::LuckLabel RequestForm::GetLuckLabel(const RequestData& data) {
    if (data.AcceptResultType != data.RejectResultType) return {"Advice", AdviceBlue};
    // Zero counts as neither sign: 50 and 0 pass, while 50 and -50 raise the error.
    const bool oppositeSigns = (data.AcceptResultAmount > 0 && data.RejectResultAmount < 0) ||
                               (data.AcceptResultAmount < 0 && data.RejectResultAmount > 0);
    if (oppositeSigns) throw GameError("Request rewards are different in a Lucky/Unlucky request.");
    switch (data.AcceptResultType) {
        case RequestRewardType::GoldDown:
        case RequestRewardType::MotivationDown:
        case RequestRewardType::MotivationDownAll: return {"Unlucky!", GameLook::GetNegativeColor()};
        default: return {"Lucky!", GameLook::GetPositiveColor()};
    }
}

std::string RequestForm::MotivationHintText(int motivation) {
    return MotivationImageClickDetection::MotivationText(motivation);
}

void RequestForm::ShowLuck(bool shown) {
    luckStamp->visible = shown;
    luckText->visible = shown;
}

// Puts the state held in unitData on the card: one face for both icons, the caption and the hint's
// text. It does not read the roster itself; UpdateMotivation refreshes unitData first.
void RequestForm::ShowMotivation() {
    const std::string face = GameLook::GetMotivationSpriteForUnit(unitData);
    motivationCaption->SetText(unitData.Fatigued ? "Fatigued" : "Motivation");
    motivationCaption->color = unitData.Fatigued ? GameLook::GetNegativeColor() : Style::InkSoft;
    motivationIcon->SetImage(face);
    motivationCostIcon->SetImage(face);
    motivationHold->SetupMotivationText(unitData.Motivation);
}

void RequestForm::UpdateMotivation() {
    if (!IsAssistant(unitData.Id)) {
        // The view is kept in a local so that it lives as long as the search through the roster it
        // gives access to.
        const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
        const auto& roster = *rosterView;
        const auto found = std::ranges::find(roster, unitData.Id, &UnitData::Id);
        // A requester who is no longer found keeps the record the card already had, so this raises
        // no error, unlike the lookup in SetRequestData.
        if (found != roster.end()) unitData = *found;
    }
    ShowMotivation();
}

void RequestForm::OnBecameFront() {
    UpdateMotivation();
    StartRequestTextAnimation();
}

std::vector<std::string> RequestForm::SplitWords(const std::string& text) { return Typewriter::SplitWords(text); }

float RequestForm::WordDelay(const std::string& piece) { return Typewriter::WordDelay(piece); }

bool RequestForm::IsToastSpeaking() { return ToastMessage::IsToastShowing() || RequestReplyToast::IsToastShowing(); }

// The two hooks are tested before they are called, since calling an empty std::function throws. A
// hook that has not been set counts as not covering the card.
bool RequestForm::IsCardCovered() {
    return Cutscene::IsActive() || (isTreasureChestActive && isTreasureChestActive()) ||
           (isCompletedQuestBeingShown && isCompletedQuestBeingShown());
}

// Stops the earlier routine first, so that two of them never write to the label in turn. The flag
// and the button are set before the new routine starts, because the routine hides the button when
// it ends and must have the last word on it.
void RequestForm::StartRequestTextAnimation() {
    typing_.Stop();
    typingStarted_ = true;
    skipButton->visible = true;
    typing_ = Routines::Start(TextAnimation());
}

void RequestForm::StopTextAnimation() {
    // The flag stays set after the typing has ended, so a later call merely writes the same full
    // text again. On a card that was never started, the text stays empty.
    if (!typingStarted_) return;
    typing_.Stop();
    skipButton->visible = false;
    requestText->SetText(requestData.Text);
}

Routine RequestForm::TextAnimation() {
    // The toast check below comes after this wait, so it sees the state at the moment the card is
    // uncovered. It is made once: a toast that appears during the typing does not cut it short.
    co_await While([] { return IsCardCovered(); });
    if (IsToastSpeaking()) {
        // The words would talk over the toast: the card reads whole, and quietly, at once.
        skipButton->visible = false;
        requestText->SetText(requestData.Text);
        co_return;
    }
    requestText->SetText("");
    std::string typed;
    // The list of pieces and the text typed so far live in the routine and survive each wait. "Hi,
    // boss" shows "Hi," followed by PUNCTUATION_DELAY, then "Hi, boss" followed by WORD_DELAY.
    for (const std::string& piece : SplitWords(requestData.Text)) {
        typed += piece;
        typed += ' ';
        requestText->SetText(typed);
        SoundEffect::PlaySoundOnChannel("word", 3);
        co_await Seconds(WordDelay(piece));
    }
    skipButton->visible = false;
    // The typed text joins the pieces with single spaces and ends in one, so the original is put
    // back to restore its own spacing and line breaks.
    requestText->SetText(requestData.Text);
}

void RequestForm::OnClickUnitImage() {
    // A tap does nothing until the hook has been set.
    if (displayUnitDetails) displayUnitDetails(unitData);
}
