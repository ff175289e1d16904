#pragma once
#include "platform/Manager.h"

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
};
