#include "core/GameDataValidation.h"

#include <exception>
#include <string>

#include "core/LoadUtility.h"
#include "core/StoredText.h"
#include "platform/GameError.h"

namespace {
template <class Read>
void CheckField(const char* key, Read&& read) {
    try {
        read();
    } catch (const std::exception& error) {
        throw GameError(std::string("Save key \"") + key + "\" holds no valid record: " + error.what());
    }
}

void CheckNotNegative(const char* key, int value) {
    if (value < 0) throw GameError(std::string("Save key \"") + key + "\" is negative: " + std::to_string(value));
}
} // namespace

void ValidateGameData(const GameData& data) {
    CheckNotNegative("gold", data.gold);
    CheckNotNegative("day", data.day);
    CheckNotNegative("unitCapacity", data.unitCapacity);
    CheckNotNegative("unitSlotsBought", data.unitSlotsBought);

    CheckField("units", [&] {
        for (const auto& unit : ReadStoredList<UnitData>(data.units)) {
            if (unit.Motivation < 0 || unit.Motivation > 5) {
                throw GameError("Adventurer " + unit.Id + " has motivation " + std::to_string(unit.Motivation));
            }
        }
    });
    CheckField("resumesData", [&] { ReadStoredList<ResumeData>(data.resumesData); });
    CheckField("requestsData", [&] { ReadStoredList<RequestData>(data.requestsData); });
    CheckField("questsData", [&] { ReadStoredList<QuestData>(data.questsData); });
    CheckField("questsInProgress", [&] { ReadStoredList<QuestData>(data.questsInProgress); });
    CheckField("questCompleteTracker", [&] { ReadStoredRecord<QuestCompleteTracker>(data.questCompleteTracker); });
    CheckField("paperDecisionData", [&] { ReadStoredPaperDecisions(data.paperDecisionData); });
    CheckField("dayEndData", [&] { ReadStoredRecord<DayEndData>(data.dayEndData); });
    CheckField("achievementData", [&] { ReadStoredList<AchievementData>(data.achievementData); });
    CheckField("ngpBoughtItems", [&] { ReadStoredRecord<std::vector<NGPStoreItem>>(data.ngpBoughtItems); });
    CheckField("guildData", [&] { ReadStoredRecord<GuildData>(data.guildData); });
    CheckField("treasureChestData", [&] { ReadStoredRecord<TreasureChestData>(data.treasureChestData); });
}
