/*
 * Answers questions about a viewing from its index and by linear search, handing out copies of
 * what it finds.
 */
#include "records/QuestCompleteTracker.h"

#include <algorithm>

bool QuestCompleteTracker::IsAllCompletedQuestViewed() const {
    // The index may equal the size: with 2 quests, 2 means done, and an empty list counts as
    // viewed at 0.
    return QuestViewedIndex >= static_cast<int>(CompletedQuest.size());
}

std::optional<LevelledUnitTracker> QuestCompleteTracker::GetLevelledUnitTrackerForUnit(const std::string& unitId) const {
    auto found = std::find_if(LevelledUnitTrackers.begin(), LevelledUnitTrackers.end(),
                              [&unitId](const LevelledUnitTracker& tracker) { return tracker.Id == unitId; });
    if (found == LevelledUnitTrackers.end()) return std::nullopt;
    return *found;
}

std::optional<std::vector<std::vector<int>>> QuestCompleteTracker::GetLevelledStatsForUnit(const std::string& unitId) const {
    auto tracker = GetLevelledUnitTrackerForUnit(unitId);
    if (!tracker) return std::nullopt;
    // Moves out of the local copy, leaving the stored entry intact.
    return std::move(tracker->LevelledValues);
}
