/*
 * Looks an achievement up in the list that LoadUtility returns, fetching that list again on each
 * call; an achievement without a record gives no data and counts as progress 0.
 */
#include <algorithm>

#include "core/LoadUtility.h"
#include "units/UtilGeneral.h"

std::optional<AchievementData> UtilGeneral::GetAchievementData(Achievement achievement) {
    const auto list = LoadUtility::GetAchievementsData();
    const auto found = std::ranges::find(list, achievement, &AchievementData::Achievement);
    if (found == list.end()) return std::nullopt;
    return *found;
}

int UtilGeneral::GetAchievementProgress(Achievement achievement) {
    const auto data = GetAchievementData(achievement);
    return data ? data->Progress : 0;
}

int UtilGeneral::GetAchivementPoints() { return GetAchievementPoints(LoadUtility::GetAchievementsData()); }
