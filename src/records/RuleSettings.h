/*
 * Keeps the game's tunable figures in one macro list that is expanded twice: into the fields of
 * RuleSettings here, and into a table of RuleSetting entries in RuleSettings.cpp. Rule code reads
 * through Rules(), a reference to one shared object. An experiment starts from its own
 * RuleSettings, changes figures by name with SetRuleSetting, asks RuleSettingsConflict about the
 * finished set, and hands it to SetRules. The conflict check comes after the last change, because
 * raising a least value and then its most value can pass through a state where the two cross.
 */
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The figures of the game's rules, in one table: the fee, the chests, the quests' gold and
// experience, the objectives, the emergency fund, the perks' prices and effects, the applicants,
// the requests, the deck, the traits' effects, the adventurers' experience curve and the dealt
// quests' difficulty and days. Every rule reads its figure from here (`Rules().GUILD_FEE_INCREASE`)
// and from nowhere else. The game, its tests and every replay play with the defaults; only the
// balance simulator's experiments (`guildhall sim --set NAME=VALUE`) change them, in the run's
// own process before the run begins.
//
// Each line: type, name, default, smallest and largest value taken, meaning.
#define GUILDHALL_RULE_SETTINGS(X)                                                                                    \
    X(int, STARTING_GOLD, 1000, 0, 100000000, "Gold of a new run")                                                    \
    X(int, STARTING_UNIT_CAPACITY, 3, 1, 40, "Places on the roster of a new run")                                     \
    X(int, INITIAL_GUILD_FEE, 50, 0, 100000000, "Guild fee of the first nights")                                      \
    X(int, GUILD_FEE_INCREASE, 150, 0, 100000000, "What the guild fee grows by at each step")                         \
    X(int, GUILD_FEE_DAYS_TO_INCREASE, 5, 1, 100000, "Days between two steps of the guild fee")                      \
    X(int, EMERGENCY_FUND_BASE, 250, 0, 1000000, "Emergency fund of the second chance in the first days")           \
    X(int, EMERGENCY_FUND_INCREASE, 750, 0, 10000, "What the emergency fund grows by at each step")               \
    X(int, EMERGENCY_FUND_DAYS_TO_INCREASE, 5, 1, 100000, "Days between two steps of the emergency fund")            \
    X(int, SECOND_CHANCE_MOTIVATION, 5, 0, 5, "Motivation every adventurer gets with the emergency fund")             \
    X(int, NIGHT_MOTIVATION, 2, 0, 5, "Motivation every adventurer gains overnight")                                  \
    X(int, MOTIVATION_PLUS_NIGHT_MOTIVATION, 3, 0, 5, "Overnight motivation with the MotivationPlus perk")            \
    X(int, FATIGUED_MOTIVATION, 1, 1, 4, "Motivation an adventurer falls back to when fatigued")                      \
    X(int, FATIGUE_RECOVERY_MOTIVATION, 3, 1, 4, "Motivation a fatigued adventurer falls back to with the FatgiueRecovery perk") \
    X(float, CHEST_RICH_THRESHOLD, 0.95f, 0.0f, 1.0f, "A guild with more than twice the fee finds a chest when the draw passes this") \
    X(float, CHEST_POOR_THRESHOLD, 0.75f, 0.0f, 1.0f, "A poorer guild finds a chest when the draw passes this")     \
    X(int, CHEST_RICH_FEE_FACTOR, 2, 0, 1000, "Times the fee a guild must hold to count as rich for the chest")       \
    X(int, COOLDOWN_AFTER_CHEST, 3, 0, 3, "Decisions without a chest after one is found")                             \
    X(int, CHEST_GOLD_MIN, 100, 0, 1000000, "Least gold of a regular chest")                                          \
    X(int, CHEST_GOLD_MAX, 150, 1, 1000000, "Gold a regular chest stays below")                                      \
    X(int, GOLDEN_CHEST_FACTOR, 2, 1, 100, "Times a regular chest's gold a golden chest holds")                      \
    X(float, GOLDEN_CHEST_CHANCE, 0.5f, 0.0f, 1.0f, "Chance of a golden chest for a rich guild's first chest of the day") \
    X(int, QUEST_GOLD_PER_DAY, 10, 0, 100, "Quest gold: what each day adds to the base")                           \
    X(int, QUEST_GOLD_BASE, 100, 0, 10000, "Quest gold: the base on day 0")                                         \
    X(float, QUEST_GOLD_SPREAD, 1.5f, 1.0f, 5.0f, "Quest gold: the drawn gold stays below base times this")        \
    X(float, QUEST_GOLD_TWO_DAYS_FACTOR, 2.75f, 0.0f, 10.0f, "Quest gold multiplier of a two-day quest")             \
    X(float, QUEST_GOLD_THREE_DAYS_FACTOR, 3.75f, 0.0f, 10.0f, "Quest gold multiplier of a three-day quest")         \
    X(float, QUEST_GOLD_DIFFICULTY_2_BONUS, 0.2f, 0.0f, 2.0f, "Added to the gold multiplier of a difficulty 2 quest") \
    X(float, QUEST_GOLD_DIFFICULTY_3_BONUS, 0.4f, 0.0f, 2.0f, "Added to the gold multiplier of a difficulty 3 quest") \
    X(float, QUEST_GOLD_BONUS_PER_STEP, 0.05f, 0.0f, 1.0f, "Added to the quest gold multiplier at each step of guild levels") \
    X(int, QUEST_GOLD_BONUS_GUILD_LEVELS, 3, 1, 100, "Guild levels of one step of the quest gold bonus")             \
    X(int, QUEST_EXP_DAYS_PER_POINT, 3, 1, 100000, "Quest experience: days for each point beyond time and difficulty") \
    X(int, QUEST_ALL_REQUIREMENTS_BONUS, 10, -100, 100, "Success chance added when a party meets every requirement")  \
    X(int, LOW_MOTIVATION_CHANCE, -5, -100, 100, "Success chance an adventurer of motivation 1 adds")                 \
    X(int, HIGH_MOTIVATION_CHANCE, 5, -100, 100, "Success chance an adventurer of motivation 3 to 5 adds")            \
    X(int, OBJECTIVE_SPEND_GOLD_MIN, 80, 1, 1000000, "Spend-gold objective: least gold per guild level")             \
    X(int, OBJECTIVE_SPEND_GOLD_MAX, 99, 1, 1000000, "Spend-gold objective: most gold per guild level")              \
    X(int, OBJECTIVE_EARN_GOLD_MIN, 50, 1, 1000000, "Earn-gold objective: least gold per guild level")               \
    X(int, OBJECTIVE_EARN_GOLD_MAX, 79, 1, 1000000, "Earn-gold objective: most gold per guild level")                \
    X(int, OBJECTIVE_DECISIONS_MIN, 3, 0, 1000, "Decisions objective: least decisions beyond a third of the level")  \
    X(int, OBJECTIVE_DECISIONS_MAX, 6, 0, 1000, "Decisions objective: most decisions beyond a third of the level")   \
    X(int, DAILY_GOLD_PER_LEVEL, 10, 0, 10000, "Daily bonus: gold per level of 1+2+...+level from level 2")           \
    X(int, LEVEL_UP_GIFT_BASE, 500, 0, 1000000, "Gold gift of a level-up at level 1")                                 \
    X(int, LEVEL_UP_GIFT_PER_TWO_LEVELS, 500, 0, 1000000, "What the level-up gift grows by every two levels")         \
    X(int, GIFT_MOTIVATION, 5, 0, 5, "Motivation every adventurer gets with a level-up gift")                \
    X(int, APPLICANT_COST_MIN, 150, 0, 1000000, "Hiring cost: least drawn base")                                     \
    X(int, APPLICANT_COST_MAX, 250, 1, 1000000, "Hiring cost: the drawn base stays below this")                      \
    X(int, APPLICANT_COST_INCREASE, 100, 0, 1000000, "Hiring cost: what it grows by at each step")                    \
    X(int, APPLICANT_COST_ACCELERATION, 5, 0, 1000000, "Hiring cost: what each step's growth grows by")              \
    X(int, APPLICANT_COST_DAYS_TO_INCREASE, 5, 1, 100000, "Hiring cost: days between two steps")                     \
    X(int, APPLICANT_LEVEL_DAYS_PER_LEVEL, 5, 1, 100000, "Applicants: days for each level added to the drawn one")   \
    X(float, TRAITLESS_CLAIM_CHANCE, 0.4f, 0.0f, 100.0f, "Chance in a hundred that an applicant without traits claims some") \
    X(int, UNIT_LEVEL_BONUS_GUILD_LEVELS, 3, 1, 100, "Guild levels for each level added to applicants")           \
    X(int, INVESTIGATE_COST_DIVISOR, 10, 1, 1000000, "An investigation costs the hiring cost divided by this")        \
    X(int, SLOT_PRICE_STEP, 200, 0, 1000000, "Price of a roster place, times the places bought plus one")             \
    X(float, ASSISTANT_REQUEST_CHANCE, 0.4f, 0.0f, 1.0f, "Chance that a request is the assistant's")                  \
    X(int, REQUEST_GOLD_MIN, 80, 0, 1000000, "Request gold: least drawn base")                                        \
    X(int, REQUEST_GOLD_MAX, 150, 1, 1000000, "Request gold: the drawn base stays below this")                        \
    X(int, REQUEST_GOLD_PER_DAY, 10, 0, 1000, "Request gold: what each day adds")                                  \
    X(double, REQUEST_PRICE_FACTOR, 1.0, 0.0, 100.0, "Times every request's price in gold (each request's own share of the request gold)") \
    X(double, REQUEST_REWARD_FACTOR, 1.0, 0.0, 100.0, "Times every request's gold reward (each request's own share of the request gold)") \
    X(double, CHARISMATIC_GOLD_FACTOR, 1.1, 0.0, 10.0, "Gold factor of a request by a charismatic adventurer")       \
    X(int, TRAIT_FAST_DAYS, -1, -100, 100, "Days a Fast adventurer adds to a quest")                                  \
    X(int, TRAIT_SLOW_DAYS, 1, -100, 100, "Days a Slow adventurer adds to a quest")                                   \
    X(int, TRAIT_SLEEPY_DAYS, 1, -100, 100, "Days a Sleepy adventurer of low motivation adds to a quest")             \
    X(int, TRAIT_CAUTIOUS_DAYS, 1, -100, 100, "Days a Cautious adventurer adds to a difficulty 3 quest")              \
    X(int, TRAIT_CONFIDENT_DAYS, -1, -100, 100, "Days a Confident adventurer adds to a quest of 100% success chance") \
    X(int, TRAIT_SPECIALIST_SUCCESS, 10, -100, 100, "Success chance a Specialist adds when the quest requires their class") \
    X(int, TRAIT_CLASS_LOVER_SUCCESS, 15, -100, 100, "Success chance an Archer, Warrior, Mage or Rogue Lover adds with one of that class in the party") \
    X(int, TRAIT_CLASS_HATER_SUCCESS, -10, -100, 100, "Success chance an Archer, Warrior, Mage or Rogue Hater adds with one of that class in the party") \
    X(int, TRAIT_STRATEGIST_SUCCESS, 5, -100, 100, "Success chance a Strategist adds")                                \
    X(int, TRAIT_RECKLESS_SUCCESS, -5, -100, 100, "Success chance a Reckless adventurer adds")                        \
    X(int, TRAIT_FEARLESS_SUCCESS, 10, -100, 100, "Success chance a Fearless adventurer adds to a difficult quest")   \
    X(int, TRAIT_FRAGILE_SUCCESS, -10, -100, 100, "Success chance a Fragile adventurer adds to a difficult quest")    \
    X(int, TRAIT_FOCUSED_SUCCESS, 10, -100, 100, "Success chance a Focused adventurer adds to a long quest")          \
    X(int, TRAIT_DISTRACTED_SUCCESS, -10, -100, 100, "Success chance a Distracted adventurer adds to a long quest")   \
    X(int, TRAIT_LONE_WOLF_SUCCESS, 20, -100, 100, "Success chance a Lone Wolf adds when questing alone")             \
    X(int, TRAIT_VULNERABLE_SUCCESS, -10, -100, 100, "Success chance a Vulnerable adventurer adds when questing alone") \
    X(int, TRAIT_TEAM_PLAYER_SUCCESS, 10, -100, 100, "Success chance each Team Player adds to a party of two or more") \
    X(int, TRAIT_UNFRIENDLY_SUCCESS, -10, -100, 100, "Success chance each Unfriendly adventurer adds to a party of two or more") \
    X(float, TRAIT_PROFITABLE_GOLD, 0.05f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Profitable adventurer") \
    X(float, TRAIT_GREEDY_GOLD, -0.05f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Greedy adventurer")     \
    X(float, TRAIT_DETERMINED_GOLD, 0.1f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Determined adventurer below 100% success chance") \
    X(float, TRAIT_AMBITIOUS_GOLD, 0.1f, -1.0f, 1.0f, "Added to the quest gold multiplier by an Ambitious adventurer on a difficult quest") \
    X(float, TRAIT_COSTLY_GOLD, -0.05f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Costly adventurer on a difficult quest") \
    X(float, TRAIT_VETERAN_GOLD, 0.1f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Veteran on a long quest") \
    X(float, TRAIT_HIGH_SALARY_GOLD, -0.05f, -1.0f, 1.0f, "Added to the quest gold multiplier by a High Salary adventurer on a long quest") \
    X(float, TRAIT_HARD_WORKER_GOLD, 0.1f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Hard Worker of low motivation") \
    X(float, TRAIT_CLUMSY_GOLD, -0.05f, -1.0f, 1.0f, "Added to the quest gold multiplier by a Clumsy adventurer of low motivation") \
    X(int, TRAIT_STRONG_QUEST_COST, 1, 0, 5, "Motivation a quest costs a Strong adventurer (others pay its difficulty)") \
    X(int, TRAIT_WEAK_MOTIVATION, -1, -5, 5, "Motivation a Weak adventurer gains after a quest, besides its cost")    \
    X(int, TRAIT_COWARD_MOTIVATION, -1, -5, 5, "Motivation a Coward gains after a difficult quest, besides its cost") \
    X(int, TRAIT_IMPATIENT_MOTIVATION, -1, -5, 5, "Motivation an Impatient adventurer gains after a long quest, besides its cost") \
    X(int, TRAIT_DEFEATED_MOTIVATION, -1, -5, 5, "Motivation a Defeated adventurer gains after a quest, besides its cost") \
    X(int, TRAIT_RESTFUL_NIGHT_MOTIVATION, 1, 0, 5, "Overnight motivation a Restful adventurer gains beyond the others") \
    X(int, TRAIT_RESILIENT_MOTIVATION, 1, 1, 4, "Motivation a Resilient adventurer stays at instead of fatiguing")    \
    X(int, UNIT_EXP_PER_LEVEL_SUM, 1, 1, 1000, "Experience level L needs to rise: this times 1+2+...+L, plus UNIT_EXP_BASE") \
    X(int, UNIT_EXP_BASE, 2, 1, 1000000, "Experience every level needs to rise besides its share of 1+2+...+L")       \
    X(float, TRAIT_COUNT_0_WEIGHT, 0.3f, 0.0f, 1.0f, "Chance that an applicant is drawn without traits (the four weights add up to 1)") \
    X(float, TRAIT_COUNT_1_WEIGHT, 0.4f, 0.0f, 1.0f, "Chance that an applicant is drawn with one trait")              \
    X(float, TRAIT_COUNT_2_WEIGHT, 0.2f, 0.0f, 1.0f, "Chance that an applicant is drawn with two traits")             \
    X(float, TRAIT_COUNT_3_WEIGHT, 0.1f, 0.0f, 1.0f, "Chance that an applicant is drawn with three traits")           \
    X(int, QUEST_DIFFICULTY_MIN, 1, 1, 3, "Least difficulty of a dealt quest")                                        \
    X(int, QUEST_DIFFICULTY_MAX, 4, 2, 4, "The difficulty of a dealt quest stays below this")                         \
    X(int, QUEST_TIME_MIN, 1, 1, 100, "Fewest days a dealt quest takes")                                              \
    X(int, QUEST_TIME_MAX, 4, 2, 101, "The days a dealt quest takes stay below this")                                 \
    X(int, DECK_SIZE_MIN, 4, 1, 100, "Least cards dealt in a day")                                                    \
    X(int, DECK_SIZE_MAX, 7, 2, 101, "Cards dealt in a day stay below this")                                          \
    X(int, DECK_APPLICANTS_MAX, 2, 0, 100, "Most applicants in a day's deck")                                         \
    X(int, DECK_QUESTS_MAX, 2, 0, 100, "Most quests in a day's deck")                                                 \
    X(int, DECK_REQUESTS_MIN, 2, 0, 100, "Least requests in a day's deck")                                            \
    X(int, PERK_QUEST_SUCCESS_5, 5, -100, 100, "Success chance the QuestSuccess5 perk adds")                         \
    X(int, PERK_QUEST_SUCCESS_10, 10, -100, 100, "Success chance the QuestSuccess10 perk adds")                      \
    X(float, PERK_QUEST_GOLD_10, 0.1f, 0.0f, 2.0f, "Gold multiplier the QuestGold10 perk adds")                     \
    X(float, PERK_QUEST_GOLD_25, 0.25f, 0.0f, 2.0f, "Gold multiplier the QuestGold25 perk adds")                    \
    X(int, PERK_DAILY_GOLD_10, 10, 0, 1000000, "Daily gold of the DailyGold10 perk")                                 \
    X(int, PERK_DAILY_GOLD_25, 25, 0, 1000000, "Daily gold of the DailyGold25 perk")                                 \
    X(int, PERK_DAILY_GOLD_50, 50, 0, 1000000, "Daily gold of the DailyGold50 perk")                                 \
    X(int, PERK_DAILY_GOLD_100, 100, 0, 1000000, "Daily gold of the DailyGold100 perk")                              \
    X(int, PERK_UNIT_LEVEL_UP_1, 1, 0, 1000, "Levels the UnitLevelUp1 perk adds to applicants")                       \
    X(int, PERK_UNIT_LEVEL_UP_3, 3, 0, 1000, "Levels the UnitLevelUp3 perk adds to applicants")                       \
    X(int, PERK_UNIT_SLOT_3, 3, 0, 40, "Roster places of the UnitSlot3 perk")                                         \
    X(int, PERK_UNIT_SLOT_6, 6, 0, 40, "Roster places of the UnitSlot6 perk")                                         \
    X(int, PERK_UNIT_SLOT_9, 7, 0, 40, "Roster places of the UnitSlot9 perk")                                         \
    X(int, LEFTOVER_POINT_GOLD, 100, 0, 10000, "Gold of a new run for each achievement point left unspent")         \
    X(int, PERK_COST_UNIT_WARRIOR, 3, 0, 1000, "Points the UnitWarrior perk costs")                                   \
    X(int, PERK_COST_UNIT_ARCHER, 3, 0, 1000, "Points the UnitArcher perk costs")                                     \
    X(int, PERK_COST_UNIT_MAGE, 3, 0, 1000, "Points the UnitMage perk costs")                                         \
    X(int, PERK_COST_UNIT_ROGUE, 3, 0, 1000, "Points the UnitRogue perk costs")                                       \
    X(int, PERK_COST_UNIT_SLOT_3, 2, 0, 1000, "Points the UnitSlot3 perk costs")                                      \
    X(int, PERK_COST_UNIT_SLOT_6, 5, 0, 1000, "Points the UnitSlot6 perk costs")                                      \
    X(int, PERK_COST_UNIT_SLOT_9, 8, 0, 1000, "Points the UnitSlot9 perk costs")                                      \
    X(int, PERK_COST_QUEST_SUCCESS_5, 3, 0, 1000, "Points the QuestSuccess5 perk costs")                              \
    X(int, PERK_COST_QUEST_SUCCESS_10, 5, 0, 1000, "Points the QuestSuccess10 perk costs")                            \
    X(int, PERK_COST_QUEST_GOLD_10, 9, 0, 1000, "Points the QuestGold10 perk costs")                                  \
    X(int, PERK_COST_QUEST_GOLD_25, 4, 0, 1000, "Points the QuestGold25 perk costs")                                  \
    X(int, PERK_COST_UNIT_LEVEL_UP_1, 1, 0, 1000, "Points the UnitLevelUp1 perk costs")                               \
    X(int, PERK_COST_UNIT_LEVEL_UP_3, 5, 0, 1000, "Points the UnitLevelUp3 perk costs")                               \
    X(int, PERK_COST_MOTIVATION_PLUS, 4, 0, 1000, "Points the MotivationPlus perk costs")                             \
    X(int, PERK_COST_FATIGUE_RECOVERY, 2, 0, 1000, "Points the FatgiueRecovery perk costs")                           \
    X(int, PERK_COST_UNIT_MAX_RARITY, 7, 0, 1000, "Points the UnitMaxRarity perk costs")                              \
    X(int, PERK_COST_ALWAYS_ONE_TRAIT, 9, 0, 1000, "Points the AlwaysOneTrait perk costs")                            \
    X(int, PERK_COST_QUEST_SLOTS, 9, 0, 1000, "Points the QuestSlots perk costs")                                     \
    X(int, PERK_COST_LIE_DETECTOR, 9, 0, 1000, "Points the LieDetector perk costs")                                   \
    X(int, PERK_COST_DAILY_GOLD_10, 3, 0, 1000, "Points the DailyGold10 perk costs")                                  \
    X(int, PERK_COST_DAILY_GOLD_25, 7, 0, 1000, "Points the DailyGold25 perk costs")                                  \
    X(int, PERK_COST_DAILY_GOLD_50, 9, 0, 1000, "Points the DailyGold50 perk costs")                                  \
    X(int, PERK_COST_DAILY_GOLD_100, 9, 0, 1000, "Points the DailyGold100 perk costs")

// One complete set of figures, as a plain value that can be copied, compared and changed freely. A
// default-constructed set holds the defaults, and changing it leaves the rules alone until
// SetRules copies it: after setting GUILD_FEE_INCREASE to 200 in a local set, Rules() still gives
// 150. The type itself enforces no range, so code that assigns a field directly skips the checks
// SetRuleSetting makes. Equality compares field by field, floats by exact value. The defaults must
// stay constant expressions, because inUse is constinit and would otherwise not compile.
struct RuleSettings {
// Uses the first three of a line's six arguments and drops the bounds and the meaning, which the
// table in RuleSettings.cpp takes up. The STARTING_GOLD line becomes `int STARTING_GOLD = 1000;`
// and the CHEST_RICH_THRESHOLD line becomes `float CHEST_RICH_THRESHOLD = 0.95f;`. The semicolon
// has to be in this macro, as the list puts nothing between its lines. The default is not compared
// with the bounds here, so whoever edits one keeps it within them. An extra argument in the list
// means changing this macro and GUILDHALL_RULE_LINE together.
#define GUILDHALL_RULE_FIELD(type, name, value, lowest, highest, meaning) type name = value;
    // A new line in the list is enough to get a field, a table entry and a name that
    // SetRuleSetting accepts; renaming one also changes the name that `--set` takes. The list is a
    // single macro, so every line but the last must end in a backslash with nothing after it, and
    // a // comment inside would swallow all the lines that follow, because lines are joined before
    // comments are removed. GUILDHALL_RULE_SETTINGS stays defined after this header for the second
    // expansion, while the helper macro is undefined at once.
    GUILDHALL_RULE_SETTINGS(GUILDHALL_RULE_FIELD)
#undef GUILDHALL_RULE_FIELD

    bool operator==(const RuleSettings&) const = default;
};

namespace RuleSettingsDetail {
// The figures in use; only SetRules changes them.
extern RuleSettings inUse;
} // namespace RuleSettingsDetail

// The figures every rule reads.
inline const RuleSettings& Rules() { return RuleSettingsDetail::inUse; }

// An experiment's figures for the rest of this process; RuleSettings{} puts the defaults back.
void SetRules(const RuleSettings& settings);

// One line of the table, for listing, checking and changing a figure by its name.
struct RuleSetting {
    // The field's own identifier turned into text by the macro, so it cannot drift from the field
    // it stands for. It views a string literal and owns nothing; an entry built elsewhere must
    // view text that outlives it. Lookup compares it exactly, so "GUILD_FEE_INCREASE" matches and
    // "guild_fee_increase" does not. The table fills this struct by position: swapping this member
    // with the meaning, or the two bounds with each other, would still compile, as their types are
    // equal, and would put the wrong data in each.
    std::string_view name;
    // Text for people, viewed from a string literal like the name. Lookup, parsing and the range
    // check do not use it, so its wording can change without changing what a setting accepts. It
    // does carry two things the bounds cannot: the unit, as with TRAITLESS_CLAIM_CHANCE, a chance
    // in a hundred, where ASSISTANT_REQUEST_CHANCE runs from 0 to 1; and whether an upper figure
    // is itself reached, "stays below" or "most". The strict flag of the matching pair in
    // RuleSettings.cpp has to agree with that wording.
    std::string_view meaning;
    // Says which field is meant, not where a value lies: it needs a RuleSettings to give a figure,
    // so one entry can read or change any set. The alternative held also records the field's type.
    // For NIGHT_MOTIVATION it is the int pointer and `settings.*member` is the int 2 by default;
    // for CHEST_POOR_THRESHOLD it is the float one, for REQUEST_PRICE_FACTOR the double one.
    // Pointers to members of different types do not convert into each other, so a list line of a
    // fourth type, say bool, fails to compile until it has an alternative here and Parsed and
    // Figure can handle it.
    std::variant<int RuleSettings::*, float RuleSettings::*, double RuleSettings::*> field;
    // The smallest value accepted, itself included: NIGHT_MOTIVATION takes 0 and refuses -1.
    // Double serves all three kinds of figure, since it holds each 32-bit int and each float
    // exactly, so converting a bound loses nothing and one comparison in SetRuleSetting covers
    // them all. The bound can be what keeps a rule computable: INVESTIGATE_COST_DIVISOR starts at
    // 1 because the hiring cost is divided by it. Figures that may work against the player go
    // below zero, such as TRAIT_FAST_DAYS with -100.
    double lowest;
    // The largest value accepted, itself included, even for a figure whose meaning says "stays
    // below": that wording is about what the game draws, not about the setting.
    // QUEST_DIFFICULTY_MAX takes 4, and the drawn difficulty then ends at 3. The upper figure of
    // such a pair often reaches one further than the lower one, 101 against 100 for the deck size,
    // so that the highest least value still has a partner above it. Ranges look at one figure at a
    // time: a difficulty from 3 to below 2 passes both and is refused only by
    // RuleSettingsConflict.
    double highest;

    // The figure in `settings` as text ("150", "0.95").
    std::string ValueText(const RuleSettings& settings) const;
    // The values it takes ("0 to 100000000").
    std::string RangeText() const;
};

// The whole table in the order of the macro list, as a view that copies nothing and stays valid
// for the life of the program. The entries are constant and hold no current value, so the caller
// picks the set to show: ValueText(Rules()) gives the figure in use and ValueText(RuleSettings{})
// the default. For STARTING_GOLD the latter is "1000", with "0 to 100000000" from RangeText.
// SetRules changes neither the entries nor their ranges, so a list fetched before an experiment
// can still be used after it.
std::span<const RuleSetting> AllRuleSettings();
// Walks the table from the start and returns the entry whose name is exactly the given one, or
// null when there is none, so the result must be tested before use, as SetRuleSetting does. An
// empty name finds nothing, and neither does one with a space around it, as only the value's text
// is trimmed in SetRuleSetting. There can be no second match: two list lines with one name would
// declare the same field twice and not compile. The pointer leads into the array that
// AllRuleSettings shows; the caller may keep it and must not delete it.
const RuleSetting* FindRuleSetting(std::string_view name);

// Sets NAME to the value in `text`; the reason when it cannot (unknown name, not a number of the
// figure's kind, out of range). Empty on success.
std::string SetRuleSetting(RuleSettings& settings, std::string_view name, std::string_view text);
// The reason a set of figures cannot be played (a least value above a most one); empty when
// it can.
std::string RuleSettingsConflict(const RuleSettings& settings);
