/*
 * Answers questions about the roster and the quests under way by asking LoadUtility afresh on each
 * call, so no result is kept here between calls. GetIdsOfUnitsInQuest is the base of the quest
 * checks: IsUnitInQuest and the two list queries look a unit's Id up in what it returns.
 */
#include "core/RosterQueries.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/LoadUtility.h"
#include "platform/GameError.h"
#include "records/RuleSettings.h"

UnitData RosterQueries::GetUnitDataFromId(const std::string& id) {
    auto unit = LoadUtility::GetUnit(id);
    if (!unit) throw GameError("No unit with id: " + id);
    return std::move(*unit);
}

int RosterQueries::GetUnitStat(const UnitData& unit, AffinityType type) {
    auto found = std::ranges::find(unit.Affinities, type, &Affinity::Type);
    return found == unit.Affinities.end() ? 0 : found->Value;
}

int RosterQueries::GetMaxExp(const UnitData& unit) { return GetMaxExpAtLevel(unit.Level); }

int RosterQueries::GetMaxExpAtLevel(int level) {
    const std::int64_t l = level;
    // Worked in 64 bits because l * (l + 1) alone passes the int range from level 46341; the cap
    // then makes the narrowing cast fit. One of two neighbouring numbers is even, so the halving
    // is exact: level 3 gives 6 times the per-level setting, plus the base.
    const std::int64_t needed = l * (l + 1) / 2 * Rules().UNIT_EXP_PER_LEVEL_SUM + Rules().UNIT_EXP_BASE;
    return static_cast<int>(std::min<std::int64_t>(needed, std::numeric_limits<int>::max()));
}

std::vector<std::string> RosterQueries::GetIdsOfUnitsInQuest() {
    std::vector<std::string> ids;
    const auto quests = LoadUtility::GetQuestsInProgressView();
    for (const auto& quest : *quests) {
        for (auto& id : quest.GetUnitIds()) ids.push_back(std::move(id));
    }
    return ids;
}

bool RosterQueries::IsUnitInQuest(const UnitData& unit) {
    const auto ids = GetIdsOfUnitsInQuest();
    return std::ranges::find(ids, unit.Id) != ids.end();
}

bool RosterQueries::IsNearUnitCapacity() {
    const auto count = static_cast<float>(LoadUtility::GetUnitCount());
    // A capacity of 10 is near from 8 units on, and a full roster counts as near too.
    return count >= 0.8f * static_cast<float>(LoadUtility::GetUnitCapacity());
}

int RosterQueries::GetFreeUnitSlotsCount() {
    // Goes negative when the roster exceeds the capacity, where IsAtMaxUnitCapacity raises.
    return LoadUtility::GetUnitCapacity() - LoadUtility::GetUnitCount();
}

bool RosterQueries::IsAtMaxUnitCapacity() {
    const auto count = static_cast<long long>(LoadUtility::GetUnitCount());
    const int capacity = LoadUtility::GetUnitCapacity();
    if (count > capacity) {
        throw GameError(std::to_string(count) + " units exceeds capacity: " + std::to_string(capacity));
    }
    return count == capacity;
}

std::vector<UnitData> RosterQueries::GetAvailableUnits() {
    const auto away = GetIdsOfUnitsInQuest();
    std::vector<UnitData> available;
    const LoadUtility::UnitsView roster = LoadUtility::GetUnitsView();
    for (const auto& unit : *roster) {
        if (!unit.Fatigued && std::ranges::find(away, unit.Id) == away.end()) available.push_back(unit);
    }
    return available;
}

// Also true for an empty roster.
bool RosterQueries::IsAllUnitsUnavailable() { return GetAvailableUnits().empty(); }

std::vector<UnitData> RosterQueries::GetFatiguedUnits(bool requiresAvailable) {
    // Without requiresAvailable the list stays empty, so the search below excludes nobody and one
    // condition serves both cases.
    const auto away = requiresAvailable ? GetIdsOfUnitsInQuest() : std::vector<std::string>{};
    std::vector<UnitData> fatigued;
    const LoadUtility::UnitsView roster = LoadUtility::GetUnitsView();
    for (const auto& unit : *roster) {
        if (unit.Fatigued && std::ranges::find(away, unit.Id) == away.end()) fatigued.push_back(unit);
    }
    return fatigued;
}

int RosterQueries::GetFemaleCount() {
    const LoadUtility::UnitsView units = LoadUtility::GetUnitsView();
    // The match is case-sensitive and may fall anywhere in the file name.
    return static_cast<int>(std::ranges::count_if(
        *units, [](const UnitData& unit) { return unit.ImageFileName.find("female") != std::string::npos; }));
}

// Free slots count as male: capacity 10 with 3 female gives 7, however many units there are.
int RosterQueries::GetMaleCount() { return LoadUtility::GetUnitCapacity() - GetFemaleCount(); }
