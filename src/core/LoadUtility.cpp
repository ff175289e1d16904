#include "core/LoadUtility.h"

#include "core/JsonLimits.h"
#include "core/StoredText.h"
#include "platform/GameError.h"

const GameData& LoadUtility::State() {
    if (current == nullptr) throw GameError("The state reader does not exist");
    return current->gameData;
}

GameData LoadUtility::GetGameData() { return State(); }

std::vector<UnitData> LoadUtility::GetUnitsData() { return ReadStoredList<UnitData>(State().units); }
std::vector<QuestData> LoadUtility::GetQuestsInProgress() { return ReadStoredList<QuestData>(State().questsInProgress); }
std::vector<ResumeData> LoadUtility::GetResumesData() { return ReadStoredList<ResumeData>(State().resumesData); }
std::vector<RequestData> LoadUtility::GetRequestsData() { return ReadStoredList<RequestData>(State().requestsData); }
std::vector<QuestData> LoadUtility::GetQuestsData() { return ReadStoredList<QuestData>(State().questsData); }

std::vector<AchievementData> LoadUtility::GetAchievementsData() {
    return ReadStoredList<AchievementData>(State().achievementData);
}

std::optional<QuestCompleteTracker> LoadUtility::GetQuestCompleteTracker() {
    return ReadStoredRecord<QuestCompleteTracker>(State().questCompleteTracker);
}

std::optional<std::vector<PaperDecision>> LoadUtility::GetPaperDecisionsData() {
    return ReadStoredPaperDecisions(State().paperDecisionData);
}

std::optional<DayEndData> LoadUtility::GetDayEndData() { return ReadStoredRecord<DayEndData>(State().dayEndData); }

std::optional<TreasureChestData> LoadUtility::GetTreasureData() {
    return ReadStoredRecord<TreasureChestData>(State().treasureChestData);
}

std::optional<std::vector<NGPStoreItem>> LoadUtility::GetNGPBoughtItems() {
    return ReadStoredRecord<std::vector<NGPStoreItem>>(State().ngpBoughtItems);
}

std::optional<GuildData> LoadUtility::GetGuildData() { return ReadStoredRecord<GuildData>(State().guildData); }

int LoadUtility::GetDay() { return State().day; }
int LoadUtility::GetGold() { return State().gold; }
int LoadUtility::GetUnitCapacity() { return State().unitCapacity; }
int LoadUtility::GetUnitSlotsBought() { return State().unitSlotsBought; }

bool LoadUtility::GetNewGamePlusStore() { return State().newGamePlusStore; }
bool LoadUtility::GetGameOverChanceUsed() { return State().gameOverChanceUsed; }
bool LoadUtility::GetDailyBonusRewarded() { return State().dailyBonusRewarded; }
bool LoadUtility::GetBonusSlotAvailable() { return State().bonusSlotAvailable; }
bool LoadUtility::GetTutorialComplete() { return State().tutorialComplete; }
bool LoadUtility::GetTutorialGameOverComplete() { return State().tutorialGameOverComplete; }

std::optional<std::vector<PaperDecision>> ReadStoredPaperDecisions(const std::string& text) {
    if (text.empty() || text == "null") return std::nullopt;
    CheckJsonDepth(text);
    return PaperDecisionsFromText(text);
}
