/*
 * Checks a game's saved state from its starting values to its JSON file and back. The tests
 * compare whole GameData values, so a field that is lost or left over shows up without being
 * named. MidGameState feeds both the reset test and the round trip, while TextsOf gives the fields
 * in the form the file holds them. The reading tests then fix what GameDataFromJson tolerates,
 * what it fills in and what it refuses.
 */
#include "core/GameData.h"
#include "core/GameDataText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/Achievement.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "records/RuleSettings.h"

namespace {
// The order matters: entry i is matched against line i + 1 of the written file, after the opening
// brace. A new key also changes the expected line count and the expected last entry.
const std::vector<std::string> FILE_KEYS = {
    "achievements", "tutorialComplete", "tutorialGameOverComplete", "day", "gold", "units", "resumesData",
    "requestsData", "questsData", "questsInProgress", "questCompleteTracker", "paperDecisionData", "dayEndData",
    "unitCapacity", "achievementData", "newGamePlusStore", "ngpBoughtItems", "guildData", "treasureChestData",
    "gameOverChanceUsed", "dailyBonusRewarded", "bonusSlotAvailable", "unitSlotsBought"};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line break, and a break at the very end adds no empty line, so the counts
    // hold with or without a final newline.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A state far from the new game in every field, with nested texts full of quotes, back
// slashes and line breaks.
GameData MidGameState() {
    GameData data;
    data.tutorialComplete = true;
    data.tutorialGameOverComplete = true;
    data.day = 17;
    data.gold = 4321;
    UnitData unit;
    unit.Id = "AB12CD34";
    // The units go into the file as JSON text inside a JSON string, so this quote and backslash
    // are escaped once in the inner text and again in the outer one.
    unit.Name = "Ser \"Quote\" O'Neil \\ the Élan";
    unit.Traits = {Trait::Resilient, Trait::Slow};
    unit.ImageFileName = "female3.png";
    unit.Level = 4;
    unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Fire, 5}};
    data.units = std::vector<UnitData>{unit};
    ResumeData resume;
    resume.UnitData = unit;
    RequestData request;
    request.Text = "Line one\nLine \"two\"\ttabbed";
    data.paperDecisionData = std::vector<PaperDecision>{resume, request};
    data.unitCapacity = 13;
    data.newGamePlusStore = true;
    // The higher value comes first, so a round trip that sorted the items would not compare equal.
    data.ngpBoughtItems = std::vector<NGPStoreItem>{static_cast<NGPStoreItem>(14), static_cast<NGPStoreItem>(3)};
    data.guildData = GuildData{2, 1, 5, {}};
    data.gameOverChanceUsed = true;
    data.dailyBonusRewarded = true;
    // A new game has true here, so false is the value that shows the field was really carried over
    // or reset.
    data.bonusSlotAvailable = false;
    data.unitSlotsBought = 2;
    return data;
}
} // namespace

TEST(GameDataTest, NewGameHoldsTheNewGameValues) {
    // As the file holds them.
    const GameDataText data = TextsOf(GameData{});
    EXPECT_EQ(data.achievements, "");
    EXPECT_FALSE(data.tutorialComplete);
    EXPECT_FALSE(data.tutorialGameOverComplete);
    EXPECT_EQ(data.day, 1);
    EXPECT_EQ(data.gold, 1000);
    // The literal and the rule setting are both fixed, so changing the starting gold in only one
    // place fails.
    EXPECT_EQ(RuleSettings{}.STARTING_GOLD, 1000);
    for (const auto* list : {&data.units, &data.resumesData, &data.requestsData, &data.questsData, &data.questsInProgress}) {
        EXPECT_EQ(*list, "[]");
    }
    for (const auto* none : {&data.questCompleteTracker, &data.paperDecisionData, &data.ngpBoughtItems, &data.guildData}) {
        EXPECT_EQ(*none, "");
    }
    EXPECT_EQ(data.dayEndData,
              R"({"HiringGold":0,"InvestigateGold":0,"TreasureChestGold":0,"RequestGold":0,"GuildTaskGold":0,)"
              R"("GuildLevelGold":0,"QuestRewardGold":0,"GuildPaymentPaid":false})");
    EXPECT_EQ(data.treasureChestData, R"({"Cooldown":0,"RegularChestDayCount":0})");
    EXPECT_EQ(data.unitCapacity, 3);
    EXPECT_FALSE(data.newGamePlusStore);
    EXPECT_FALSE(data.gameOverChanceUsed);
    EXPECT_FALSE(data.dailyBonusRewarded);
    EXPECT_TRUE(data.bonusSlotAvailable);
    EXPECT_EQ(data.unitSlotsBought, 0);

    const auto achievements = GameData{}.achievementData;
    // Must be an ASSERT: the loop indexes up to 28 and would run past the end of a shorter list.
    ASSERT_EQ(achievements.size(), 29u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(achievements[static_cast<size_t>(i)], (AchievementData{static_cast<Achievement>(i), 0, false}));
    }
    EXPECT_TRUE(data.achievementData.starts_with(R"([{"Achievement":0,"Progress":0,"IsComplete":false},)"));
}

TEST(GameDataTest, ResetGameStartsARunButKeepsAchievementsAndTutorialFlags) {
    GameData data = MidGameState();
    data.achievements = "kept";
    // One entry with progress 77 differs from the 29 zeroed ones of a new game, so a rebuilt list
    // would be noticed.
    data.achievementData = {AchievementData{static_cast<Achievement>(5), 77, false}};
    data.ResetGame();

    GameData expected;
    expected.achievements = "kept";
    expected.achievementData = {AchievementData{static_cast<Achievement>(5), 77, false}};
    expected.tutorialComplete = true;
    expected.tutorialGameOverComplete = true;
    // ResetGame leaves day 0, while a default GameData starts at day 1.
    expected.day = 0;
    EXPECT_EQ(data, expected);

    // NewGame goes further than ResetGame: the tutorial flags and achievement progress return to
    // their defaults too, and the day becomes 1.
    data.NewGame();
    GameData fresh;
    fresh.achievements = "kept";  // reserved, never touched by the game
    EXPECT_EQ(data, fresh);
}

TEST(GameDataTest, FileHasTheTwentyThreeKeysInOrderOnePerLine) {
    const auto lines = Lines(GameDataToJson(GameData{}));
    // 23 keys plus the two braces make 25 lines; stopping here on a mismatch keeps the fixed
    // indexes below in range.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines.front(), "{");
    EXPECT_EQ(lines.back(), "}");
    EXPECT_EQ(lines[1], R"(    "achievements": "",)");
    EXPECT_EQ(lines[4], R"(    "day": 1,)");
    EXPECT_EQ(lines[5], R"(    "gold": 1000,)");
    EXPECT_EQ(lines[6], R"(    "units": "[]",)");
    for (size_t i = 0; i < FILE_KEYS.size(); ++i) {
        const std::string& line = lines[i + 1];
        EXPECT_TRUE(line.starts_with("    \"" + FILE_KEYS[i] + "\": ")) << line;
        // JSON allows no comma after the last entry: for i = 22 the test is 23 < 23, so that line
        // must end without one.
        EXPECT_EQ(line.back() == ',', i + 1 < FILE_KEYS.size()) << line;
    }
    EXPECT_EQ(lines[23], R"(    "unitSlotsBought": 0)");
}

TEST(GameDataTest, StateSurvivesTheFileRoundTripIncludingNestedQuotesAndLineBreaks) {
    const GameData data = MidGameState();
    const std::string text = GameDataToJson(data);
    EXPECT_EQ(Lines(text).size(), 25u) << "nested line breaks stay escaped inside their strings";
    const GameData back = GameDataFromJson(text);
    EXPECT_EQ(back, data);
    EXPECT_EQ(back.paperDecisionData->size(), 2u);
    // Writing the state just read must give the same text, so loading and saving again changes
    // nothing in the file.
    EXPECT_EQ(GameDataToJson(back), text);
}

TEST(GameDataTest, ReadingAcceptsAnyWhitespaceAByteOrderMarkAndUnknownKeys) {
    const std::string compact = R"({"day":4,"gold":12,"future":{"x":[1,2]},"tutorialComplete":true})";
    // The space after the byte order mark also ends the \xBF escape; a hex digit there would be
    // read as part of it.
    const std::string spaced = "\xEF\xBB\xBF \r\n\t{ \"day\" :\n4 ,\"gold\"\t:12,\r\n\"tutorialComplete\" : true }\n\n";
    for (const auto& text : {compact, spaced}) {
        const GameData data = GameDataFromJson(text);
        EXPECT_EQ(data.day, 4);
        EXPECT_EQ(data.gold, 12);
        EXPECT_TRUE(data.tutorialComplete);
    }
}

TEST(GameDataTest, MissingKeysTakeTheirNewGameValues) {
    GameData expected;
    expected.gold = 55;
    EXPECT_EQ(GameDataFromJson(R"({"gold":55})"), expected);
    EXPECT_EQ(GameDataFromJson("{}"), GameData{});
}

TEST(GameDataTest, WrongTypesAndNonObjectsAreRefused) {
    // Values are not converted between types, so 10.5 is no whole number and 1 is no boolean.
    // 3000000000 lies beyond the 32-bit limit of 2147483647, and a real array for units fails
    // because the file holds that list as text.
    const char* refused[] = {
        R"({"gold":"1000"})",        R"({"gold":10.5})",          R"({"gold":3000000000})",
        R"({"gold":-3000000000})",   R"({"day":true})",           R"({"tutorialComplete":1})",
        R"({"units":[]})",           R"({"units":null})",         R"({"bonusSlotAvailable":"true"})",
        R"([1,2,3])",                R"("text")",                 "",
        R"({"gold":1000)",           R"({"gold":1e400})",         "{} trailing",
    };
    for (const char* text : refused) {
        EXPECT_THROW(GameDataFromJson(text), std::exception) << text;
    }
    EXPECT_EQ(GameDataFromJson(R"({"gold":-5})").gold, -5) << "the range of gold is checked by the loader's validation";
}
