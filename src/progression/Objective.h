#pragma once
#include <functional>

#include "platform/Manager.h"
#include "progression/GuildData.h"

// The guild's objectives and the standing bonuses its level grants. For now only the bonus
// queries live here; the objective panel, progress and level-up join them later.
//
// Every query reads the guild data afresh; a run that has no guild data yet grants no bonus.
class Objective : public Manager<Objective> {
public:
    Objective() = default;

    // Roster slots gained by levelling: Level - 1.
    static int GetTotalSlotUpgrades();
    // Levels added to every applicant: one for every third guild level (Level / 3).
    static int GetUnitLevelBonus();
    // Added to the quest gold multiplier: 0.05 for every third guild level.
    static float GetQuestGoldBonusMultiplier();
    // Gold paid each morning: 10 x (L x (L + 1) / 2) from level 2 on, plus the daily gold perks
    // bought for this run.
    static int GetDailyGoldBonus();

    // Counts an event towards the objective in progress: adds `value` only while the objective
    // panel is shown, the level is at most 99, an objective is in progress and its type is
    // `type`; then saves the guild data and tells the panel. Progress of other types is
    // dropped, not banked, and an objective is never completed here.
    static void UpdateProgress(ObjectiveType type, int value);

    // Whether the objective panel is on screen (the panel keeps this up to date).
    bool panelShown = false;
    // Called after progress was counted, so the panel can show it.
    std::function<void()> onProgressChanged;
};
