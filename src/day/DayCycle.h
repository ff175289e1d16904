#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Routine.h"
#include "records/NGPStoreItem.h"
#include "records/UnitData.h"

// The night between two days and the resets of a run. (Also known as UtilGeneral.X, through day/UtilGeneral.h.)
class DayCycle {
public:
    // (defined in DayCycle.cpp)
    // The night between two days: the day advances, quests under way age, the guild rests;
    // then the day overlay closes over the screen.
    static void TransitionToNextDay();
    // Sets up the new day behind the closed overlay.
    static void SetupNewDay();
    // Starts the daily bonus (DailyGold).
    static void AwardDailyGold();
    // Pays the guild level's daily bonus once a day, when the overlay has gone and no dialogue
    // shows.
    static Routine DailyGold();

    // (defined in RunReset.cpp)
    // The run reset (after the New Game Plus store): the run's state is wiped, achievements and
    // tutorial flags kept; the perks bought are stored and the starters, the roster places and
    // the unspent points (100 gold each) applied; then day 1 begins. Raises "NG+ exceeds max
    // unit count of 4" before anything changes when the perks hold more than four starters.
    static RoutineHandle ResetGame(std::optional<std::vector<NGPStoreItem>> ngpItems, int leftOverAP);
    // The full reset: a brand-new game, achievements and tutorial flags wiped; with
    // transitionDay the run reset follows at once and day 1 begins.
    static void HardReset(bool transitionDay);
    // The adventurer a starter perk brings; none for any other perk.
    static std::optional<UnitData> GetStarterUnit(NGPStoreItem perk);
    static constexpr std::size_t MAX_STARTERS = 4;
};
