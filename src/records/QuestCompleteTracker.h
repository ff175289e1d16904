#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "records/QuestData.h"
#include "records/RecordFields.h"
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

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"LevelledValues", &LevelledUnitTracker::LevelledValues},
        RecordFields::Field{"Level", &LevelledUnitTracker::Level},
        RecordFields::Field{"Exp", &LevelledUnitTracker::Exp},
        RecordFields::Field{"PostValues", &LevelledUnitTracker::PostValues},
        RecordFields::Field{"Id", &LevelledUnitTracker::Id},
    };

    bool operator==(const LevelledUnitTracker&) const = default;
};

// A viewing of finished quests that is pending or under way; saved so that a game closed in the
// middle resumes at the next quest without drawing or applying anything twice.
struct QuestCompleteTracker {
    std::vector<QuestData> CompletedQuest;
    int QuestViewedIndex = 0;
    std::vector<LevelledUnitTracker> LevelledUnitTrackers;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"CompletedQuest", &QuestCompleteTracker::CompletedQuest},
        RecordFields::Field{"QuestViewedIndex", &QuestCompleteTracker::QuestViewedIndex},
        RecordFields::Field{"LevelledUnitTrackers", &QuestCompleteTracker::LevelledUnitTrackers},
    };

    bool operator==(const QuestCompleteTracker&) const = default;

    bool IsAllCompletedQuestViewed() const;
    // The first entry for that adventurer, or none.
    std::optional<LevelledUnitTracker> GetLevelledUnitTrackerForUnit(const std::string& unitId) const;
    // That entry's LevelledValues, or none.
    std::optional<std::vector<std::vector<int>>> GetLevelledStatsForUnit(const std::string& unitId) const;
};
