/*
 * Checks that a save whose numbers are out of range, or contradict each other, is mended when it
 * is loaded instead of being refused. Each entry in the damage table spoils one default state,
 * whose records are held as JSON text, and says what the mended state must hold. The parameterised
 * test takes an entry through a real save file and two starts of the game: the first repairs, the
 * second must find nothing to repair. The plain tests at the end call the repair or the save
 * reader directly, to pin the wording and order of the reported lines and the damage that is left
 * alone.
 */
#include "core/GameDataRepair.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "core/FileDataHandler.h"
#include "core/GameLimits.h"
#include "day/UtilGeneral.h"
#include "platform/Log.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/QuestCompleteTracker.h"
#include "records/TreasureChestData.h"
#include "units/HiringRules.h"

namespace fs = std::filesystem;

namespace {
// Counted with the save's path after the first start, and alone after the restart, so that there a
// repair line about whatever file would show up.
const std::string REPAIRED = "Repaired the save file ";

// A unit with nothing to repair. A test changes single fields of it, so the repairs reported come
// from those changes alone.
UnitData Adventurer(const std::string& id) {
    UnitData unit;
    unit.Id = id;
    unit.Name = "Name " + id;
    unit.Class = UnitClass::Rogue;
    unit.ImageFileName = "male1.png";
    unit.Level = 2;
    unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Fire, 1}};
    unit.Potential = 2;
    unit.HireCost = 180;
    return unit;
}

// The raw state keeps its roster as JSON text, so a unit must have its damage before this call;
// later changes to the vector don't reach the save.
std::string Roster(const std::vector<UnitData>& units) { return ToCompactJson(units); }

// The difficulty is stored unchecked, which lets a case pass 0 or INT_MAX on purpose.
QuestData Quest(const std::string& name, int difficulty) {
    QuestData quest;
    quest.JobName = name;
    quest.Difficulty = difficulty;
    quest.Time = 2;
    quest.PartyLimit = 2;
    return quest;
}

// Leaves the amounts at their defaults; it serves mainly as a card whose presence in the deck
// shows that a day is being played.
RequestData Errand(const std::string& text) {
    RequestData request;
    request.UnitDataId = "ASSISTANT";
    request.Text = text;
    return request;
}

// The achievement list of a player whose highest day is `highest`.
std::string AchievementsWithHighestDay(int highest) {
    // Entries are picked by the value of the enumeration, so this relies on the new list being in
    // the enumeration's order.
    auto list = NewAchievementList();
    list[static_cast<std::size_t>(Achievement::DayHighest)].Progress = highest;
    list[static_cast<std::size_t>(Achievement::GameOversCount)].Progress = 2;
    return ToCompactJson(list);
}

// A run that ended on day 17 with the store pending, as the end of a run leaves it: no deck,
// no quest waiting to be shown, the highest day raised to 17. The quests still under way and
// the gold stay until the store is left.
void EndedRun(GameDataText& d) {
    // This day and the highest day below must stay equal: a highest day under the current one is a
    // sign that the run goes on, and the repair would clear the store flag.
    d.day = 17;
    d.gold = 40;
    d.units = Roster({Adventurer("A")});
    // A quest still away does not count as such a sign; the repair accepts it beside a pending
    // store.
    QuestData away = Quest("Escort the merchant", 2);
    away.Unit1Id = "A";
    d.questsInProgress = ToCompactJson(std::vector<QuestData>{away});
    // The JSON text null stands for no deck. A dealt deck would make the repair clear the store
    // flag.
    d.paperDecisionData = "null";
    d.achievementData = AchievementsWithHighestDay(17);
    d.newGamePlusStore = true;
}

// Uses EXPECT because a fatal ASSERT needs a function returning void. When the record is missing,
// the failure is noted and a default record is returned, so the caller's comparison still runs
// without an exception.
DayEndData StoredDayEnd(const GameData& d) {
    const auto dayEnd = d.dayEndData;
    EXPECT_TRUE(dayEnd.has_value());
    return dayEnd.value_or(DayEndData{});
}

// One damage to an otherwise whole run, and what the repaired run holds.
struct Damage {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Works on the raw state before it is written, with records as text.
    std::function<void(GameDataText&)> damage;
    // Gets the state as the started game holds it. A fatal ASSERT in here leaves only this
    // function; the test goes on to its checks of the kept copy.
    std::function<void(const GameData&)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Damage. Without it a failing case would be printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// A new case needs only an entry here. Its damage must still leave records that can be read, such
// as a wrong number: a class outside its enumeration, for example, is refused and not repaired.
std::vector<Damage> Damages() {
    return {
        {"NegativeGold", [](GameDataText& d) { d.gold = -5; }, [](const GameData& d) { EXPECT_EQ(d.gold, 0); }},
        {"MotivationAboveFive",
         [](GameDataText& d) {
             UnitData unit = Adventurer("A");
             // Motivation runs from 1 to 5, so 6 comes back as 5.
             unit.Motivation = 6;
             d.units = Roster({unit});
         },
         [](const GameData& d) { EXPECT_EQ(d.units.at(0).Motivation, 5); }},
        {"NegativeMotivation",
         [](GameDataText& d) {
             UnitData unit = Adventurer("A");
             // The lower end is 1 and not 0, so -3 comes back as 1.
             unit.Motivation = -3;
             d.units = Roster({unit});
         },
         [](const GameData& d) { EXPECT_EQ(d.units.at(0).Motivation, 1); }},
        {"UnknownTraitsAmongKnownOnes",
         [](GameDataText& d) {
             UnitData unit = Adventurer("A");
             // The two numbers outside the enumeration are dropped one by one; the known traits
             // around them stay, in their order.
             unit.Traits = {Trait::Strong, static_cast<Trait>(42), static_cast<Trait>(-1), Trait::Greedy};
             d.units = Roster({unit});
         },
         [](const GameData& d) {
             EXPECT_EQ(d.units.at(0).Traits, (std::vector<Trait>{Trait::Strong, Trait::Greedy}));
         }},
        {"RosterOverCapacity",
         [](GameDataText& d) {
             d.units = Roster({Adventurer("A"), Adventurer("B"), Adventurer("C"), Adventurer("D")});
             // Four adventurers against room for two: the capacity is raised to 4, so that nobody
             // is taken from the player.
             d.unitCapacity = 2;
         },
         [](const GameData& d) {
             EXPECT_EQ(d.unitCapacity, 4);
             EXPECT_EQ(d.units.size(), 4u);
         }},
        {"NegativeCapacity", [](GameDataText& d) { d.unitCapacity = -1; }, [](const GameData& d) { EXPECT_EQ(d.unitCapacity, 0); }},
        {"DayAtTheLargestInt", [](GameDataText& d) { d.day = INT_MAX; }, [](const GameData& d) { EXPECT_EQ(d.day, MAX_DAY); }},
        {"NegativeDay", [](GameDataText& d) { d.day = -4; }, [](const GameData& d) { EXPECT_EQ(d.day, 0); }},
        {"SlotsBoughtPastTheOffer", [](GameDataText& d) { d.unitSlotsBought = 5000; },
         [](const GameData& d) { EXPECT_EQ(d.unitSlotsBought, HiringRules::MAX_SLOTS_BOUGHT); }},
        {"UnitLevelAtTheLargestInt",
         [](GameDataText& d) {
             UnitData unit = Adventurer("A");
             // Three faults in one unit, each mended on its own, while the first affinity keeps
             // its 3 to show that sound neighbours are left alone.
             unit.Level = INT_MAX;
             unit.Experience = -7;
             unit.Affinities[1].Value = INT_MAX;
             d.units = Roster({unit});
         },
         [](const GameData& d) {
             const UnitData unit = d.units.at(0);
             EXPECT_EQ(unit.Level, MAX_UNIT_LEVEL);
             EXPECT_EQ(unit.Experience, 0);
             EXPECT_EQ(unit.Affinities[1].Value, MAX_AFFINITY_VALUE);
             EXPECT_EQ(unit.Affinities[0].Value, 3);
         }},
        {"GuildLevelPastTheLast",
         [](GameDataText& d) { d.guildData = ToCompactJson(GuildData{5000, 0, -8, {{ObjectiveType::HireUnit, 3}}}); },
         [](const GameData& d) {
             // The guild record is optional, so the fatal check has to come before it is
             // dereferenced.
             const auto guild = d.guildData;
             ASSERT_TRUE(guild.has_value());
             EXPECT_EQ(guild->Level, MAX_GUILD_LEVEL);
             EXPECT_EQ(guild->ObjectiveProgress, 0);
         }},
        {"QuestInProgressOutOfRange",
         [](GameDataText& d) {
             QuestData quest;
             quest.JobName = "Slay the dragon";
             quest.Difficulty = 2;
             // Each number goes to the nearest end of its range: the time to its maximum, -2 days
             // elapsed to 0, a chance of 400 to 100, a reward of -50 to 0.
             quest.Time = INT_MAX;
             quest.DaysElapsed = -2;
             quest.SuccessChance = 400;
             quest.RewardGold = -50;
             d.questsInProgress = ToCompactJson(std::vector<QuestData>{quest});
         },
         [](const GameData& d) {
             const QuestData quest = d.questsInProgress.at(0);
             EXPECT_EQ(quest.Time, MAX_QUEST_TIME);
             EXPECT_EQ(quest.DaysElapsed, 0);
             EXPECT_EQ(quest.SuccessChance, 100);
             EXPECT_EQ(quest.RewardGold, 0);
         }},
        {"DeckApplicantAndClaimsOutOfRange",
         [](GameDataText& d) {
             // The repair also has to reach into the cards of the deck: the applicant's unit
             // follows the same rules as one on the roster, claimed traits are filtered too, and
             // the request beside it must come through unchanged.
             ResumeData resume;
             resume.UnitData = Adventurer("R");
             resume.UnitData.Motivation = 9;
             resume.FakeTraits = {static_cast<Trait>(77), Trait::Fast};
             RequestData request;
             request.UnitDataId = "ASSISTANT";
             request.Text = "Fine as it is";
             d.paperDecisionData = PaperDecisionsToText({resume, request});
         },
         [](const GameData& d) {
             const auto deck = d.paperDecisionData;
             ASSERT_TRUE(deck.has_value());
             ASSERT_EQ(deck->size(), 2u);
             // std::get throws when the card is of another type, so these lines also check that
             // the cards kept their order.
             const auto& resume = std::get<ResumeData>(deck->at(0));
             EXPECT_EQ(resume.UnitData.Motivation, 5);
             EXPECT_EQ(resume.FakeTraits, std::vector<Trait>{Trait::Fast});
             EXPECT_EQ(std::get<RequestData>(deck->at(1)).Text, "Fine as it is");
         }},
        {"MotivationRunOutOnTheRosterAndOfAnApplicant",
         [](GameDataText& d) {
             UnitData worn = Adventurer("A");
             worn.Motivation = 0;
             UnitData lowest = Adventurer("B");
             lowest.Motivation = INT_MIN;
             lowest.Fatigued = true;
             d.units = Roster({worn, lowest});
             ResumeData resume;
             resume.UnitData = Adventurer("R");
             resume.UnitData.Motivation = 0;
             d.paperDecisionData = PaperDecisionsToText({resume});
         },
         [](const GameData& d) {
             // The lowest level with a face of its own; a fatigue stays as it was.
             const auto roster = d.units;
             EXPECT_EQ(roster.at(0).Motivation, 1);
             EXPECT_FALSE(roster.at(0).Fatigued);
             EXPECT_EQ(roster.at(1).Motivation, 1);
             EXPECT_TRUE(roster.at(1).Fatigued);
             const auto deck = d.paperDecisionData;
             ASSERT_TRUE(deck.has_value());
             EXPECT_EQ(std::get<ResumeData>(deck->at(0)).UnitData.Motivation, 1);
         }},
        {"RarityAndDifficultyOutsideTheirMarks",
         [](GameDataText& d) {
             UnitData none = Adventurer("A");
             // Rarity and difficulty both run from 1 to 3. Values below go to 1 and values above
             // to 3, on the roster, in the deck and among the quests under way alike.
             none.Potential = 0;
             d.units = Roster({none});
             ResumeData resume;
             resume.UnitData = Adventurer("R");
             resume.UnitData.Potential = 9;
             d.paperDecisionData = PaperDecisionsToText({resume, Quest("Clear the cellar", 0)});
             d.questsInProgress = ToCompactJson(std::vector<QuestData>{Quest("Slay the hydra", INT_MAX)});
         },
         [](const GameData& d) {
             EXPECT_EQ(d.units.at(0).Potential, 1);
             const auto deck = d.paperDecisionData;
             ASSERT_TRUE(deck.has_value());
             EXPECT_EQ(std::get<ResumeData>(deck->at(0)).UnitData.Potential, 3);
             EXPECT_EQ(std::get<QuestData>(deck->at(1)).Difficulty, 1);
             EXPECT_EQ(d.questsInProgress.at(0).Difficulty, 3);
         }},
        {"ExperienceAtOrPastTheNextLevel",
         [](GameDataText& d) {
             UnitData due = Adventurer("A");
             due.Level = 2;
             due.Experience = 5;
             UnitData none = Adventurer("B");
             // The limit on experience depends on the level, so it is taken from the mended one:
             // level 0 becomes 1, which needs 3, and 100000000 is cut to 2.
             none.Level = 0;
             none.Experience = 100000000;
             d.units = Roster({due, none});
         },
         [](const GameData& d) {
             // Short of what the level needs (level 2 needs 5, level 1 needs 3).
             const auto roster = d.units;
             EXPECT_EQ(roster.at(0).Level, 2);
             EXPECT_EQ(roster.at(0).Experience, 4);
             EXPECT_EQ(roster.at(1).Level, 1);
             EXPECT_EQ(roster.at(1).Experience, 2);
         }},
        {"AnAdventurerTwiceOnTheRoster",
         [](GameDataText& d) {
             UnitData again = Adventurer("A");
             // A different level under the same Id, so that the comparison below can tell which of
             // the two entries was kept.
             again.Level = 9;
             d.units = Roster({Adventurer("A"), Adventurer("B"), again});
         },
         [](const GameData& d) {
             // The first entry is the one every look-up has found.
             const auto roster = d.units;
             ASSERT_EQ(roster.size(), 2u);
             EXPECT_EQ(roster[0], Adventurer("A"));
             EXPECT_EQ(roster[1].Id, "B");
         }},
        {"RequestAmountsBelowZero",
         [](GameDataText& d) {
             RequestData request = Errand("Lend me some gold?");
             request.RequirementType = RequestRequirementType::Gold;
             request.RequirementAmount = INT_MIN;
             request.AcceptResultType = RequestRewardType::GoldUp;
             request.AcceptResultAmount = -40;
             request.RejectResultType = RequestRewardType::MotivationDownAll;
             // Already in range, to show that only the amounts below zero are set to 0.
             request.RejectResultAmount = 1;
             d.paperDecisionData = PaperDecisionsToText({request});
         },
         [](const GameData& d) {
             const auto deck = d.paperDecisionData;
             ASSERT_TRUE(deck.has_value());
             const auto& request = std::get<RequestData>(deck->at(0));
             EXPECT_EQ(request.RequirementAmount, 0);
             EXPECT_EQ(request.AcceptResultAmount, 0);
             EXPECT_EQ(request.RejectResultAmount, 1);
         }},
        {"DayGoldPastWhatADayBrings",
         [](GameDataText& d) {
             // The second and fourth amounts may be negative and have no lower limit here, so
             // their INT_MIN must survive while the amounts around them are mended.
             d.dayEndData = ToCompactJson(DayEndData{5, INT_MIN, 2147483600, INT_MIN, -1, -3, -7, false});
         },
         [](const GameData& d) {
             // Spent at most 0, earned at least 0, and no more chest gold than a day can bring.
             EXPECT_EQ(StoredDayEnd(d), (DayEndData{0, INT_MIN, MAX_DAY_CHEST_GOLD, INT_MIN, 0, 0, 0, false}));
         }},
        {"ChestGoldWrappedBelowZero",
         [](GameDataText& d) { d.dayEndData = ToCompactJson(DayEndData{-300, 0, -2147483466, 150, 0, 0, 900, true}); },
         [](const GameData& d) { EXPECT_EQ(StoredDayEnd(d), (DayEndData{-300, 0, 0, 150, 0, 0, 900, true})); }},
        {"ChestCooldownAtTheLargestInt",
         [](GameDataText& d) { d.treasureChestData = ToCompactJson(TreasureChestData{INT_MAX, 1}); },
         [](const GameData& d) {
             // The cooldown is cut to 3; the second value is in range and stays 1.
             EXPECT_EQ(d.treasureChestData, (TreasureChestData{3, 1}));
         }},
        {"StorePendingWithTheDaysDeckDealt",
         [](GameDataText& d) {
             EndedRun(d);
             // Has to follow EndedRun, which sets the deck to null. The dealt deck is then the one
             // thing that contradicts the pending store.
             d.paperDecisionData = PaperDecisionsToText({Errand("Still on the desk")});
         },
         [](const GameData& d) {
             // Only the flag gives way. The day and the deck stay, so the player goes on with the
             // run.
             EXPECT_FALSE(d.newGamePlusStore);
             EXPECT_EQ(d.day, 17);
             EXPECT_EQ(d.paperDecisionData->size(), 1u);
         }},
        {"StorePendingWithFinishedQuestsToShow",
         [](GameDataText& d) {
             EndedRun(d);
             QuestCompleteTracker tracker;
             tracker.CompletedQuest = {Quest("Find the lost ring", 1)};
             tracker.CompletedQuest[0].RewardGold = 300;
             d.questCompleteTracker = ToCompactJson(tracker);
         },
         [](const GameData& d) {
             EXPECT_FALSE(d.newGamePlusStore);
             // The rewards are still to be paid when the quests are shown.
             EXPECT_EQ(d.questCompleteTracker->CompletedQuest.at(0).RewardGold, 300);
             EXPECT_EQ(d.units.size(), 1u);
         }},
        {"StorePendingPastTheHighestDay",
         [](GameDataText& d) {
             EndedRun(d);
             // Replaces the list that EndedRun wrote. A run that had ended on day 17 would have
             // raised the highest day to 17, so 12 shows it is still going.
             d.achievementData = AchievementsWithHighestDay(12);
         },
         [](const GameData& d) {
             EXPECT_FALSE(d.newGamePlusStore);
             EXPECT_EQ(d.questsInProgress.size(), 1u);
         }},
        {"OverlongRequestText",
         [](GameDataText& d) {
             RequestData request;
             request.UnitDataId = "ASSISTANT";
             // A two-byte letter at the cut: the text is cut before it, not through it.
             request.Text = std::string(MAX_STORED_TEXT_BYTES - 1, 'w') + "\xC3\xA9" + std::string(120000, 'w');
             d.paperDecisionData = PaperDecisionsToText({request});
         },
         [](const GameData& d) {
             const auto deck = d.paperDecisionData;
             ASSERT_TRUE(deck.has_value());
             // Only the first of the letter's two bytes would fit under the limit. Keeping it
             // would leave invalid UTF-8, so the text ends one byte short of the limit.
             EXPECT_EQ(std::get<RequestData>(deck->at(0)).Text, std::string(MAX_STORED_TEXT_BYTES - 1, 'w'));
         }},
    };
}
} // namespace

// Takes each damage through a save file and a started game, which covers the log, the kept copy
// and the rewritten save as well as the repair itself.
class SaveRepairTest : public StateFixture, public ::testing::WithParamInterface<Damage> {
protected:
    // Looks in the folder by name. The order of directory entries is unspecified, so a caller
    // should check the count before it relies on the first one.
    std::vector<fs::path> KeptRepaired() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("data.game.repaired-")) kept.push_back(entry.path());
        }
        return kept;
    }
};

TEST_P(SaveRepairTest, IsRepairedLoggedAndTheOriginalKept) {
    GameDataText damaged;
    // Set before the damage is done, so that a case about gold can overwrite it.
    damaged.gold = 321;
    GetParam().damage(damaged);
    // Held on to for the comparison with the kept copy, which must match it byte for byte.
    const std::string original = GameDataToJson(damaged);
    WriteFile(original);

    // Must be in place before the start, because the repairs are logged while the save loads.
    ScopedLogCapture log;
    Start();
    // At least one and not exactly one, since a case may hold several faults.
    EXPECT_GE(log.Count(REPAIRED + SaveFile().string() + ": "), 1);
    EXPECT_TRUE(KeptAside().empty()) << "a repairable save is not thrown away";
    const GameData loaded = LoadUtility::GetGameData();
    GetParam().check(loaded);

    const auto kept = KeptRepaired();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(kept[0]), original);

    // The repaired run is the save now: it reads back as it is, with nothing left to repair.
    ScopedLogCapture again;
    // Reads what the first start left on disk. Had the repaired state stayed in memory only, the
    // damage would be found and logged again.
    Restart();
    EXPECT_EQ(again.Count(REPAIRED), 0);
    EXPECT_EQ(LoadUtility::GetGameData(), loaded);
    // Still the one copy: a start that repairs nothing keeps nothing.
    EXPECT_EQ(KeptRepaired().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, SaveRepairTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveRepair, AWholeRunInRangeNeedsNoRepairAndEachFaultGetsItsOwnLine) {
    GameDataText data;
    // A default state must give no lines, or a sound save would be reported as repaired.
    EXPECT_TRUE(RepairGameData(data).empty());

    UnitData unit = Adventurer("A");
    unit.Motivation = 6;
    unit.Traits = {static_cast<Trait>(50)};
    data.units = Roster({unit});
    data.gold = -1;
    const auto lines = RepairGameData(data);
    // Three faults give three lines, in the repair's own order: gold comes first although it was
    // damaged last. The fatal check guards the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "gold -1 set to 0");
    EXPECT_EQ(lines[1], "units: adventurer A Motivation 6 set to 5");
    EXPECT_EQ(lines[2], "units: adventurer A unknown trait 50 in Traits dropped");
}

TEST(SaveRepair, AnEndedRunKeepsItsPendingStoreAndEachSignOfARunUnderWayIsNamed) {
    GameDataText ended;
    EndedRun(ended);
    // With none of the signs of a running game present, the pending store is legitimate and must
    // survive.
    EXPECT_TRUE(RepairGameData(ended).empty());
    EXPECT_TRUE(ended.newGamePlusStore);

    // A first run that never reached its end has no highest day yet.
    GameDataText under = ended;
    // The new list has a highest day of 0, which is below day 17 and so gives the third of the
    // signs named in the line.
    under.achievementData = ToCompactJson(NewAchievementList());
    under.paperDecisionData = PaperDecisionsToText({Errand("Still on the desk")});
    QuestCompleteTracker tracker;
    tracker.CompletedQuest = {Quest("Find the lost ring", 1)};
    under.questCompleteTracker = ToCompactJson(tracker);
    const auto lines = RepairGameData(under);
    // All three signs share a single line, since there is one change to report: the flag.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "newGamePlusStore true set to false: the run is still under way (the day's deck is dealt, "
                        "finished quests wait to be shown, the highest day reached (0) is below the day (17))");
    EXPECT_FALSE(under.newGamePlusStore);
}

TEST(SaveRepair, TheRepairedLinesNameWhatWasDone) {
    GameDataText data;
    data.units = Roster({Adventurer("A"), Adventurer("A")});
    data.treasureChestData = ToCompactJson(TreasureChestData{INT_MAX, 0});
    data.dayEndData = ToCompactJson(DayEndData{0, 0, -2147483466, 0, 0, 0, 0, false});
    const auto lines = RepairGameData(data);
    // Compares the whole list, so an extra line would fail too. The day's record is reported
    // before the chest although it was damaged after it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "units: adventurer A was on the roster more than once; the later entry was dropped",
                         "dayEndData: day's gold TreasureChestGold -2147483466 set to 0",
                         "treasureChestData: treasure chest Cooldown 2147483647 set to 3",
                     }));
}

// Whatever number a save holds, what the load lets through has a picture: every look-up of a
// face, a rarity, a class, an element or a difficulty by a stored number finds one in the
// content, so no screen is left without its card.
TEST(SaveRepair, EveryNumberTheLoadLetsThroughHasItsPicture) {
    // Covers both sides of each end of the ranges 1 to 5 and 1 to 3, and the extremes of int.
    const int stored[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 9, INT_MAX};
    std::vector<UnitData> roster;
    std::vector<PaperDecision> deck;
    for (const int number : stored) {
        for (const bool fatigued : {false, true}) {
            // The Ids must differ, because a repeated one would be dropped as a duplicate. Eleven
            // numbers, each with and without fatigue, give U0 to U21.
            UnitData unit = Adventurer("U" + std::to_string(roster.size()));
            unit.Motivation = number;
            unit.Potential = number;
            unit.Fatigued = fatigued;
            roster.push_back(unit);
        }
        ResumeData resume;
        resume.UnitData = Adventurer("R" + std::to_string(deck.size()));
        resume.UnitData.Motivation = number;
        resume.UnitData.Potential = number;
        deck.emplace_back(resume);
        deck.emplace_back(Quest("Quest " + std::to_string(number), number));
    }
    GameDataText data;
    data.units = Roster(roster);
    // Matches the 22 units, so that the capacity is not a fault of its own.
    data.unitCapacity = static_cast<int>(roster.size());
    data.paperDecisionData = PaperDecisionsToText(deck);
    std::vector<std::string> repairs;
    // Reads, repairs and validates the text with no file or running game; the repair lines are
    // collected in the vector.
    const GameData loaded = FileDataHandler::ReadSaveText(GameDataToJson(data), false, &repairs);
    // Makes sure the bad numbers really reached the repair; otherwise the checks below would prove
    // little.
    EXPECT_FALSE(repairs.empty());

    const fs::path content = GUILDHALL_CONTENT_DIR;
    // Takes the look-up as a function so that an exception is reported with its description and
    // the remaining checks go on. The picture's name then stays empty, the path is the content
    // folder itself, and the second check fails as well.
    const auto expectPicture = [&](const std::function<std::string()>& lookUp, const std::string& what) {
        std::string picture;
        EXPECT_NO_THROW(picture = lookUp()) << what;
        EXPECT_TRUE(fs::is_regular_file(content / picture)) << what << ": " << picture;
    };
    // Rarity has no picture look-up here, so its range is checked in place of a file.
    const auto expectShown = [&](const UnitData& unit) {
        const std::string what = unit.Id + " motivation " + std::to_string(unit.Motivation) + ", rarity " +
                                 std::to_string(unit.Potential);
        expectPicture([&] { return UtilGeneral::GetMotivationSpriteForUnit(unit); }, what);
        expectPicture([&] { return UtilGeneral::GetClassSprite(unit.Class); }, what);
        for (const Affinity& affinity : unit.Affinities) {
            expectPicture([&] { return UtilGeneral::GetAffinitySprite(affinity.Type); }, what);
        }
        // One of the three rarity displays shows.
        EXPECT_GE(unit.Potential, 1) << what;
        EXPECT_LE(unit.Potential, 3) << what;
    };
    for (const UnitData& unit : loaded.units) expectShown(unit);
    const auto dealt = loaded.paperDecisionData;
    ASSERT_TRUE(dealt.has_value());
    // Cards are mended but not dropped: eleven numbers with two cards each must still be 22.
    ASSERT_EQ(dealt->size(), deck.size());
    for (const PaperDecision& card : *dealt) {
        // std::get_if gives null for a card of another type, so each card goes only through the
        // branch that fits it.
        if (const auto* resume = std::get_if<ResumeData>(&card)) expectShown(resume->UnitData);
        if (const auto* quest = std::get_if<QuestData>(&card)) {
            expectPicture([&] { return UtilGeneral::GetDifficultySprite(quest->Difficulty); }, quest->JobName);
        }
    }
}

TEST(SaveRepair, StructuralDamageIsLeftForTheValidationToRefuse) {
    GameDataText data;
    // A class outside its enumeration cannot be guessed: the text stays, repairs and all.
    data.units = R"([{"Id":"A","Name":"B","Class":9,"Traits":[77],"ImageFileName":"m.png","Level":1,"Experience":0,)"
                 R"("Affinities":[],"Potential":1,"Motivation":6,"Fatigued":false,"HireCost":5}])";
    const std::string before = data.units;
    RepairGameData(data);
    // Not even the trait 77 and the motivation 6 are mended, though both would be in a unit that
    // can be read: a roster with such a fault is left as a whole.
    EXPECT_EQ(data.units, before);
    // The reader throws instead of returning a half-mended state. The null pointer is for a caller
    // that does not want the repair lines.
    EXPECT_THROW(FileDataHandler::ReadSaveText(GameDataToJson(data), false, nullptr), std::exception);
}
