#include "progression/Objective.h"

#include <algorithm>
#include <limits>

#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/Log.h"
#include "platform/NodeTween.h"
#include "platform/Time.h"
#include "progression/ObjectiveCutscene.h"
#include "progression/ObjectiveRules.h"
#include "progression/TreasureChest.h"
#include "records/RuleSettings.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/ReadableInk.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

namespace {

constexpr Vec2 PanelSize{820.0f, 132.0f};
constexpr float PercentWidth = 190.0f;
// How long "TASK COMPLETE!!" stays before the next objective shows.
constexpr float TASK_COMPLETE_HOLD = 0.65f;
// The flash of a met objective: the panel swells by a tenth and settles back while a warm light
// over it fades, all within the "TASK COMPLETE!!" hold.
constexpr Color FlashColour{255, 236, 170, 255};
constexpr float FlashAlpha = 0.7f;
constexpr float FlashSwell = 1.1f;
constexpr float FlashRise = 0.15f;
constexpr float FlashFall = 0.4f;

const Color TaskCompleteColour = Color::FromFloats(0.6745098f, 0.7019608f, 0.20392157f, 1.0f);
const Color UnmetColour = Color::FromFloats(1.0f, 0.0f, 0.0f, 1.0f);
const Color MetColour = Color::FromFloats(0.0f, 0.5f, 0.0f, 1.0f);

// Something on screen the completion check waits for: the player sees every objective met.
bool CheckMustWait() {
    return FadeTransition::IsFadeInProgress() || (Objective::isCompletedQuestBeingShown && Objective::isCompletedQuestBeingShown()) || TreasureChest::IsActive() ||
           Cutscene::IsActive();
}

// False for a negative index as well as for one at or past the end, so callers can index
// ObjectiveInfos after it without a further test.
bool ObjectiveInProgress(const GuildData& guild) {
    return guild.CurrentObjectiveIndex >= 0 && guild.CurrentObjectiveIndex < static_cast<int>(guild.ObjectiveInfos.size());
}

// Index, progress and the gift flag keep their defaults: first objective, nothing counted, nothing
// owed.
GuildData FirstLevel() {
    GuildData guild;
    guild.Level = ObjectiveRules::FIRST_LEVEL;
    guild.ObjectiveInfos = ObjectiveRules::GenerateObjectiveInfos(guild.Level);
    return guild;
}

} // namespace

Objective::Objective()
    : root_("Objective.panel"),
      panel(*root_),
      objectiveText(panel.Add<Label>("Objective.text")),
      progressText(panel.Add<Label>("Objective.percentText")),
      flash(panel.Add<Image>("Objective.flash")) {
    panel.Place({0.5f, 0.0f}, {0.0f, Style::HeaderHeight + Style::SpaceXS}, PanelSize, {0.5f, 0.0f});
    panel.SetFill(Style::Parchment, Style::RadiusSmall);
    panel.gradientBottom = Style::ParchmentShade;
    panel.outlineWidth = 3.0f;
    panel.outlineColor = Style::ParchmentEdge;
    panel.shadowColor = Style::Shadow;
    panel.shadowOffset = {0.0f, 6.0f};
    panel.shadowBlur = 14.0f;
    panel.visible = false;

    objectiveText.Stretch(Style::SpaceM, Style::SpaceXS, PercentWidth + Style::SpaceS, Style::SpaceXS);
    objectiveText.hAlign = HAlign::Left;
    objectiveText.fontSize = Style::FontBody;
    objectiveText.minFontSize = Style::FontCaption;
    objectiveText.bold = true;
    objectiveText.color = Style::Ink;
    objectiveText.wrap = false;

    progressText.anchorMin = {1.0f, 0.0f};
    progressText.anchorMax = {1.0f, 1.0f};
    progressText.offsetMin = {-PercentWidth - Style::SpaceM, Style::SpaceXS};
    progressText.offsetMax = {-Style::SpaceM, -Style::SpaceXS};
    progressText.hAlign = HAlign::Right;
    progressText.fontSize = Style::FontLarge;
    progressText.face = FontFace::Display;
    progressText.bold = true;
    progressText.color = ReadableInk(UnmetColour);
    progressText.wrap = false;

    flash.Stretch();
    flash.SetFill(FlashColour, Style::RadiusSmall);
    flash.visible = false;
}

Objective::~Objective() {
    // The routines work on this panel's labels: none may outlive it.
    for (auto& routine : routines_) routine.Stop();
    textFade_.Stop();
    percentFade_.Stop();
    Tween::Cancel(&panel);
    Tween::Cancel(&flash);
}

void Objective::Build(Node& parent) {
    root_.AttachTo(parent);
    ToggleVisibility(true);
}

void Objective::ToggleVisibility(bool shown) {
    if (current == nullptr) return;
    current->panelShown = shown;
    current->panel.visible = shown;
}

// ---- Set-up ------------------------------------------------------------------------------

void Objective::SetupObjective() {
    if (!IsPanelShown()) return;
    InitObjective();
}

void Objective::InitObjective() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) {
        GuildData fresh = FirstLevel();
        // A run counts what it does from its first day; a guild made again later in a run (its
        // record was lost) does not know what came before.
        if (LoadUtility::GetDay() <= 1) {
            fresh.GoldEarned = 0;
            fresh.QuestsWon = 0;
        }
        SaveUtility::SaveGuildData(fresh);
    } else if (guild->ObjectiveInfos.empty() && guild->Level < ObjectiveRules::MAX_LEVEL) {
        // A guild that lost its objectives (a mended save) keeps its level.
        guild->ObjectiveInfos = GenerateObjectiveInfos(guild->Level);
        guild->CurrentObjectiveIndex = 0;
        guild->ObjectiveProgress = 0;
        SaveUtility::SaveGuildData(*guild);
    }
    // A game closed during the level-up scene owes the mayor's gift.
    if (LoadUtility::GetGuildData()->LevelUpGiftDue) ObjectiveCutscene::ResumeUnpaidGift();
    if (current != nullptr) current->StartUpdateObjectiveUI();
}

std::vector<ObjectiveInfo> Objective::GenerateObjectiveInfos(int level) { return ObjectiveRules::GenerateObjectiveInfos(level); }

// ---- Progress and completion -------------------------------------------------------------

void Objective::UpdateProgress(ObjectiveType type, int value) {
    if (!IsPanelShown()) return;
    auto guild = LoadUtility::GetGuildData();
    if (!guild || !ObjectiveInProgress(*guild) || guild->Level > ObjectiveRules::LAST_COUNTED_LEVEL) return;
    if (guild->ObjectiveInfos[static_cast<size_t>(guild->CurrentObjectiveIndex)].Type != type) return;
    // Progress stops at the largest number rather than wrapping round.
    const long long progress = static_cast<long long>(guild->ObjectiveProgress) + value;
    // The sum is made in 64 bits, so 2147483640 + 10 is held at 2147483647. A negative value
    // lowers the progress, but not below 0.
    guild->ObjectiveProgress = static_cast<int>(std::clamp<long long>(progress, 0, std::numeric_limits<int>::max()));
    SaveUtility::SaveGuildData(*guild);
    current->StartUpdateObjectiveUI();
    if (current->onProgressChanged) current->onProgressChanged();
}

void Objective::StartCheckForCompleteObjective() {
    if (!IsPanelShown()) return;
    // Finished routines are dropped first so that the list does not grow with each call. Those
    // still waiting stay, so several checks can be pending at once.
    std::erase_if(current->routines_, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
    current->routines_.push_back(Routines::Start(current->CheckForCompleteObjective()));
}

Routine Objective::CheckForCompleteObjective() {
    {
        // The first look ends the routine early if there is nothing to meet. Its copy goes out of
        // scope before the wait, so it cannot be used once it is stale.
        const auto guild = LoadUtility::GetGuildData();
        if (!guild || !ObjectiveInProgress(*guild)) co_return;
    }
    co_await While(CheckMustWait);

    // Read again: another check may have met the objective while this one waited, and one
    // piece of progress meets one objective only.
    auto guild = LoadUtility::GetGuildData();
    if (!guild || !ObjectiveInProgress(*guild)) co_return;
    const ObjectiveInfo& info = guild->ObjectiveInfos[static_cast<size_t>(guild->CurrentObjectiveIndex)];
    if (guild->ObjectiveProgress < info.RequirementAmount) co_return;

    guild->CurrentObjectiveIndex += 1;
    // Surplus progress is not carried over: 7 counted against a requirement of 5 still starts the
    // next objective at 0.
    guild->ObjectiveProgress = 0;
    // Set before the refresh is started, because that refresh is what reads the flag and shows the
    // completion first.
    taskCompleteTracker = true;
    SaveUtility::SaveGuildData(*guild);
    StartUpdateObjectiveUI();
}

// ---- The panel ---------------------------------------------------------------------------

void Objective::Celebrate() {
    SoundEffect::PlaySound("objective");
    Tween::Cancel(&panel);
    Tween::Cancel(&flash);
    panel.scale = {1.0f, 1.0f};
    NodeTween::Scale(panel, FlashSwell, FlashRise, Ease::OutQuad,
                     [swelled = &panel] { NodeTween::Scale(*swelled, 1.0f, FlashFall, Ease::OutQuad); });
    flash.visible = true;
    flash.alpha = FlashAlpha;
    NodeTween::Fade(flash, 0.0f, FlashRise + FlashFall, Ease::Linear, [light = &flash] { light->visible = false; });
}

void Objective::StartUpdateObjectiveUI() {
    std::erase_if(routines_, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
    routines_.push_back(Routines::Start(UpdateObjectiveUI()));
}

Routine Objective::UpdateObjectiveUI() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) co_return;
    if (guild->Level >= ObjectiveRules::MAX_LEVEL) {
        objectiveText.SetText("GUILD MAX LEVEL");
        progressText.SetText("");
        co_return;
    }

    if (taskCompleteTracker) {
        taskCompleteTracker = false;
        Celebrate();
        progressText.SetText("100%");
        progressText.color = TaskCompleteColour;
        objectiveText.SetText("TASK COMPLETE!!");
        FadeIn(objectiveText, 0.75f, textFade_);
        FadeIn(progressText, 0.75f, percentFade_);
        co_await Seconds(TASK_COMPLETE_HOLD);
        // Read again: the guild may have moved on while the display was held.
        guild = LoadUtility::GetGuildData();
        if (!guild) co_return;
    }

    if (guild->CurrentObjectiveIndex >= static_cast<int>(guild->ObjectiveInfos.size())) {
        GuildLevelUp();
        co_return;
    }
    if (!ObjectiveInProgress(*guild)) co_return;

    const ObjectiveInfo& info = guild->ObjectiveInfos[static_cast<size_t>(guild->CurrentObjectiveIndex)];
    const std::string text = ObjectiveRules::ObjectiveText(info);
    if (objectiveText.Text() != text) {
        objectiveText.SetText(text);
        FadeIn(objectiveText, 1.0f, textFade_);
    }
    const int percent = ObjectiveRules::ProgressPercent(guild->ObjectiveProgress, info.RequirementAmount);
    progressText.SetText(std::to_string(std::min(percent, 100)) + "%");
    // The panel's colours, in shades that read on its parchment.
    progressText.color = ReadableInk(percent < 100 ? UnmetColour : MetColour);
    FadeIn(progressText, 1.0f, percentFade_);
}

void Objective::FadeIn(Label& label, float target, RoutineHandle& fade) {
    // The label's earlier fade is stopped first; otherwise two routines would write its alpha in
    // turn.
    fade.Stop();
    label.alpha = 0.0f;
    fade = Routines::Start(current->Fade(label, target));
}

Routine Objective::Fade(Label& label, float target) {
    const double start = Time::Now();
    for (;;) {
        co_await NextFrame();
        // fadeSpeed is a duration, so a larger value fades more slowly. Halfway through, a target
        // of 0.75 gives an alpha of 0.375. At zero or below, the fade ends after one frame and the
        // division is avoided.
        const float t = fadeSpeed > 0.0f ? static_cast<float>(Time::Now() - start) / fadeSpeed : 1.0f;
        if (t >= 1.0f) break;
        label.alpha = target * t;
    }
    label.alpha = target;
}

// ---- The level-up ------------------------------------------------------------------------

void Objective::GuildLevelUp() {
    auto guild = LoadUtility::GetGuildData();
    // Nothing is due unless every objective of the level is met (a second refresh that saw
    // the same moment finds the new level's first objective in progress).
    if (!guild || guild->CurrentObjectiveIndex < static_cast<int>(guild->ObjectiveInfos.size())) return;
    if (guild->Level >= ObjectiveRules::MAX_LEVEL) return;

    guild->Level += 1;
    guild->CurrentObjectiveIndex = 0;
    guild->ObjectiveProgress = 0;
    guild->ObjectiveInfos = GenerateObjectiveInfos(guild->Level);
    // The gift is owed until the scene pays it; the level, the slot and the debt are written
    // together, so a game closed in between neither loses the level nor pays twice.
    guild->LevelUpGiftDue = true;
    SaveUtility::AddUnitCapacity(1);
    SaveUtility::SaveGuildData(*guild);
    SaveUtility::SetValueToAchievementData(Achievement::GuildLevel, guild->Level);

    // Started only after the record is saved, so the scene finds the new level and the owed gift
    // in it. The refresh that follows shows the new level's first objective.
    ObjectiveCutscene::StartGuildLevelUpCutscene();
    if (current != nullptr) current->StartUpdateObjectiveUI();
}

// ---- Bonuses -----------------------------------------------------------------------------

int Objective::GetTotalSlotUpgrades() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0;
    // A level past the last (a damaged save) counts as the last.
    return std::clamp(guild->Level, 0, MAX_GUILD_LEVEL) - 1;
}

int Objective::GetUnitLevelBonus() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0;
    return std::clamp(guild->Level, 0, MAX_GUILD_LEVEL) / Rules().UNIT_LEVEL_BONUS_GUILD_LEVELS;
}

float Objective::GetQuestGoldBonusMultiplier() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0.0f;
    return static_cast<float>(std::clamp(guild->Level, 0, MAX_GUILD_LEVEL) / Rules().QUEST_GOLD_BONUS_GUILD_LEVELS) *
           Rules().QUEST_GOLD_BONUS_PER_STEP;
}

int Objective::GetDailyGoldBonus() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0;
    // The level is passed on as stored, without the clamp used above. A save without a list of
    // bought perks counts as one with none.
    return ObjectiveRules::DailyGoldBonus(guild->Level, LoadUtility::GetNGPBoughtItems().value_or(std::vector<NGPStoreItem>{}));
}
