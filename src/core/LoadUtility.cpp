/*
 * Answers reads of the game state through a single pointer, which LoadData sets to the record it
 * is handed. Each getter goes through State, which asks Self for the live reader and follows its
 * pointer, so a getter called while no reader exists raises a GameError. Until the first LoadData
 * the pointer leads to a default GameData, so early reads give default values.
 */
#include "core/LoadUtility.h"

#include <algorithm>

#include "platform/GameError.h"

LoadUtility& LoadUtility::Self() {
    if (current == nullptr) throw GameError("The state reader does not exist");
    return *current;
}

// Refers to the record itself, not a copy. A later LoadData may point the reader at another
// record, so call this again rather than holding the reference across a load.
const GameData& LoadUtility::State() { return *Self().gameData; }

// Built on first use and kept until the program ends, so a reader can point at it from its
// construction onwards.
const GameData& LoadUtility::NoStateYet() {
    static const GameData none;
    return none;
}

// Copies the whole state with all its lists; for a single value or list the narrower getters are
// cheaper.
GameData LoadUtility::GetGameData() { return State(); }

std::vector<UnitData> LoadUtility::GetUnitsData() { return State().units.ToVector(); }

LoadUtility::UnitsView LoadUtility::GetUnitsView() { return UnitsView(State().units); }

// Searches from the front of the roster, so the cost grows with its length, and of two adventurers
// sharing an Id the earlier is returned.
std::optional<UnitData> LoadUtility::GetUnit(const std::string& id) {
    const auto& units = State().units;
    const auto found = std::ranges::find(units, id, &UnitData::Id);
    if (found == units.end()) return std::nullopt;
    return *found;
}

int LoadUtility::GetUnitCount() { return static_cast<int>(State().units.size()); }

std::vector<QuestData> LoadUtility::GetQuestsInProgress() { return State().questsInProgress.ToVector(); }

RecordList<QuestData>::View LoadUtility::GetQuestsInProgressView() {
    return RecordList<QuestData>::View(State().questsInProgress);
}

std::vector<ResumeData> LoadUtility::GetResumesData() { return State().resumesData.ToVector(); }
std::vector<RequestData> LoadUtility::GetRequestsData() { return State().requestsData.ToVector(); }
std::vector<QuestData> LoadUtility::GetQuestsData() { return State().questsData.ToVector(); }

std::vector<AchievementData> LoadUtility::GetAchievementsData() { return State().achievementData.ToVector(); }

std::optional<QuestCompleteTracker> LoadUtility::GetQuestCompleteTracker() { return State().questCompleteTracker; }

std::optional<std::vector<PaperDecision>> LoadUtility::GetPaperDecisionsData() {
    const auto& deck = State().paperDecisionData;
    // No stored deck and a stored deck without cards stay distinct: the first gives none, the
    // second an empty list.
    if (!deck) return std::nullopt;
    return deck->ToVector();
}

bool LoadUtility::IsStoredPaperDecisions(const std::vector<PaperDecision>& decisions) {
    const auto& deck = State().paperDecisionData;
    // With no deck stored the answer is false, even when the list passed in is empty.
    return deck && *deck == decisions;
}

std::optional<DayEndData> LoadUtility::GetDayEndData() { return State().dayEndData; }
std::optional<TreasureChestData> LoadUtility::GetTreasureData() { return State().treasureChestData; }
std::optional<std::vector<NGPStoreItem>> LoadUtility::GetNGPBoughtItems() { return State().ngpBoughtItems; }
std::optional<GuildData> LoadUtility::GetGuildData() { return State().guildData; }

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

