/*
 * Gives the saved state its starting values. NewGame builds on ResetGame, which begins a run, and
 * adds what outlives a run: the achievement list and the tutorial flags.
 */
#include "core/GameData.h"
#include "records/RuleSettings.h"

GameData::GameData() { NewGame(); }

void GameData::NewGame() {
    InitAchievementsData();
    tutorialComplete = false;
    tutorialGameOverComplete = false;
    ResetGame();
    // Stays after ResetGame, which puts the day at 0 and would overwrite a 1 set earlier.
    day = 1;
}

void GameData::ResetGame() {
    day = 0;
    gold = Rules().STARTING_GOLD;
    units = {};
    resumesData = {};
    requestsData = {};
    questsData = {};
    questsInProgress = {};
    questCompleteTracker.reset();
    paperDecisionData.reset();
    paperDecisionDataPutAway = false;
    ngpBoughtItems.reset();
    guildData.reset();
    newGamePlusStore = false;
    unitCapacity = Rules().STARTING_UNIT_CAPACITY;
    gameOverChanceUsed = false;
    dailyBonusRewarded = false;
    bonusSlotAvailable = true;
    unitSlotsBought = 0;
    // These two end up holding a default record, while the optionals reset above are left empty.
    InitTreasureChestData();
    InitDayEndData();
}

void GameData::InitAchievementsData() { achievementData = NewAchievementList(); }

void GameData::InitDayEndData() { dayEndData = DayEndData{}; }

void GameData::InitTreasureChestData() { treasureChestData = TreasureChestData{}; }
