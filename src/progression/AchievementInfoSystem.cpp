/*
 * Builds an achievement's entry on request from a fixed table of names and descriptions, indexed
 * by the enumeration's value, and from the checkpoints that GetAchievementCheckPoints returns.
 * Nothing is cached: each call returns its own copy. The names carry no number, because the banner
 * appends the checkpoint just passed and the achievements screen appends how many have been
 * reached.
 */
#include "progression/AchievementInfoSystem.h"

#include <array>
#include <string_view>

namespace {
// Views of string literals, which live as long as the program, so the table owns no memory.
struct Text {
    std::string_view name;
    std::string_view description;
};

// In value order.
constexpr std::array<Text, AchievementCount> Texts{{
    {"Highscore", "Highest total day reached in one game"},
    {"Day by Day", "Total number of days played in all games"},
    {"Hiring Frenzy", "Highest number of adventurers hired in one game"},
    {"Recruiter", "Total number of adventurers hired in all games"},
    {"Goodbye", "Total number of adventurers fired in all games"},
    {"Wealth", "Total amount of gold earned in all games"},
    {"Detective", "Total number of investigations in all games"},
    {"Quest Conqueror", "Number of quests succeeded in all games"},
    {"Miscalculation", "Number of quests failed in all games"},
    {"All fired up", "Total amount of motivation gained in all games"},
    {"Not in the mood", "Total amount of motivation lost in all games"},
    {"Burnout", "Total number of times fatigue was triggered in all games"},
    {"I Accept!", "Total number of accepts in all games"},
    {"I Reject!", "Total number of rejects in all games"},
    {"Warrior Enthusiast", "Total number of warriors hired"},
    {"Archer Enthusiast", "Total number of archers hired"},
    {"Mage Enthusiast", "Total number of mages hired"},
    {"Rogue Enthusiast", "Total number of rogues hired"},
    {"Back to Square One", "Total number of game overs"},
    {"Mission Impossible", "Number of difficult quests completed"},
    {"Peak Performer", "Highest level achieved by one adventurer"},
    {"Treasure Hunter", "Total number of treasure boxes opened"},
    {"Jack-of-All-Trades", "Hire all classes in one game"},
    {"Loooong Quest", "Successfully complete a quest that takes more than 3 days"},
    {"Gambler", "Clear a quest with less than a 30% success rate"},
    {"Talented", "Hire a unit with 3 positive traits"},
    {"Useless", "Hire a unit with 3 negative traits"},
    {"Unmasking Lies", "Investigate a unit with 3 fake traits"},
    {"Guild Master", "Highest guild level reached"},
}};
} // namespace

std::optional<AchievementInfo> AchievementInfoSystem::GetAchievementInfo(Achievement achievement) {
    const int number = static_cast<int>(achievement);
    // With 29 achievements, 0 to 28 pass, while -1 and 29 give no entry.
    if (number < 0 || number >= AchievementCount) return std::nullopt;
    // Value 5 picks the sixth row, "Wealth". Reordering the table or the enumeration alone would
    // put texts on the wrong achievements, and a row too few would still compile, leaving the last
    // text empty.
    const Text& text = Texts[static_cast<std::size_t>(number)];
    return AchievementInfo{achievement, std::string(text.name), std::string(text.description),
                           GetAchievementCheckPoints(achievement)};
}
