#pragma once
#include <string>
#include <vector>

#include "records/UnitData.h"

// The class-level queries over the roster and the quests under way. None of these changes the
// game state; every list keeps the roster's own order. (Also known as UtilGeneral.X, through day/UtilGeneral.h.)
class RosterQueries {
public:
    // The first roster adventurer with exactly this Id (a copy). Raises "No unit with id: " + id
    // when there is none: callers only pass identifiers taken from the state.
    static UnitData GetUnitDataFromId(const std::string& id);
    // The Value of the unit's first affinity of that type; 0 when it has none.
    static int GetUnitStat(const UnitData& unit, AffinityType type);
    static int GetMaxExp(const UnitData& unit);
    // Experience needed to leave a level: level x (level + 1) / 2 + 2. Stops at the largest
    // 32-bit number for levels no adventurer reaches in play.
    static int GetMaxExpAtLevel(int level);

    // The party identifiers of every quest under way, quest by quest, slots 1 to 4, empty
    // slots left out.
    static std::vector<std::string> GetIdsOfUnitsInQuest();
    static bool IsUnitInQuest(const UnitData& unit);

    static bool IsNearUnitCapacity();
    static int GetFreeUnitSlotsCount();
    // True when the roster is exactly full. Raises "<count> units exceeds capacity: <capacity>"
    // when it holds more.
    static bool IsAtMaxUnitCapacity();

    // Adventurers on no quest under way who are not fatigued.
    static std::vector<UnitData> GetAvailableUnits();
    static bool IsAllUnitsUnavailable();
    // Fatigued adventurers; with requiresAvailable only those on no quest under way.
    static std::vector<UnitData> GetFatiguedUnits(bool requiresAvailable);
    static int GetFemaleCount();
    // The roster capacity minus the female count (the capacity, not the roster size): the
    // applicant generator's gender balance.
    static int GetMaleCount();
};
