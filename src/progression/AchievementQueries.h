#pragma once
#include <optional>

#include "records/Achievement.h"

// What the stored achievements say. (Also known as UtilGeneral.X, through day/UtilGeneral.h.)
class AchievementQueries {
public:
    // The stored entry of the achievement (the first one); none when the list has none.
    static std::optional<AchievementData> GetAchievementData(Achievement achievement);
    // Its progress; 0 without an entry.
    static int GetAchievementProgress(Achievement achievement);
    // The achievement points: every checkpoint reached, over all achievements.
    static int GetAchivementPoints();
};
