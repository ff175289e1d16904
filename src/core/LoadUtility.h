#pragma once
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

// Every read of the game state. The getters read the state in memory; each record or list
// they return is the caller's own copy and counts only when handed back to a SaveUtility
// operation. "None" means the field holds no record.
class LoadUtility : public PersistentManager<LoadUtility>, public IDataPersistence {
public:
    LoadUtility() = default;

    // The reader reads the record it is handed where it lies (the save-file manager's own
    // state), so no commit copies the state for it.
    void LoadData(const GameData& data) override { gameData = &data; }
    void SaveData(GameData&) override {}

    // The state every change starts from: a copy of the state in memory, which is the
    // reference copy (every earlier change is already in it).
    static GameData GetGameData();

    // The roster, the caller's own copy to change and hand back.
    static std::vector<UnitData> GetUnitsData();
    // The roster without a copy, to look at. The view stays as it is while it is held, even
    // when the roster changes meanwhile (see RecordList), so a caller may walk it and change
    // adventurers on the way.
    using UnitsView = RecordList<UnitData>::View;
    static UnitsView GetUnitsView();
    // A copy of the first adventurer with this Id, or none; the roster itself is not copied.
    static std::optional<UnitData> GetUnit(const std::string& id);
    // The number of adventurers in the roster (no copy of the roster is made).
    static int GetUnitCount();
    static std::vector<QuestData> GetQuestsInProgress();
    // The quests under way without a copy, kept as they are while held (see GetUnitsView).
    static RecordList<QuestData>::View GetQuestsInProgressView();
    static std::vector<ResumeData> GetResumesData();
    static std::vector<RequestData> GetRequestsData();
    static std::vector<QuestData> GetQuestsData();
    static std::vector<AchievementData> GetAchievementsData();
    static std::optional<QuestCompleteTracker> GetQuestCompleteTracker();
    static std::optional<std::vector<PaperDecision>> GetPaperDecisionsData();
    // Whether the stored deck is exactly these cards (no copy of the deck is made).
    static bool IsStoredPaperDecisions(const std::vector<PaperDecision>& decisions);
    static std::optional<DayEndData> GetDayEndData();
    static std::optional<TreasureChestData> GetTreasureData();
    static std::optional<std::vector<NGPStoreItem>> GetNGPBoughtItems();
    static std::optional<GuildData> GetGuildData();

    static int GetDay();
    static int GetGold();
    static int GetUnitCapacity();
    static int GetUnitSlotsBought();

    static bool GetNewGamePlusStore();
    static bool GetGameOverChanceUsed();
    static bool GetDailyBonusRewarded();
    static bool GetBonusSlotAvailable();
    static bool GetTutorialComplete();
    static bool GetTutorialGameOverComplete();

    // The record most recently handed over by the save-file manager; it outlives every read
    // (a fresh reader reads a new game).
    const GameData* gameData = &NoStateYet();

private:
    friend class SaveUtility;
    static LoadUtility& Self();
    static const GameData& NoStateYet();
    static const GameData& State();
};
