#include "progression/Objective.h"

#include <algorithm>
#include <limits>

#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"

int Objective::GetTotalSlotUpgrades() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0;
    // A level past the last (a damaged save) counts as the last.
    return std::clamp(guild->Level, 0, MAX_GUILD_LEVEL) - 1;
}

int Objective::GetUnitLevelBonus() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0;
    return std::clamp(guild->Level, 0, MAX_GUILD_LEVEL) / 3;
}

float Objective::GetQuestGoldBonusMultiplier() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0.0f;
    return static_cast<float>(std::clamp(guild->Level, 0, MAX_GUILD_LEVEL) / 3) * 0.05f;
}

int Objective::GetDailyGoldBonus() {
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return 0;
    const int level = std::clamp(guild->Level, 0, MAX_GUILD_LEVEL);
    int bonus = level >= 2 ? 10 * (level * (level + 1) / 2) : 0;
    if (auto perks = LoadUtility::GetNGPBoughtItems()) {
        for (NGPStoreItem perk : *perks) {
            switch (perk) {
                case NGPStoreItem::DailyGold10: bonus += 10; break;
                case NGPStoreItem::DailyGold25: bonus += 25; break;
                case NGPStoreItem::DailyGold50: bonus += 50; break;
                case NGPStoreItem::DailyGold100: bonus += 100; break;
                default: break;
            }
        }
    }
    return bonus;
}

void Objective::UpdateProgress(ObjectiveType type, int value) {
    if (current == nullptr || !current->panelShown) return;
    auto guild = LoadUtility::GetGuildData();
    if (!guild) return;
    if (guild->CurrentObjectiveIndex < 0 ||
        guild->CurrentObjectiveIndex >= static_cast<int>(guild->ObjectiveInfos.size()) || guild->Level > 99) {
        return;
    }
    if (guild->ObjectiveInfos[static_cast<size_t>(guild->CurrentObjectiveIndex)].Type != type) return;
    // Progress stops at the largest number rather than wrapping round.
    const long long progress = static_cast<long long>(guild->ObjectiveProgress) + value;
    guild->ObjectiveProgress = static_cast<int>(std::min<long long>(progress, std::numeric_limits<int>::max()));
    SaveUtility::SaveGuildData(*guild);
    if (current->onProgressChanged) current->onProgressChanged();
}
