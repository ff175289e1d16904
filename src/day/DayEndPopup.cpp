#include "day/DayEndPopup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveUtility.h"
#include "day/DayCycle.h"
#include "day/GameOver.h"
#include "platform/Log.h"
#include "platform/NodeTween.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "records/PaperDecision.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/GameLook.h"
#include "ui/Header.h"
#include "ui/NoInteraction.h"
#include "ui/Pace.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"

namespace {

// The bill is drawn 800 x 1000; the layout below follows its ruled lines.
constexpr Vec2 BillSize{800.0f, 1000.0f};
// A little above the middle: the header strip takes the top of the screen.
constexpr float BillCentreY = -40.0f;
// How far the bill slides up as it is laid down, and how long that takes.
constexpr float BillRise = 90.0f;
constexpr float BillArrive = 0.18f;
// The stamp comes down from a little above the paper.
constexpr float StampStartScale = 1.45f;
constexpr float StampLand = 0.12f;

constexpr Color TintColour{14, 9, 5, 190};

// The bill's ruled lines: the breakdown's rows, then the amount due with the stamp beside it.
constexpr float BreakdownTop = 262.0f;
constexpr float BreakdownSpacing = 56.0f;
constexpr float DueCentreY = 606.0f;
constexpr float AmountCentreY = 680.0f;
// The coin and the figure keep the left half of the amount's line, the stamp the right half,
// so what is left owing stays readable once the bill is stamped.
constexpr float CoinLeft = 120.0f;
constexpr float AmountLeft = 232.0f;
constexpr float AmountWidth = 190.0f;
constexpr Vec2 StampSize{300.0f, 161.0f};
constexpr float StampCentreX = 180.0f; // from the middle of the bill
constexpr float StampCentreY = 714.0f;

Label& AddBillLine(Node& bill, const std::string& name, const std::string& text, float centreY, float height) {
    auto& label = bill.Add<Label>(name, text);
    label.StretchHorizontally(0.0f, centreY, height, 70.0f, 70.0f);
    label.wrap = false;
    return label;
}

struct BreakdownRow {
    const char* part;
    const char* caption;
    int DayEndData::*field;
};
// In the order the day's gold comes and goes.
constexpr std::array<BreakdownRow, 6> BreakdownRows{{
    {"hiring", "Hiring", &DayEndData::HiringGold},
    {"investigate", "Investigations", &DayEndData::InvestigateGold},
    {"request", "Requests", &DayEndData::RequestGold},
    {"questReward", "Quest rewards", &DayEndData::QuestRewardGold},
    {"treasureChest", "Treasure chests", &DayEndData::TreasureChestGold},
    {"guildLevel", "Guild level", &DayEndData::GuildLevelGold},
}};

bool SomethingIsSaid() {
    return ToastMessage::IsToastShowing() || RequestReplyToast::IsToastShowing() || Cutscene::IsActive();
}

} // namespace

DayEndPopup::DayEndPopup()
    : root_("DayEndPopup.screen"),
      tint(root_->Add<Image>("DayEndPopup.tint")),
      bill(root_->Add<Image>("DayEndPopup.bill")),
      titleText(AddBillLine(bill, "DayEndPopup.titleText", "Guild Fee", 88.0f, 100.0f)),
      dayText(AddBillLine(bill, "DayEndPopup.dayText", "", 200.0f, 60.0f)),
      dueText(AddBillLine(bill, "DayEndPopup.dueText", "Amount due", DueCentreY, 50.0f)),
      goldIcon(bill.Add<Image>("DayEndPopup.goldIcon")),
      amountText(bill.Add<Label>("DayEndPopup.amountText", "0")),
      stamp(bill.Add<Image>("DayEndPopup.stamp")),
      stampText(stamp.Add<Label>("DayEndPopup.stampText")),
      footerText(AddBillLine(bill, "DayEndPopup.footerText", "Treasury of the Adventurers' Guild", 905.0f, 50.0f)),
      breakdown(bill.Add<Node>("DayEndPopup.breakdown")) {
    root_->Stretch();

    // The tint takes every touch that reaches it: the hall is closed for the evening.
    tint.Stretch();
    tint.coversWindow = true;
    tint.SetFill(TintColour);
    tint.blocksInput = true;
    // The evening's bill must be settled: the back key does not leave it.
    tint.onBack = [] {};
    // At the fast pace a tap on the evening (the bill or the dark around it) finishes the
    // count-down and the stamp at once.
    // (Not on the screen's root: it stays shown, empty, all day and would take every tap.)
    const auto hurry = [this] {
        if (Pace::IsFast() && sequence_.IsRunning()) hurry_ = true;
    };
    tint.onClick = hurry;
    bill.onClick = hurry;

    bill.Place({0.5f, 0.5f}, {0.0f, BillCentreY}, BillSize);
    bill.SetImage("ui/bill.png");
    bill.preserveAspect = true;
    bill.blocksInput = true;

    titleText.face = FontFace::Display;
    titleText.fontSize = Style::FontTitle;
    titleText.bold = true;
    titleText.color = Style::Ink;

    dayText.fontSize = Style::FontBody;
    dayText.color = Style::InkSoft;

    dueText.fontSize = Style::FontSmall;
    dueText.bold = true;
    dueText.color = Style::InkSoft;

    goldIcon.Place({0.0f, 0.0f}, {CoinLeft, AmountCentreY}, {92.0f, 92.0f});
    goldIcon.SetImage(GameLook::GetGoldCurrencySprite());
    goldIcon.preserveAspect = true;

    // Left-aligned just after the coin, so the coin stays beside the number as it shrinks.
    amountText.Place({0.0f, 0.0f}, {AmountLeft, AmountCentreY}, {AmountWidth, 130.0f}, {0.0f, 0.5f});
    amountText.hAlign = HAlign::Left;
    amountText.face = FontFace::Display;
    amountText.fontSize = 110.0f;
    amountText.bold = true;
    amountText.color = GameLook::GetNegativeColor();
    amountText.wrap = false;
    // A long fee shrinks within its half of the line rather than running under the stamp.
    amountText.minFontSize = 64.0f;

    stamp.Place({0.5f, 0.0f}, {StampCentreX, StampCentreY}, StampSize);
    stamp.SetImage("ui/stamp_paid.png");
    stamp.preserveAspect = true;
    // What was paid, inked under the stamp at its slant.
    stampText.Place({0.5f, 1.0f}, {0.0f, 2.0f}, {StampSize.x, 52.0f}, {0.5f, 0.0f});
    stampText.rotation = 5.0f;
    stampText.face = FontFace::Display;
    stampText.fontSize = Style::FontBody;
    stampText.bold = true;
    stampText.color = Style::WaxRed;
    stampText.wrap = false;

    footerText.fontSize = Style::FontCaption;
    footerText.color = Style::InkSoft;

    // One row per source of the day's gold, on the bill's ruled lines.
    breakdown.Stretch();
    for (std::size_t i = 0; i < BreakdownRows.size(); ++i) {
        const float centreY = BreakdownTop + static_cast<float>(i) * BreakdownSpacing;
        auto& caption = breakdown.Add<Label>(std::string("DayEndPopup.") + BreakdownRows[i].part + "Caption",
                                             BreakdownRows[i].caption);
        caption.Place({0.0f, 0.0f}, {90.0f, centreY}, {420.0f, BreakdownSpacing}, {0.0f, 0.5f});
        caption.hAlign = HAlign::Left;
        caption.fontSize = Style::FontSmall;
        caption.color = Style::InkSoft;
        caption.wrap = false;
        auto& amount = breakdown.Add<Label>(std::string("DayEndPopup.") + BreakdownRows[i].part + "Gold", "0");
        amount.Place({1.0f, 0.0f}, {-90.0f, centreY}, {200.0f, BreakdownSpacing}, {1.0f, 0.5f});
        amount.hAlign = HAlign::Right;
        amount.fontSize = Style::FontSmall;
        amount.bold = true;
        amount.color = Style::Ink;
        amount.wrap = false;
        breakdownGold_[i] = &amount;
    }

    ToggleVisibility(false);

    FadeTransition::hideDayEndScreen = [] { HideAll(); };
}

DayEndPopup::~DayEndPopup() {
    sequence_.Stop();
    FadeTransition::hideDayEndScreen = nullptr;
}

void DayEndPopup::Build(Node& parent) { root_.AttachTo(parent); }

void DayEndPopup::InitDayEnd() {
    if (current == nullptr) {
        Log::Warning("The day has ended but there is no day-end screen");
        return;
    }
    DayEndPopup& self = *current;
    // One bill a day: a second call while the fee is being taken would charge it twice.
    if (self.sequence_.IsRunning()) {
        Log::Warning("The day end is already under way");
        return;
    }
    HideAll();
    self.sequence_ = Routines::Start(self.StartAnimation());
}

void DayEndPopup::HideAll() {
    if (current != nullptr) current->ToggleVisibility(false);
}

void DayEndPopup::NextDaySequence() {
    SaveUtility::SetDailyBonusRewarded(false);
    DayCycle::TransitionToNextDay();
}

void DayEndPopup::GameOverSequence() {
    HideAll();
    GameOver::GameOverInit();
}

void DayEndPopup::ToggleVisibility(bool shown) {
    Tween::Cancel(&bill);
    Tween::Cancel(&stamp);
    bill.position = {0.0f, 0.0f};
    bill.alpha = 1.0f;
    stamp.scale = {1.0f, 1.0f};
    for (Node* part : std::vector<Node*>{&tint, &bill, &titleText, &dayText, &breakdown, &dueText, &goldIcon,
                                         &amountText, &stamp, &footerText}) {
        part->visible = shown;
    }
}

std::string DayEndPopup::SignedGold(int amount) {
    return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount);
}

void DayEndPopup::ShowBreakdown(const DayEndData& data) {
    for (std::size_t i = 0; i < BreakdownRows.size(); ++i) {
        const int amount = data.*BreakdownRows[i].field;
        breakdownGold_[i]->SetText(SignedGold(amount));
        breakdownGold_[i]->color = GameLook::GetTextColorForPositiveOrNegative(amount);
    }
}

Routine DayEndPopup::Pause(float seconds) {
    if (!Pace::IsFast()) {
        co_await Seconds(seconds);
        co_return;
    }
    const double end = Time::Now() + Pace::Seconds(seconds);
    co_await Until([this, end] { return hurry_ || Time::Now() >= end; });
}

Routine DayEndPopup::StartAnimation() {
    // Nothing is touched while the last words of the day are still on screen.
    hurry_ = false;
    NoInteraction::ToggleVisibility(true);
    co_await While(SomethingIsSaid);
    NoInteraction::ToggleVisibility(false);

    tint.alpha = 0.0f;
    tint.visible = true;
    float t = 0.0f;
    for (;;) {
        t += Time::Delta() / Pace::Seconds(TINT_FADE_DURATION);
        tint.alpha = std::clamp(t, 0.0f, 1.0f);
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    tint.alpha = 1.0f;
    co_await Seconds(Pace::Seconds(AFTER_TINT_WAIT));

    SoundEffect::PlaySound("pageturn");
    co_await Seconds(Pace::Seconds(AFTER_PAGE_TURN_WAIT));

    stamp.visible = false;
    amountText.color = GameLook::GetNegativeColor();
    amountText.SetText(std::to_string(GetGuildFee()));
    dayText.SetText("Day " + std::to_string(LoadUtility::GetDay()));
    ShowBreakdown(LoadUtility::GetDayEndData().value_or(DayEndData{}));
    for (Node* part : std::vector<Node*>{&bill, &titleText, &dayText, &breakdown, &dueText, &goldIcon, &amountText,
                                         &footerText}) {
        part->visible = true;
    }
    // The bill is laid down on the table.
    bill.position = {0.0f, BillRise};
    bill.alpha = 0.0f;
    NodeTween::MoveY(bill, 0.0f, BillArrive, Ease::OutQuad);
    NodeTween::Fade(bill, 1.0f, BillArrive, Ease::OutQuad);

    co_await AnimateGoldDeduct();
}

Routine DayEndPopup::AnimateGoldDeduct() {
    co_await Pause(BEFORE_DEDUCT_WAIT);

    SoundEffect::PlaySoundOnChannel("cashregister", 2);
    const float duration = Pace::Seconds(SoundEffect::GetAudioClipLength(2));
    const int fee = GetGuildFee();
    const int gold = LoadUtility::GetGold();
    const int shortfall = gold < fee ? fee - gold : 0;
    amountText.SetText(std::to_string(fee));
    const double start = Time::Now();

    // From the charge on, the evening is settled whole: the fee, the cleared day and the night
    // (or the fee and the game over) reach the save file together when the bill is done. A
    // game killed, closed or sent away during the count-down keeps the file as it was before
    // the fee, so the next launch starts the evening again and charges the fee once, instead
    // of finding the deck used up with the fee already taken and charging again.
    SaveTogether settled;

    // Gold that cannot cover the fee drops to 0.
    Header::AddToGold(-fee, true, "");

    // The amount owed counts down from the fee to what is left unpaid.
    for (;;) {
        const double elapsed = Time::Now() - start;
        if (!(elapsed < duration) || hurry_) break;
        const double owed = fee + static_cast<double>(shortfall - fee) * elapsed / duration;
        amountText.SetText(std::to_string(static_cast<long long>(std::trunc(owed))));
        co_await NextFrame();
    }
    amountText.SetText(std::to_string(shortfall));

    if (shortfall != 0) {
        GameOverSequence();
        settled.Commit();
        co_return;
    }

    SaveUtility::ResetDayEndData();
    SaveUtility::SavePaperDecisions(std::nullopt);
    co_await Pause(BEFORE_STAMP_WAIT);

    SoundEffect::PlaySound("stamp");
    stampText.SetText(std::to_string(fee) + " gold");
    stamp.visible = true;
    // Nothing is owed any more.
    amountText.color = GameLook::GetPositiveColor();
    stamp.scale = {StampStartScale, StampStartScale};
    NodeTween::Scale(stamp, 1.0f, StampLand, Ease::OutQuad);
    co_await Pause(AFTER_STAMP_WAIT);

    NextDaySequence();
    settled.Commit();
}
