#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "records/Achievement.h"
#include "records/NGPStoreItem.h"
#include "records/ResumeData.h"
#include "records/UnitData.h"

// The class-level queries over the roster and the quests under way, and a few small helpers
// the whole game shares. None of these changes the game state; every list keeps the roster's
// own order.
class UtilGeneral {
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

    // Shuffles a list in place from the back (Fisher-Yates): while n > 1 draw k in [0, n),
    // decrease n and swap entries k and n. A list of 0 or 1 entries draws nothing.
    // randomIndex(lo, hi) gives a whole number in [lo, hi).
    template <class T, class RandomIndex>
    static void Shuffle(std::vector<T>& list, RandomIndex&& randomIndex) {
        auto n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = randomIndex(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // The same, drawing from the game's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, [](int lo, int hi) { return Random::Range(lo, hi); });
    }

    // Texts: colours and affinity names
    // (defined in UtilGeneralText.cpp)
    // "#006400", the colour of gains and good traits.
    static std::string GetPositiveColorHex();
    // "#8B0000", the colour of losses and bad traits.
    static std::string GetNegativeColorHex();
    // The same colours for labels and icons: (0, 100, 0), (139, 0, 0), and black for zero.
    static Color GetPositiveColor();
    static Color GetNegativeColor();
    static Color GetNeutralColor();
    // The positive colour above 0, the negative colour below 0, black for 0.
    static Color GetTextColorForPositiveOrNegative(int value);
    // "<color=" + colour + ">" + text + "</color>", the colour a "#RRGGBB" or a colour name.
    static std::string GetColoredText(const std::string& colorHex, const std::string& text);
    // A trait's colour: the positive colour for a good trait, the negative one for a bad trait.
    static std::string GetTraitColorHex(bool isGoodTrait);
    // "#RRGGBB" of a colour (its opacity left out).
    static std::string GetColorHex(Color colour);
    // The colour of a motivation level's hint value: the positive colour for 3 to 5, white for
    // 2, the negative colour otherwise.
    static Color GetMotivationHintColor(int motivation);
    // A motivation level's hint value: its change to a quest's chance ("+5%") in the level's
    // hint colour.
    static std::string GetMotivationHintText(int motivation);
    // A success percentage's colour: from red below 20 up to green at exactly 100; white above.
    static Color GetTextColorFor100Scale(int value);
    // "<color=blue>Water</color>", "<color=green>Earth</color>", "<color=red>Fire</color>".
    // Raises "Unknown Affinity Type: " + the value for anything else.
    static std::string GetAffinityText(AffinityType type);
    // The element colour of the cards and the roster: Water (0, 0, 1), Earth (0, 1, 0), Fire
    // (1, 0, 0). Raises "Unknown affinity type: " + the value for anything else.
    static Color GetAffinityColor(AffinityType type);

    // Content: names and portraits
    // (defined in UtilGeneralContent.cpp)
    // A name from "female_names.txt" or "male_names.txt" that no roster adventurer and no
    // applicant already dealt carries. When every name of the list is taken, one of them with
    // the first free numeral ("Aldric II"). Raises a GameError for a list without names.
    static std::string GenerateRandomName(bool isFemale, const std::vector<ResumeData>& generatedResume = {});
    // Reads the name lists and lists the portrait folders now, at start-up, so that the first
    // deal of applicants finds them read. A missing file is left for the deal to report.
    static void ReadApplicantContentAhead();
    // The file name ("male12.png") of a portrait under "portrait/female" or "portrait/male"
    // numbered below 1000 that no roster adventurer and no applicant already dealt wears. Above
    // a capacity of 160, or when every portrait is taken, a portrait may repeat. Raises a
    // GameError for a folder without drawable portraits.
    static std::string GetRandomImageFileName(bool isFemale, const std::vector<ResumeData>& generatedResume = {});
    // The package path of the unit's portrait: "portrait/" + the leading letters of its file
    // name + "/" + the file name. Raises "Unable to locate image " + the file name when it has
    // no leading letters.
    static std::string GetUnitImageAsSprite(const UnitData& unit);
    // The package path of an image, as the picture is read from it.
    static std::string GetImageByPath(const std::string& path);

    // Pictures: the package paths of the shared icons, read with GetImageByPath
    // (defined in UtilGeneralSprites.cpp)
    // "motivation/ko.png" for a fatigued adventurer; otherwise by motivation 1 ... 5 frown,
    // neutral, smile, smile, grin. Raises "No sprite available for motivation level " + the
    // value for any other motivation.
    static std::string GetMotivationSpriteForUnit(const UnitData& unit);
    // "class/warrior.png" ... "class/rogue.png"; raises "No sprite available for class " + the
    // value for anything else.
    static std::string GetClassSprite(UnitClass unitClass);
    // "affinity/water.png", "affinity/earth.png", "affinity/fire.png"; raises
    // "Unknown Affinity Type: " + the value for anything else.
    static std::string GetAffinitySprite(AffinityType type);
    // "difficulty/difficulty1.png" ... "difficulty3.png" for difficulty 1 ... 3; raises
    // "Unknown Difficulty Type: " + the value for anything else.
    static std::string GetDifficultySprite(int difficulty);
    static std::string GetGoldCurrencySprite();       // "currency/gold.png"
    static std::string GetCombatCurrencySprite();     // "currency/combat.png"
    static std::string GetMotivationPositiveSprite(); // "motivation/smile.png"
    static std::string GetMotivationNegativeSprite(); // "motivation/frown.png"

    // Achievements
    // (defined in progression/UtilGeneralAchievements.cpp)
    // The stored entry of the achievement (the first one); none when the list has none.
    static std::optional<AchievementData> GetAchievementData(Achievement achievement);
    // Its progress; 0 without an entry.
    static int GetAchievementProgress(Achievement achievement);
    // The achievement points: every checkpoint reached, over all achievements.
    static int GetAchivementPoints();

    // Toasts
    // (defined in ui/UtilGeneralToasts.cpp)
    // Closes the toast and the adventurer's speech toast at once (the player touched the cards).
    static void CloseAllToasts();

    // Day cycle
    // (defined in day/UtilGeneralDay.cpp)
    // The night between two days: the day advances, quests under way age, the guild rests;
    // then the day overlay closes over the screen.
    static void TransitionToNextDay();
    // Sets up the new day behind the closed overlay.
    static void SetupNewDay();
    // Starts the daily bonus (DailyGold).
    static void AwardDailyGold();
    // The run reset (after the New Game Plus store): the run's state is wiped, achievements and
    // tutorial flags kept; the perks bought are stored and the starters, the roster places and
    // the unspent points (100 gold each) applied; then day 1 begins. Raises "NG+ exceeds max
    // unit count of 4" before anything changes when the perks hold more than four starters.
    // (defined in day/UtilGeneralReset.cpp)
    static RoutineHandle ResetGame(std::optional<std::vector<NGPStoreItem>> ngpItems, int leftOverAP);
    // The full reset: a brand-new game, achievements and tutorial flags wiped; with
    // transitionDay the run reset follows at once and day 1 begins.
    static void HardReset(bool transitionDay);
    // The adventurer a starter perk brings; none for any other perk.
    static std::optional<UnitData> GetStarterUnit(NGPStoreItem perk);
    static constexpr std::size_t MAX_STARTERS = 4;
    // Pays the guild level's daily bonus once a day, when the overlay has gone and no dialogue
    // shows.
    static Routine DailyGold();
};
