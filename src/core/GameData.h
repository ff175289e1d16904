#pragma once
#include <string>
#include <string_view>

// The whole saved state of one player. Most collections are kept as the compact JSON text
// of their records, so this record holds only numbers, flags and texts. The fields are in
// the order of the save file's keys. An empty text means "no record".
struct GameData {
    // The gold of a fresh run. Not stored.
    static constexpr int STARTING_GOLD = 1000;
    static constexpr int STARTING_UNIT_CAPACITY = 3;

    std::string achievements;                // reserved; never written by the game
    bool tutorialComplete = false;
    bool tutorialGameOverComplete = false;
    int day = 1;
    int gold = STARTING_GOLD;
    std::string units = "[]";                // list of UnitData, in hiring order
    std::string resumesData = "[]";          // reserved list of ResumeData
    std::string requestsData = "[]";         // reserved list of RequestData
    std::string questsData = "[]";           // reserved list of QuestData
    std::string questsInProgress = "[]";     // list of QuestData
    std::string questCompleteTracker;        // one QuestCompleteTracker, or no record
    std::string paperDecisionData;           // the day's deck (indented, with type names), or no record
    std::string dayEndData;                  // one DayEndData
    int unitCapacity = STARTING_UNIT_CAPACITY;
    std::string achievementData;             // list of AchievementData, one per achievement
    bool newGamePlusStore = false;
    std::string ngpBoughtItems;              // list of NGPStoreItem numbers, or no record
    std::string guildData;                   // one GuildData, or no record
    std::string treasureChestData;           // one TreasureChestData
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
// nothing else.
std::string GameDataToJson(const GameData& data);

// The texts of the last save file made, kept to make the next one: a text that changed is
// escaped again only where it changed (see KeptJsonString).
class SaveTextCache;
// The same text as GameDataToJson, made with the texts kept in cache.
std::string GameDataToJson(const GameData& data, SaveTextCache& cache);

// Reads the save file's text. Any JSON whitespace and a leading byte-order mark are
// accepted; a missing key keeps its new-game value and unknown keys are ignored. A value of
// the wrong JSON type, an int out of range or a text nested too deeply throws
// std::runtime_error. The nested texts are not looked into here (see ValidateGameData).
GameData GameDataFromJson(std::string_view text);
