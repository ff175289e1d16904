#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameData.h"
#include "core/JsonLimits.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "records/RuleSettings.h"

// The save file's 23 values as the file holds them: the numbers, the flags, and the JSON text
// of every record or list of records (compact; the deck indented, with its type names). An
// empty text means "no record". A save is read into this form, repaired and checked in it,
// and only then trusted as the game's state (GameData); nothing else holds it.
struct GameDataText {
    // The texts of a brand-new game.
    GameDataText();

    std::string achievements;
    bool tutorialComplete = false;
    bool tutorialGameOverComplete = false;
    int day = 1;
    int gold = Rules().STARTING_GOLD;
    std::string units;
    std::string resumesData;
    std::string requestsData;
    std::string questsData;
    std::string questsInProgress;
    std::string questCompleteTracker;
    std::string paperDecisionData;
    std::string dayEndData;
    int unitCapacity = Rules().STARTING_UNIT_CAPACITY;
    std::string achievementData;
    bool newGamePlusStore = false;
    std::string ngpBoughtItems;
    std::string guildData;
    std::string treasureChestData;
    bool gameOverChanceUsed = false;
    bool dailyBonusRewarded = false;
    bool bonusSlotAvailable = true;
    int unitSlotsBought = 0;

    bool operator==(const GameDataText&) const = default;

private:
    struct Blank {};
    explicit GameDataText(Blank) {}
    friend GameDataText TextsOf(const GameData& data);
};

// Reads the save file's text. Any JSON whitespace and a leading byte-order mark are
// accepted; a missing key keeps its new-game value and unknown keys are ignored. A value of
// the wrong JSON type, an int out of range or a text nested too deeply throws
// std::runtime_error. The nested texts are not looked into here.
GameDataText GameDataTextFromJson(std::string_view text);

// The save file's text of these values: one pretty-printed JSON object with the 23 keys in
// field order and nothing else. Raises std::runtime_error for a text that is not UTF-8.
std::string GameDataToJson(const GameDataText& text);

// The texts of a state, as its save file holds them.
GameDataText TextsOf(const GameData& data);

// The state the texts hold. A text that does not hold its record raises a GameError that
// names its key; the values themselves are not checked here (see ValidateGameData).
GameData GameDataFromText(const GameDataText& text);

// Reading the record texts of a save file. An empty text and the word null both mean "no
// record". Every text is checked for runaway nesting before it is parsed, so a damaged save
// cannot drive the parser arbitrarily deep. A text that does not hold the record raises a
// GameError.
template <class T>
std::optional<T> ReadStoredRecord(const std::string& text) {
    if (text.empty()) return std::nullopt;
    CheckJsonDepth(text);
    return FromJsonText<std::optional<T>>(text);
}

// A list with no record reads as the empty list.
template <class T>
std::vector<T> ReadStoredList(const std::string& text) {
    auto list = ReadStoredRecord<std::vector<T>>(text);
    return list ? std::move(*list) : std::vector<T>{};
}

// The deck held in a paperDecisionData text, or none.
std::optional<std::vector<PaperDecision>> ReadStoredPaperDecisions(const std::string& text);
