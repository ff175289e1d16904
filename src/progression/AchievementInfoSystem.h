#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/Achievement.h"

// One achievement as the achievements screen and the banner describe it.
struct AchievementInfo {
    ::Achievement Achievement = ::Achievement::DayHighest;
    std::string Name;
    std::string Description;
    std::vector<int> CheckPoints;
};

// The fixed catalogue of the 29 achievements.
class AchievementInfoSystem {
public:
    // A new catalogue entry; none for a value outside the enumeration.
    static std::optional<AchievementInfo> GetAchievementInfo(Achievement achievement);
};
