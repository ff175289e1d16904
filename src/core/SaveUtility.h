#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "core/GameData.h"
#include "core/IDataPersistence.h"
#include "platform/Manager.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"
#include "records/PaperDecision.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/RequestData.h"
#include "records/ResumeData.h"
#include "records/TreasureChestData.h"
#include "records/UnitData.h"

// Every change of the game state. Each operation is a transaction: it changes the current
// state (the one LoadUtility reads) and commits it, which writes the save file (at once, or
// with the rest of the frame inside a SaveBatch). An operation that raises a GameError changes
// and writes nothing. Operations built from others run several transactions one after another.
class SaveUtility : public Manager<SaveUtility>, public IDataPersistence {
public:
    SaveUtility() = default;

    void LoadData(const GameData&) override {}
    // Applies what waits: a handed-over record, then a run reset, then a full reset.
    void SaveData(GameData& data) override;

    // The commit: data becomes the state and is saved.
    static void SaveGameData(GameData data);

    static void AddUnitToSave(const UnitData& unit);
    // Removes the first adventurer with unit's Id; none found leaves the roster unchanged.
    static void RemoveUnitFromSave(const UnitData& unit);
    // Replaces the first adventurer with unit's Id by unit; none found leaves it unchanged.
    static void UpdateUnitFromSave(const UnitData& unit);
    static void LeveUnitFromSave(UnitData unit, int level);

    // Changes one adventurer's motivation (unit is the caller's copy), counts the gain or loss
    // towards the achievements, and applies the fatigue rules.
    static void AddMotivationToUnit(UnitData unit, int value);
    // The adventurer as that change would leave it, saving and counting nothing: motivation
    // kept within 1 ... 5, fatigued when it fell to nothing (a Resilient adventurer never is;
    // the fatigue-recovery perk lets a fatigued one start again at 3), rested at 5.
    static UnitData WithMotivationChange(UnitData unit, int value);
    // Changes the motivation of every adventurer who is not away on a quest. At the day end a
    // Restful adventurer recovers one point more.
    static void AddMotivationToAllUnit(int value, bool motivationFromDayEnd);

    static void SaveGuildData(const GuildData& guild);
    // Counts gold earned and quests won into the run's record (the guild's), where it is kept
    // and the count known; the sums stop at the largest whole number.
    static void AddToRunTally(int goldEarned, int questsWon);
    static void SaveDayEndData(const DayEndData& dayEnd);
    static void SaveTreasureChestData(const TreasureChestData& treasure);
    static void SaveQuestCompleteTracker(const QuestCompleteTracker& tracker);
    // No viewing of finished quests is pending any more.
    static void ClearQuestCompleteTracker();
    static void SaveResumesData(const std::vector<ResumeData>& resumes);
    static void SaveRequestsData(const std::vector<RequestData>& requests);
    static void SaveQuestsData(const std::vector<QuestData>& quests);
    static void SaveAchievementsData(const std::vector<AchievementData>& achievements);
    static void SaveQuestsInProgress(const std::vector<QuestData>& quests);
    static void SaveNGPBoughtItems(const std::vector<NGPStoreItem>& items);
    // Stores the deck; none is stored as the word null (no deck pending).
    static void SavePaperDecisions(const std::optional<std::vector<PaperDecision>>& decisions);
    // Marks the front applicant of the stored deck as investigated. Raises "Unable to update
    // request data due to incorrect type in save" when the front entry is not an applicant.
    static void UpdateFrontRequestDataWithInvestigatePurchased();

    static void UpdateAchievementData(const AchievementData& achievement);
    static void AddValueToAchievementData(Achievement achievement, int value);
    static void SetValueToAchievementData(Achievement achievement, int value);

    static void AddQuestToQuestsInProgress(const QuestData& quest);
    static void RemoveQuestFromQuestsInProgress(const QuestData& quest);
    static void IncrementQuestInProgressDay();

    static void IncrementDayAndSave();
    static void SaveDay(int day);
    static void AddUnitCapacity(int value);
    static void IncrementUnitCapcityBy5();
    static void SaveUnitCapacity(int value);
    // Raises "Gold less than 0" for a negative amount: gold is never negative in a stored state.
    static void SetGold(int value);
    // The gold floor: raises "Gold less than 0" when the result would be negative, and writes
    // nothing. A result beyond the largest 32-bit number stops there.
    static void AddGoldToSave(int gold);
    static void ResetDayEndData();

    static void DecrementTreasureChestCooldown();
    static void SetTreasureChestCooldown(int value);
    static void IncrementTreasureChestDayCount();
    static void ResetTreasureChestDayCount();

    static void SaveNewGamePlusStore(bool value);
    static void SetGameOverChanceUsed(bool value);
    static void SetDailyBonusRewarded(bool value);
    static void SetBonusSlotAvailable(bool value);
    static void SetTutorialComplete(bool value);
    static void SetTutorialGameOverComplete(bool value);
    static void IncrementUnitSlotsBought();
    static void SetUnitSlotsBought(int value);

    // A new run (achievements and tutorial flags kept), applied by the save it triggers.
    static void ResetGame();
    // A brand-new game, applied by the save it triggers.
    static void HardResetGame();

    GameData gameData;
    bool updateGameData = false;
    bool resetGame = false;
    bool hardResetGame = false;

    // Told of every achievement checkpoint reached, after the progress has been committed; the
    // achievement banner shows the achievement's name and the checkpoint.
    std::function<void(Achievement, int checkPoint)> achievementCheckPointReached;

private:
    static SaveUtility& Current();
    // Makes change on the current state and commits it. A change works out its new value
    // before it stores it, so a change that raises leaves the state as it was.
    template <class Change>
    static void Transact(Change&& change);
    static void NotifyCheckPoints(Achievement achievement, const std::vector<int>& checkPoints);
    // Where the first adventurer with this Id stands in data's roster, or NOT_ON_ROSTER.
    static constexpr std::size_t NOT_ON_ROSTER = static_cast<std::size_t>(-1);
    static std::size_t RosterIndex(const GameData& data, const std::string& id);
};
