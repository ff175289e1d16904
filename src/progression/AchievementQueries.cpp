/*
 * Looks up stored achievements by asking LoadUtility for the list on each call, keeping no copy in
 * between; a missing entry becomes an empty optional, which the progress query turns into 0.
 */
#include "progression/AchievementQueries.h"

#include <algorithm>

#include "core/LoadUtility.h"

std::optional<AchievementData> AchievementQueries::GetAchievementData(Achievement achievement) {
    const auto list = LoadUtility::GetAchievementsData();
    const auto found = std::ranges::find(list, achievement, &AchievementData::Achievement);
    if (found == list.end()) return std::nullopt;
    return *found;
}

int AchievementQueries::GetAchievementProgress(Achievement achievement) {
    const auto data = GetAchievementData(achievement);
    return data ? data->Progress : 0;
}

int AchievementQueries::GetAchivementPoints() { return GetAchievementPoints(LoadUtility::GetAchievementsData()); }
