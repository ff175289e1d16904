/*
 * Rolls for a treasure chest, shows it and pays out its gold. A successful roll saves ChestFound
 * and the cooldown before ChestSequence starts, and Award clears the flag after paying, so
 * ResumeFoundChest can bring back a chest that was never opened. ChestSequence ends once the chest
 * is on screen; a tap or the back key then goes through StartAward, which puts Award into the same
 * sequence_ handle. The hand and back key loops run beside it for as long as the panel is visible.
 */
#include "progression/TreasureChest.h"

#include <string>

#include "core/GoldSum.h"
#include "core/GuildFeeRules.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "records/RuleSettings.h"
#include "ui/Confetti.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/GoldPile.h"
#include "ui/Header.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"

namespace {
constexpr Vec2 ChestSize{560.0f, 560.0f};
constexpr Vec2 GlowSize{900.0f, 900.0f};
constexpr Vec2 HandSize{200.0f, 200.0f};
constexpr int COIN_CHANNEL = 4;
// The golden chest is the wooden one in gold leaf.
constexpr Color GoldLeaf{255, 214, 90, 255};

// 100 .. 149 gold.
int ChestGold() { return Random::Range(Rules().CHEST_GOLD_MIN, Rules().CHEST_GOLD_MAX); }

// The chest's announcement waits on this, so that it does not talk over a toast or another
// dialogue.
bool IsSomethingSaid() {
    return ToastMessage::IsToastShowing() || RequestReplyToast::IsToastShowing() || Cutscene::IsActive();
}

// Both chests use the same picture, place and size and differ only in tint; ChestSequence shows
// one of them at a time.
Button& AddChest(Node& panel, const char* name, Color tint) {
    auto& chest = panel.Add<Button>(name);
    chest.Place({0.5f, 0.5f}, {0.0f, 0.0f}, ChestSize);
    chest.SetImage("ui/treasure_chest.png");
    chest.preserveAspect = true;
    chest.color = tint;
    return chest;
}

// The two poses fill the same hint node, one over the other, and HandHint swaps their visibility
// to make the hand tap.
Image& AddHand(Node& hint, const char* name, const char* picture) {
    auto& hand = hint.Add<Image>(name);
    hand.Stretch();
    hand.SetImage(picture);
    hand.preserveAspect = true;
    return hand;
}
} // namespace

TreasureChest::TreasureChest()
    : root_("TreasureChest.panel"),
      panel(*root_),
      background(panel.Add<Image>("TreasureChest.background")),
      glow(panel.Add<Image>("TreasureChest.glow")),
      regularChest(AddChest(panel, "TreasureChest.regularChest", Colors::White)),
      goldenChest(AddChest(panel, "TreasureChest.goldenChest", GoldLeaf)),
      clickHint(panel.Add<Node>("TreasureChest.clickHint")),
      handRest(AddHand(clickHint, "TreasureChest.handRest", "ui/hand_rest.png")),
      handPress(AddHand(clickHint, "TreasureChest.handPress", "ui/hand_press.png")),
      goldPile(panel.Add<Image>("TreasureChest.goldPile")),
      goldText(goldPile.Add<Label>("TreasureChest.goldText")) {
    panel.Stretch();
    // The chest covers the game: nothing below takes a touch while it shows.
    panel.blocksInput = true;

    background.Stretch();
    background.coversWindow = true;
    background.SetFill(Style::Dim);

    glow.Place({0.5f, 0.5f}, {0.0f, 0.0f}, GlowSize);
    glow.SetFill(Color{255, 226, 140, 90}, GlowSize.x / 2.0f);

    regularChest.onClick = [this] { OnClickRegular(); };
    goldenChest.onClick = [this] { OnClickGolden(); };

    clickHint.Place({0.5f, 0.5f}, {ChestSize.x * 0.3f, ChestSize.y * 0.3f}, HandSize, {0.0f, 0.0f});

    StyleGoldPile(goldPile, goldText);
    ToggleVisibility(false);
}

TreasureChest::~TreasureChest() {
    // The routines work on this panel's parts: none may outlive it.
    sequence_.Stop();
    hand_.Stop();
    backKey_.Stop();
    StopConfetti();
}

void TreasureChest::Build(Node& parent) { root_.AttachTo(parent); }

// Sets each part as well as the panel, because ChestSequence and Award switch parts singly.
// ChestSequence counts on finding the chests, glow, hint and pile hidden when it starts.
void TreasureChest::ToggleVisibility(bool shown) {
    panel.visible = shown;
    for (Node* part : std::initializer_list<Node*>{&background, &glow, &regularChest, &goldenChest, &clickHint,
                                                   &handRest, &handPress, &goldPile, &goldText}) {
        part->visible = shown;
    }
}

// ---- The roll ----------------------------------------------------------------------------

void TreasureChest::RollForTreasureChest() {
    if (current == nullptr || IsActive()) return;
    const TreasureChestData counters = LoadUtility::GetTreasureData().value_or(TreasureChestData{});
    // A roll during the cooldown only takes one off it and makes no draw: with a cooldown of 2,
    // the next two rolls find nothing and the third draws.
    if (counters.Cooldown >= 1) {
        SaveUtility::DecrementTreasureChestCooldown();
        return;
    }
    if (!FindsChest(LoadUtility::GetGold(), GuildFeeRules::Tonight(), Random::Value())) return;

    TreasureChestData found = LoadUtility::GetTreasureData().value_or(TreasureChestData{});
    found.Cooldown = Rules().COOLDOWN_AFTER_CHEST;
    found.ChestFound = true;
    // Saved before anything is shown, so a game closed from here on still has its chest. The
    // cooldown also starts at the find, not at the opening, and a resumed chest does not renew it.
    SaveUtility::SaveTreasureChestData(found);
    current->sequence_.Stop();
    current->sequence_ = Routines::Start(current->ChestSequence());
}

void TreasureChest::ResumeFoundChest() {
    // sequence_ is checked as well because a resumed chest may still be waiting for the fade; a
    // second call must not start it over.
    if (current == nullptr || IsActive() || current->sequence_.IsRunning()) return;
    const auto counters = LoadUtility::GetTreasureData();
    if (!counters || !counters->ChestFound) return;
    current->sequence_ = Routines::Start(current->ResumeWhenClear());
}

Routine TreasureChest::ResumeWhenClear() {
    co_await While([] { return FadeTransition::IsFadeInProgress(); });
    co_await ChestSequence();
}

bool TreasureChest::FindsChest(int gold, int fee, float draw) {
    // A roll finds a chest above these draws: 5 % for a guild with more than twice the fee,
    // 25 % otherwise.
    const bool rich = static_cast<long long>(gold) > static_cast<long long>(Rules().CHEST_RICH_FEE_FACTOR) * fee;
    return draw > (rich ? Rules().CHEST_RICH_THRESHOLD : Rules().CHEST_POOR_THRESHOLD);
}

// A guild below the fee limit gets gold whatever the draw; exactly at the limit it does not. Above
// that, a low draw or a regular chest already counted makes it golden.
bool TreasureChest::IsGoldenChest(int gold, int fee, int regularChestsToday, float draw) {
    if (static_cast<long long>(gold) < static_cast<long long>(Rules().CHEST_RICH_FEE_FACTOR) * fee) return true;
    return draw <= Rules().GOLDEN_CHEST_CHANCE || regularChestsToday > 0;
}

// Call once for each chest: answering false also counts a regular chest, and with that count above
// zero the next call answers true.
bool TreasureChest::DecideGolden() {
    const int gold = LoadUtility::GetGold();
    const int fee = GuildFeeRules::Tonight();
    // The draw is made only for a guild that could be given a regular chest.
    if (IsGoldenChest(gold, fee, 0, 1.0f)) return true;
    const TreasureChestData counters = LoadUtility::GetTreasureData().value_or(TreasureChestData{});
    if (IsGoldenChest(gold, fee, counters.RegularChestDayCount, Random::Value())) return true;
    SaveUtility::IncrementTreasureChestDayCount();
    return false;
}

// ---- The chest ---------------------------------------------------------------------------

Routine TreasureChest::ChestSequence() {
    // Only the dimmed background shows at first; the chest itself stays hidden until the assistant
    // has spoken.
    panel.visible = true;
    background.visible = true;
    StopConfetti();
    // The confetti falls until the chest is shown.
    confetti_ = Routines::Start(Confetti::ShowConfetti(1.0e6f, ""));
    SoundEffect::PlaySoundOnChannel("treasurefound", COIN_CHANNEL);
    co_await Seconds(FOUND_WAIT);
    co_await While(IsSomethingSaid);

    // Decided before the dialogue because the assistant's line depends on it, and kept in a local
    // so that the chest shown below matches the words.
    const bool golden = DecideGolden();
    Cutscene::ShowCutscene(
        {{AssistantExpressionType::Happy, golden ? "I found something amazing!" : "Look what I found!"}});
    co_await Until([] { return !Cutscene::IsActive(); });

    StopConfetti();
    glow.visible = true;
    clickHint.visible = true;
    regularChest.visible = !golden;
    goldenChest.visible = golden;
    // Both buttons are enabled although one is hidden, since StartAward turns a tap away unless
    // both are.
    regularChest.interactable = true;
    goldenChest.interactable = true;
    // The last chest's loop may still be in one of its waits. With the panel visible again it
    // would carry on beside the new one, so it is stopped first; the same goes for the back key
    // loop.
    hand_.Stop();
    hand_ = Routines::Start(HandHint());
    backKey_.Stop();
    backKey_ = Routines::Start(WatchBackKey());
}

// The back key acts as a tap on whichever chest is visible. During the award both are hidden, so
// presses do nothing until the panel goes and the loop ends. The frame wait comes first so that
// each pass through the loop gives way, even when no key is pressed.
Routine TreasureChest::WatchBackKey() {
    while (panel.visible) {
        co_await NextFrame();
        if (!Input::BackPressed()) continue;
        if (regularChest.IsVisibleInHierarchy()) {
            OnClickRegular();
        } else if (goldenChest.IsVisibleInHierarchy()) {
            OnClickGolden();
        }
    }
}

Routine TreasureChest::HandHint() {
    while (panel.visible) {
        handRest.visible = true;
        handPress.visible = false;
        co_await Seconds(HAND_STEP);
        // The panel may have been hidden during the wait; without this check handPress would be
        // switched back on after ToggleVisibility had hidden it.
        if (!panel.visible) break;
        handRest.visible = false;
        handPress.visible = true;
        co_await Seconds(HAND_STEP);
    }
}

void TreasureChest::OnClickRegular() { StartAward(ChestGold()); }

// One regular draw is multiplied, so the amount is a multiple of the factor and not a fresh draw
// from a wider range.
void TreasureChest::OnClickGolden() { StartAward(Rules().GOLDEN_CHEST_FACTOR * ChestGold()); }

// Taps and the back key both end here, and the first one wins. Award gets its own routine in
// sequence_, so it goes on even when the back key loop that led here is stopped.
void TreasureChest::StartAward(int gold) {
    // One tap opens the chest; the buttons are done with until the next chest.
    if (!regularChest.interactable || !goldenChest.interactable) return;
    regularChest.interactable = false;
    goldenChest.interactable = false;
    sequence_.Stop();
    sequence_ = Routines::Start(Award(gold));
}

Routine TreasureChest::Award(int gold) {
    regularChest.visible = false;
    goldenChest.visible = false;
    clickHint.visible = false;
    glow.visible = false;
    goldText.SetText("+" + std::to_string(gold) + " Gold!");
    goldPile.visible = true;
    goldText.visible = true;
    SoundEffect::PlaySoundOnChannel("treasurecoin", COIN_CHANNEL);
    StopConfetti();
    confetti_ = Routines::Start(Confetti::ShowConfetti(CONFETTI_TIME, ""));

    // The gold, the achievement and the day's breakdown are written in this one frame.
    Header::AddToGold(gold, false);
    SaveUtility::AddValueToAchievementData(Achievement::TreasureBoxOpened, 1);
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.TreasureChestGold = GoldSum(dayEnd.TreasureChestGold, gold);
    SaveUtility::SaveDayEndData(dayEnd);
    // Each record is loaded, changed in one field and saved whole, which keeps its other fields,
    // here the cooldown and the day's count. ChestFound is cleared after the gold is paid, so the
    // chest is not offered again.
    TreasureChestData opened = LoadUtility::GetTreasureData().value_or(TreasureChestData{});
    opened.ChestFound = false;
    SaveUtility::SaveTreasureChestData(opened);

    co_await Seconds(AWARD_HOLD);
    co_await FadeAway(panel, AWARD_FADE);
    ToggleVisibility(false);
    // Restored only once the panel is hidden: earlier it would flash back at full strength, and
    // without it the next chest would be transparent.
    panel.alpha = 1.0f;
    // Comes last because the check waits for a clear screen.
    Objective::StartCheckForCompleteObjective();
}

// Stopping the routine cuts it short wherever it stands, so the confetti is hidden here as well.
void TreasureChest::StopConfetti() {
    confetti_.Stop();
    Confetti::HideConfetti();
}
