#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/QuestData.h"
#include "records/RecordJson.h"

// The level-ups one adventurer earned from a finished quest, worked out before they are shown.
struct LevelledUnitTracker {
    // One entry per level gained, oldest first: [gain of the first affinity, gain of the second].
    std::vector<std::vector<int>> LevelledValues;
    int Level = 0;
    int Exp = 0;
    // The two affinity values after all gains: [first affinity, second affinity].
    std::vector<int> PostValues;
    std::string Id;

    bool operator==(const LevelledUnitTracker&) const = default;
};

// A viewing of finished quests that is pending or under way; saved so that a game closed in the
// middle resumes at the next quest without drawing or applying anything twice.
struct QuestCompleteTracker {
    std::vector<QuestData> CompletedQuest;
    int QuestViewedIndex = 0;
    std::vector<LevelledUnitTracker> LevelledUnitTrackers;

    bool operator==(const QuestCompleteTracker&) const = default;

    bool IsAllCompletedQuestViewed() const;
    // The first entry for that adventurer, or none.
    std::optional<LevelledUnitTracker> GetLevelledUnitTrackerForUnit(const std::string& unitId) const;
    // That entry's LevelledValues, or none.
    std::optional<std::vector<std::vector<int>>> GetLevelledStatsForUnit(const std::string& unitId) const;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const LevelledUnitTracker& tracker) {
    json = J::object();
    json["LevelledValues"] = tracker.LevelledValues;
    json["Level"] = tracker.Level;
    json["Exp"] = tracker.Exp;
    json["PostValues"] = tracker.PostValues;
    json["Id"] = tracker.Id;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, LevelledUnitTracker& tracker) {
    using RecordJson::Read;
    LevelledUnitTracker read;
    read.LevelledValues = Read<std::vector<std::vector<int>>>(json, "LevelledValues");
    read.Level = Read<int>(json, "Level");
    read.Exp = Read<int>(json, "Exp");
    read.PostValues = Read<std::vector<int>>(json, "PostValues");
    read.Id = Read<std::string>(json, "Id");
    tracker = std::move(read);
}

template <RecordJson::JsonValue J>
void to_json(J& json, const QuestCompleteTracker& tracker) {
    json = J::object();
    json["CompletedQuest"] = tracker.CompletedQuest;
    json["QuestViewedIndex"] = tracker.QuestViewedIndex;
    json["LevelledUnitTrackers"] = tracker.LevelledUnitTrackers;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, QuestCompleteTracker& tracker) {
    using RecordJson::Read;
    QuestCompleteTracker read;
    read.CompletedQuest = Read<std::vector<QuestData>>(json, "CompletedQuest");
    read.QuestViewedIndex = Read<int>(json, "QuestViewedIndex");
    read.LevelledUnitTrackers = Read<std::vector<LevelledUnitTracker>>(json, "LevelledUnitTrackers");
    tracker = std::move(read);
}
