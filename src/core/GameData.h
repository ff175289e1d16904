#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RecordList.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"
#include "records/PaperDecision.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/RequestData.h"
#include "records/ResumeData.h"
#include "records/RuleSettings.h"
#include "records/TreasureChestData.h"
#include "records/UnitData.h"

// The whole saved state of one player, as records. The fields are in the order of the save
// file's keys; the JSON text of the records is made only where the file is written (see
// SaveFileText, on the writer thread) and read only where it is loaded (see GameDataText).
// Copies are cheap: the lists share their records (see RecordList).
struct GameData {
    std::string achievements;                // reserved; never written by the game
    bool tutorialComplete = false;
    bool tutorialGameOverComplete = false;
    int day = 1;
    int gold = Rules().STARTING_GOLD;
    RecordList<UnitData> units;              // in hiring order
    RecordList<ResumeData> resumesData;      // reserved
    RecordList<RequestData> requestsData;    // reserved
    RecordList<QuestData> questsData;        // reserved
    RecordList<QuestData> questsInProgress;
    std::optional<QuestCompleteTracker> questCompleteTracker;
    std::optional<RecordList<PaperDecision>> paperDecisionData;  // the day's deck, or none pending
    // With no deck: whether one was put away (the file says null), or none was dealt yet in
    // this run (the file holds no text). The two mean the same to the game.
    bool paperDecisionDataPutAway = false;
    std::optional<DayEndData> dayEndData;
    int unitCapacity = Rules().STARTING_UNIT_CAPACITY;
    RecordList<AchievementData> achievementData;  // one per achievement
    bool newGamePlusStore = false;
    std::optional<std::vector<NGPStoreItem>> ngpBoughtItems;
    std::optional<GuildData> guildData;
    std::optional<TreasureChestData> treasureChestData;
    bool gameOverChanceUsed = false;
    bool dailyBonusRewarded = false;
    bool bonusSlotAvailable = true;          // reserved; stored, never read
    int unitSlotsBought = 0;

    // A brand-new game: the same as NewGame.
    GameData();

    // A brand-new game: fresh achievements, both tutorial flags cleared, a fresh run, day 1.
    void NewGame();
    // A new run: everything but the achievements and the tutorial flags starts again. The day
    // is 0 so that the run reset's day transition raises it to 1.
    void ResetGame();
    void InitAchievementsData();
    void InitDayEndData();
    void InitTreasureChestData();

    bool operator==(const GameData&) const = default;
};

// The save file's text: one pretty-printed JSON object with the 23 keys in field order and
// nothing else. Raises std::runtime_error for a text that is not UTF-8.
std::string GameDataToJson(const GameData& data);

// The state a save file's text holds (see GameDataTextFromJson and GameDataFromText): raises
// for a text that is not such a file or a record text that does not hold its record. Values
// out of range are not checked here (see ValidateGameData).
GameData GameDataFromJson(std::string_view text);
