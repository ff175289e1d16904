#pragma once
// One hire decision as the hiring decision stores it, made straight through the state layer:
// shared by the state benchmark and its profiling driver.
#include <vector>

#include "MidGameState.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"

namespace statehire {

// Puts state back in memory, without touching the disk, and reads the lists once, as a running
// game's screens have before any decision.
inline void Restore(const GameData& state) {
    DataPersistenceManager::current->gameData = state;
    LoadUtility::current->LoadData(DataPersistenceManager::current->gameData);
    LoadUtility::GetUnitsData();
    LoadUtility::GetAchievementsData();
    LoadUtility::GetQuestsInProgress();
    LoadUtility::GetPaperDecisionsData();
    LoadUtility::GetNGPBoughtItems();
    LoadUtility::GetDayEndData();
    LoadUtility::GetGuildData();
}

// The applicant hired by every decision.
inline UnitData Applicant() {
    UnitData unit = midgame::Adventurer(200);
    unit.Id = "HIRED001";
    unit.Traits = {Trait::Strong, Trait::Fast, Trait::Veteran};
    return unit;
}

// One hire, as the hiring decision stores it: pay, book the fee, add the adventurer, count
// four achievements, advance two objectives, save the rest of the deck.
inline void HireDecision(const UnitData& unit, const std::vector<PaperDecision>& remainingDeck) {
    SaveUtility::AddGoldToSave(-unit.HireCost);
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.HiringGold -= unit.HireCost;
    SaveUtility::SaveDayEndData(dayEnd);
    SaveUtility::AddUnitToSave(unit);
    SaveUtility::AddValueToAchievementData(Achievement::UnitsHiredTotal, 1);
    SaveUtility::AddValueToAchievementData(Achievement::ArchersHired, 1);
    SaveUtility::AddValueToAchievementData(Achievement::HireAllClasses, 1);
    SaveUtility::AddValueToAchievementData(Achievement::HireUnitWith3PositiveTraits, 1);
    GuildData guild = LoadUtility::GetGuildData().value_or(GuildData{});
    guild.ObjectiveProgress += 1;
    SaveUtility::SaveGuildData(guild);
    guild.ObjectiveProgress += 1;
    SaveUtility::SaveGuildData(guild);
    SaveUtility::SavePaperDecisions(remainingDeck);
}

} // namespace statehire
