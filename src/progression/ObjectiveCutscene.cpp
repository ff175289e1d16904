/*
 * Plays the guild's level-up, from the assistant's lines to the mayor's gift. Both entry points
 * keep their routine in running_, which IsRunning reads too, so a new scene replaces the old one
 * and a resumed one gives way to it. GuildLevelCutscene waits for the dialogue to close, then
 * hands over to GiftSequence, which pays before it shows the pile. The debt lives in the saved
 * guild record: PayGift reads and clears it whichever way the scene began.
 */
#include "progression/ObjectiveCutscene.h"

#include <string>

#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "progression/ObjectiveRules.h"
#include "records/RuleSettings.h"
#include "ui/Confetti.h"
#include "ui/FadeTransition.h"
#include "ui/GameLook.h"
#include "ui/GoldPile.h"
#include "ui/Header.h"
#include "ui/SoundEffect.h"

namespace {
constexpr int COIN_CHANNEL = 4;
} // namespace

ObjectiveCutscene::ObjectiveCutscene()
    : root_("ObjectiveCutscene.scene"),
      scene(*root_),
      goldPile(scene.Add<Image>("ObjectiveCutscene.goldPile")),
      goldText(goldPile.Add<Label>("ObjectiveCutscene.goldText")) {
    scene.Stretch();
    StyleGoldPile(goldPile, goldText);
    ToggleVisibility(false);
}

ObjectiveCutscene::~ObjectiveCutscene() {
    // The scene's routines work on its parts: none may outlive it.
    running_.Stop();
    confetti_.Stop();
}

void ObjectiveCutscene::Build(Node& parent) { root_.AttachTo(parent); }

void ObjectiveCutscene::ToggleVisibility(bool shown) {
    scene.visible = shown;
    goldPile.visible = shown;
    goldText.visible = shown;
}

bool ObjectiveCutscene::IsRunning() { return current != nullptr && current->running_.IsRunning(); }

int ObjectiveCutscene::GetGoldValue() {
    const auto guild = LoadUtility::GetGuildData();
    return ObjectiveRules::LevelUpGift(guild ? guild->Level : ObjectiveRules::FIRST_LEVEL);
}

std::vector<CutsceneDialogue> ObjectiveCutscene::LevelUpLines(int level) {
    using E = AssistantExpressionType;
    std::vector<CutsceneDialogue> lines{
        {E::Happy, "Congratulations! Our guild levelled up to <color=" + GameLook::GetPositiveColorHex() + ">" +
                       std::to_string(level) + "</color>!"},
        {E::Talk, "Our daily guild funds have increased.\nAnd we now have room for another adventurer."},
    };
    // In step with Objective::GetUnitLevelBonus (Level / 3), which rises just at multiples of
    // three: level 6 gets this line, level 7 does not.
    if (level % 3 == 0) lines.push_back({E::Talk, "Stronger adventurers have started applying for the guild as well."});
    lines.push_back({E::Happy, "The mayor gifted us some gold for our hard work too!"});
    return lines;
}

void ObjectiveCutscene::StartGuildLevelUpCutscene() {
    if (current == nullptr) return;
    current->running_.Stop();
    current->running_ = Routines::Start(current->GuildLevelCutscene());
}

void ObjectiveCutscene::ResumeUnpaidGift() {
    if (current == nullptr || IsRunning()) return;
    current->running_ = Routines::Start(current->ResumeWhenClear());
}

// The debt is looked up after the wait, not before it, so the answer is current when the scene
// begins. With no guild data or nothing owed the routine ends without showing anything.
Routine ObjectiveCutscene::ResumeWhenClear() {
    co_await While([] { return FadeTransition::IsFadeInProgress() || Cutscene::IsActive(); });
    const auto guild = LoadUtility::GetGuildData();
    if (!guild || !guild->LevelUpGiftDue) co_return;
    co_await GuildLevelCutscene();
}

Routine ObjectiveCutscene::GuildLevelCutscene() {
    goldText.SetText("+" + std::to_string(GetGoldValue()));
    // A scene stopped halfway can leave its pile on screen; it must not show behind the new
    // dialogue.
    goldPile.visible = false;
    const auto guild = LoadUtility::GetGuildData();
    const int level = guild ? guild->Level : ObjectiveRules::FIRST_LEVEL;

    SoundEffect::PlaySound("guildlevelup");
    confetti_.Stop();
    Confetti::HideConfetti();
    confetti_ = Routines::Start(Confetti::ShowConfetti(CONFETTI_TIME, ""));

    Cutscene::ShowCutscene(LevelUpLines(level));
    co_await Until([] { return !Cutscene::IsActive(); });
    co_await GiftSequence();
}

void ObjectiveCutscene::PayGift() {
    auto guild = LoadUtility::GetGuildData();
    // Paid once: a gift already paid (by a scene that ran on after a restart) is not owed.
    if (!guild || !guild->LevelUpGiftDue) return;
    Header::AddToGold(ObjectiveRules::LevelUpGift(guild->Level), false);
    SaveUtility::AddMotivationToAllUnit(Rules().GIFT_MOTIVATION, false);
    // Read again because the copy above dates from before the gold and motivation calls; saving
    // that copy could undo what they wrote to the guild record.
    guild = LoadUtility::GetGuildData();
    guild->LevelUpGiftDue = false;
    SaveUtility::SaveGuildData(*guild);
}

Routine ObjectiveCutscene::GiftSequence() {
    // Paid before the first wait, so closing the game while the pile is shown costs the player
    // nothing.
    PayGift();

    ToggleVisibility(true);
    // An earlier run ends with the pile faded out, so it has to be made opaque again.
    goldPile.alpha = 1.0f;
    SoundEffect::PlaySoundOnChannel("treasurecoin", COIN_CHANNEL);
    confetti_.Stop();
    Confetti::HideConfetti();
    confetti_ = Routines::Start(Confetti::ShowConfetti(CONFETTI_TIME, ""));
    co_await Seconds(GIFT_HOLD);
    co_await FadeAway(goldPile, GIFT_FADE);
    ToggleVisibility(false);
}
