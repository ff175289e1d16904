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
#include "core/StoredText.h"
#include "platform/Log.h"
#include "units/HiringRules.h"

namespace fs = std::filesystem;

namespace {
const std::string REPAIRED = "Repaired the save file ";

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

std::string Roster(const std::vector<UnitData>& units) { return ToCompactJson(units); }

// One damage to an otherwise whole run, and what the repaired run holds.
struct Damage {
    const char* name;
    std::function<void(GameData&)> damage;
    std::function<void(const GameData&)> check;
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

std::vector<Damage> Damages() {
    return {
        {"NegativeGold", [](GameData& d) { d.gold = -5; }, [](const GameData& d) { EXPECT_EQ(d.gold, 0); }},
        {"MotivationAboveFive",
         [](GameData& d) {
             UnitData unit = Adventurer("A");
             unit.Motivation = 6;
             d.units = Roster({unit});
         },
         [](const GameData& d) { EXPECT_EQ(ReadStoredList<UnitData>(d.units).at(0).Motivation, 5); }},
        {"NegativeMotivation",
         [](GameData& d) {
             UnitData unit = Adventurer("A");
             unit.Motivation = -3;
             d.units = Roster({unit});
         },
         [](const GameData& d) { EXPECT_EQ(ReadStoredList<UnitData>(d.units).at(0).Motivation, 1); }},
        {"UnknownTraitsAmongKnownOnes",
         [](GameData& d) {
             UnitData unit = Adventurer("A");
             unit.Traits = {Trait::Strong, static_cast<Trait>(42), static_cast<Trait>(-1), Trait::Greedy};
             d.units = Roster({unit});
         },
         [](const GameData& d) {
             EXPECT_EQ(ReadStoredList<UnitData>(d.units).at(0).Traits, (std::vector<Trait>{Trait::Strong, Trait::Greedy}));
         }},
        {"RosterOverCapacity",
         [](GameData& d) {
             d.units = Roster({Adventurer("A"), Adventurer("B"), Adventurer("C"), Adventurer("D")});
             d.unitCapacity = 2;
         },
         [](const GameData& d) {
             EXPECT_EQ(d.unitCapacity, 4);
             EXPECT_EQ(ReadStoredList<UnitData>(d.units).size(), 4u);
         }},
        {"NegativeCapacity", [](GameData& d) { d.unitCapacity = -1; }, [](const GameData& d) { EXPECT_EQ(d.unitCapacity, 0); }},
        {"DayAtTheLargestInt", [](GameData& d) { d.day = INT_MAX; }, [](const GameData& d) { EXPECT_EQ(d.day, MAX_DAY); }},
        {"NegativeDay", [](GameData& d) { d.day = -4; }, [](const GameData& d) { EXPECT_EQ(d.day, 0); }},
        {"SlotsBoughtPastTheOffer", [](GameData& d) { d.unitSlotsBought = 5000; },
         [](const GameData& d) { EXPECT_EQ(d.unitSlotsBought, HiringRules::MAX_SLOTS_BOUGHT); }},
        {"UnitLevelAtTheLargestInt",
         [](GameData& d) {
             UnitData unit = Adventurer("A");
             unit.Level = INT_MAX;
             unit.Experience = -7;
             unit.Affinities[1].Value = INT_MAX;
             d.units = Roster({unit});
         },
         [](const GameData& d) {
             const UnitData unit = ReadStoredList<UnitData>(d.units).at(0);
             EXPECT_EQ(unit.Level, MAX_UNIT_LEVEL);
             EXPECT_EQ(unit.Experience, 0);
             EXPECT_EQ(unit.Affinities[1].Value, MAX_AFFINITY_VALUE);
             EXPECT_EQ(unit.Affinities[0].Value, 3);
         }},
        {"GuildLevelPastTheLast",
         [](GameData& d) { d.guildData = ToCompactJson(GuildData{5000, 0, -8, {{ObjectiveType::HireUnit, 3}}}); },
         [](const GameData& d) {
             const auto guild = ReadStoredRecord<GuildData>(d.guildData);
             ASSERT_TRUE(guild.has_value());
             EXPECT_EQ(guild->Level, MAX_GUILD_LEVEL);
             EXPECT_EQ(guild->ObjectiveProgress, 0);
         }},
        {"QuestInProgressOutOfRange",
         [](GameData& d) {
             QuestData quest;
             quest.JobName = "Slay the dragon";
             quest.Difficulty = 2;
             quest.Time = INT_MAX;
             quest.DaysElapsed = -2;
             quest.SuccessChance = 400;
             quest.RewardGold = -50;
             d.questsInProgress = ToCompactJson(std::vector<QuestData>{quest});
         },
         [](const GameData& d) {
             const QuestData quest = ReadStoredList<QuestData>(d.questsInProgress).at(0);
             EXPECT_EQ(quest.Time, MAX_QUEST_TIME);
             EXPECT_EQ(quest.DaysElapsed, 0);
             EXPECT_EQ(quest.SuccessChance, 100);
             EXPECT_EQ(quest.RewardGold, 0);
         }},
        {"DeckApplicantAndClaimsOutOfRange",
         [](GameData& d) {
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
             const auto deck = ReadStoredPaperDecisions(d.paperDecisionData);
             ASSERT_TRUE(deck.has_value());
             ASSERT_EQ(deck->size(), 2u);
             const auto& resume = std::get<ResumeData>(deck->at(0));
             EXPECT_EQ(resume.UnitData.Motivation, 5);
             EXPECT_EQ(resume.FakeTraits, std::vector<Trait>{Trait::Fast});
             EXPECT_EQ(std::get<RequestData>(deck->at(1)).Text, "Fine as it is");
         }},
        {"OverlongRequestText",
         [](GameData& d) {
             RequestData request;
             request.UnitDataId = "ASSISTANT";
             // A two-byte letter at the cut: the text is cut before it, not through it.
             request.Text = std::string(MAX_STORED_TEXT_BYTES - 1, 'w') + "\xC3\xA9" + std::string(120000, 'w');
             d.paperDecisionData = PaperDecisionsToText({request});
         },
         [](const GameData& d) {
             const auto deck = ReadStoredPaperDecisions(d.paperDecisionData);
             ASSERT_TRUE(deck.has_value());
             EXPECT_EQ(std::get<RequestData>(deck->at(0)).Text, std::string(MAX_STORED_TEXT_BYTES - 1, 'w'));
         }},
    };
}
} // namespace

class SaveRepairTest : public StateFixture, public ::testing::WithParamInterface<Damage> {
protected:
    std::vector<fs::path> KeptRepaired() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("data.game.repaired-")) kept.push_back(entry.path());
        }
        return kept;
    }
};

TEST_P(SaveRepairTest, IsRepairedLoggedAndTheOriginalKept) {
    GameData damaged;
    damaged.gold = 321;
    GetParam().damage(damaged);
    const std::string original = GameDataToJson(damaged);
    WriteFile(original);

    ScopedLogCapture log;
    Start();
    EXPECT_GE(log.Count(REPAIRED + SaveFile().string() + ": "), 1);
    EXPECT_TRUE(KeptAside().empty()) << "a repairable save is not thrown away";
    const GameData loaded = LoadUtility::GetGameData();
    GetParam().check(loaded);

    const auto kept = KeptRepaired();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(kept[0]), original);

    // The repaired run is the save now: it reads back as it is, with nothing left to repair.
    ScopedLogCapture again;
    Restart();
    EXPECT_EQ(again.Count(REPAIRED), 0);
    EXPECT_EQ(LoadUtility::GetGameData(), loaded);
    EXPECT_EQ(KeptRepaired().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, SaveRepairTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveRepair, AWholeRunInRangeNeedsNoRepairAndEachFaultGetsItsOwnLine) {
    GameData data;
    EXPECT_TRUE(RepairGameData(data).empty());

    UnitData unit = Adventurer("A");
    unit.Motivation = 6;
    unit.Traits = {static_cast<Trait>(50)};
    data.units = Roster({unit});
    data.gold = -1;
    const auto lines = RepairGameData(data);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "gold -1 set to 0");
    EXPECT_EQ(lines[1], "units: adventurer A Motivation 6 set to 5");
    EXPECT_EQ(lines[2], "units: adventurer A unknown trait 50 in Traits dropped");
}

TEST(SaveRepair, StructuralDamageIsLeftForTheValidationToRefuse) {
    GameData data;
    // A class outside its enumeration cannot be guessed: the text stays, repairs and all.
    data.units = R"([{"Id":"A","Name":"B","Class":9,"Traits":[77],"ImageFileName":"m.png","Level":1,"Experience":0,)"
                 R"("Affinities":[],"Potential":1,"Motivation":6,"Fatigued":false,"HireCost":5}])";
    const std::string before = data.units;
    RepairGameData(data);
    EXPECT_EQ(data.units, before);
    EXPECT_THROW(FileDataHandler::ReadSaveText(GameDataToJson(data), false, nullptr), std::exception);
}
