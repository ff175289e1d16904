#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/GameError.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/QuestCompleteTracker.h"
#include "records/RecordFields.h"
#include "records/RecordJson.h"
#include "records/RequestData.h"
#include "records/ResumeData.h"
#include "records/TreasureChestData.h"

// Every saved record is written and read through its one list of fields: with each of the three
// writers it must give the text the save file has always held, and read that text back whole;
// a record with a key missing or holding the wrong kind of value must be refused.
namespace {

using Ordered = nlohmann::ordered_json;
using Sorted = nlohmann::json;

// Every field away from its default, so that a field left out of a list, or listed with
// another's member, shows in the text.
Affinity SampleAffinity() { return {AffinityType::Fire, -3}; }

UnitData SampleUnit() {
    UnitData unit;
    unit.Id = "K3Y9QW2M";
    unit.Name = "Oda \"the Quick\"";
    unit.Class = UnitClass::Rogue;
    unit.Traits = {Trait::Fast, Trait::Cautious};
    unit.ImageFileName = "male7.png";
    unit.Level = 12;
    unit.Experience = 3;
    unit.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 2}};
    unit.Potential = 4;
    unit.Motivation = 7;
    unit.Fatigued = true;
    unit.HireCost = 199;
    return unit;
}

ResumeData SampleResume() { return {SampleUnit(), true, {Trait::Greedy}}; }

RequestData SampleRequest() {
    return {"ASSISTANT", "Buy me\na sword", RequestRequirementType::Gold, 150, RequestRewardType::StatUp, 2, "Thanks",
            RequestRewardType::MotivationDownAll, 1, "Pity"};
}

QuestData SampleQuest() {
    QuestData quest;
    quest.JobName = "Slay the dragon";
    quest.RewardGold = 420;
    quest.RewardExp = 3;
    quest.PartyLimit = 3;
    quest.Difficulty = 2;
    quest.Time = 5;
    quest.DaysElapsed = 1;
    quest.ReqWarrior = true;
    quest.ReqArcher = true;
    quest.ReqMage = true;
    quest.ReqRogue = true;
    quest.ReqEarth = 1;
    quest.ReqFire = 4;
    quest.ReqWater = 2;
    quest.Unit1Id = "AAAAAAAA";
    quest.Unit2Id = "";
    quest.Unit4Id = "DDDDDDDD";
    quest.SuccessChance = 85;
    quest.IsSuccessful = true;
    return quest;
}

LevelledUnitTracker SampleLevelled() { return {{{1, 0}, {2, 1}}, 14, 6, {9, 4}, "K3Y9QW2M"}; }

QuestCompleteTracker SampleTracker() { return {{SampleQuest()}, 1, {SampleLevelled()}}; }

ObjectiveInfo SampleObjective() { return {ObjectiveType::QuestSuccess, 3}; }

GuildData SampleGuild(bool giftDue) { return {6, 1, 2, {{ObjectiveType::HireUnit, 2}, SampleObjective()}, giftDue}; }

GuildData SampleCountingGuild() {
    GuildData guild = SampleGuild(false);
    guild.GoldEarned = 5120;
    guild.QuestsWon = 0;
    return guild;
}

TreasureChestData SampleChest(bool found) { return {3, 2, found}; }

AchievementData SampleAchievement() { return {Achievement::GuildLevel, 17, true}; }

DayEndData SampleDayEnd() { return {-200, -50, 248, -30, 75, 500, 900, true}; }

// The save file's form of each sample, as the game has always written it.
const std::string UnitText =
    R"({"Id":"K3Y9QW2M","Name":"Oda \"the Quick\"","Class":3,"Traits":[20,41],"ImageFileName":"male7.png",)"
    R"("Level":12,"Experience":3,"Affinities":[{"Type":1,"Value":1},{"Type":2,"Value":2}],"Potential":4,)"
    R"("Motivation":7,"Fatigued":true,"HireCost":199})";
const std::string QuestText =
    R"({"JobName":"Slay the dragon","RewardGold":420,"RewardExp":3,"PartyLimit":3,"Difficulty":2,"Time":5,)"
    R"("DaysElapsed":1,"ReqWarrior":true,"ReqArcher":true,"ReqMage":true,"ReqRogue":true,"ReqEarth":1,"ReqFire":4,)"
    R"("ReqWater":2,"Unit1Id":"AAAAAAAA","Unit2Id":"","Unit3Id":null,"Unit4Id":"DDDDDDDD","SuccessChance":85,)"
    R"("IsSuccessful":true})";
const std::string LevelledText = R"({"LevelledValues":[[1,0],[2,1]],"Level":14,"Exp":6,"PostValues":[9,4],"Id":"K3Y9QW2M"})";
const std::string GuildText =
    R"({"Level":6,"CurrentObjectiveIndex":1,"ObjectiveProgress":2,"ObjectiveInfos":[{"Type":0,"RequirementAmount":2},)"
    R"({"Type":4,"RequirementAmount":3}])";

template <class Record>
struct Case {
    const char* What;
    Record Sample;
    std::string Text;
};

const auto& Cases() {
    static const auto cases = std::make_tuple(
        Case<Affinity>{"affinity", SampleAffinity(), R"({"Type":2,"Value":-3})"},
        Case<UnitData>{"adventurer", SampleUnit(), UnitText},
        Case<ResumeData>{"resume", SampleResume(),
                         R"({"UnitData":)" + UnitText + R"(,"InvestigatePurchased":true,"FakeTraits":[35]})"},
        Case<RequestData>{"request", SampleRequest(),
                          R"({"UnitDataId":"ASSISTANT","Text":"Buy me\na sword","RequirementType":1,"RequirementAmount":150,)"
                          R"("AcceptResultType":7,"AcceptResultAmount":2,"AcceptMessage":"Thanks","RejectResultType":6,)"
                          R"("RejectResultAmount":1,"RejectMessage":"Pity"})"},
        Case<QuestData>{"quest", SampleQuest(), QuestText},
        Case<LevelledUnitTracker>{"level-ups of one adventurer", SampleLevelled(), LevelledText},
        Case<QuestCompleteTracker>{"finished quests being viewed", SampleTracker(),
                                   R"({"CompletedQuest":[)" + QuestText + R"(],"QuestViewedIndex":1,"LevelledUnitTrackers":[)" +
                                       LevelledText + "]}"},
        Case<ObjectiveInfo>{"objective", SampleObjective(), R"({"Type":4,"RequirementAmount":3})"},
        Case<GuildData>{"guild, gift due", SampleGuild(true), GuildText + R"(,"LevelUpGiftDue":true})"},
        Case<GuildData>{"guild, nothing owed", SampleGuild(false), GuildText + "}"},
        Case<GuildData>{"guild counting its run", SampleCountingGuild(), GuildText + R"(,"GoldEarned":5120,"QuestsWon":0})"},
        Case<TreasureChestData>{"chest found", SampleChest(true), R"({"Cooldown":3,"RegularChestDayCount":2,"ChestFound":true})"},
        Case<TreasureChestData>{"no chest", SampleChest(false), R"({"Cooldown":3,"RegularChestDayCount":2})"},
        Case<AchievementData>{"achievement", SampleAchievement(), R"({"Achievement":28,"Progress":17,"IsComplete":true})"},
        Case<DayEndData>{"day breakdown", SampleDayEnd(),
                         R"({"HiringGold":-200,"InvestigateGold":-50,"TreasureChestGold":248,"RequestGold":-30,)"
                         R"("GuildTaskGold":75,"GuildLevelGold":500,"QuestRewardGold":900,"GuildPaymentPaid":true})"});
    return cases;
}

template <class Visit>
void ForEachCase(Visit visit) {
    std::apply([&](const auto&... entry) { (visit(entry), ...); }, Cases());
}

// Values of the wrong kind for a field holding T.
template <class T>
std::vector<Ordered> WrongValues() {
    if constexpr (std::is_same_v<T, bool>) {
        return {0, "true", nullptr};
    } else if constexpr (std::is_same_v<T, int>) {
        return {"1", 1.5, true, nullptr, 2147483648LL, -2147483649LL};
    } else if constexpr (std::is_enum_v<T>) {
        return {EnumValueCount(T{}), -1, "0", nullptr, 1.0};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {7, false, nullptr, Ordered::array()};
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return {7, false, Ordered::array()};
    } else if constexpr (std::is_same_v<T, std::optional<int>>) {
        return {"1", 1.5, true, Ordered::array(), 2147483648LL};
    } else if constexpr (RecordJson::IsVector<T>::value) {
        // A list whose entry is a flag: no entry of any list is a flag.
        return {Ordered::object(), nullptr, "[]", Ordered::array({true})};
    } else {
        return {5, nullptr, Ordered::array(), Ordered::object()};
    }
}

}  // namespace

TEST(RecordFields, EveryRecordKeepsItsFileFormWithEachWriter) {
    ForEachCase([](const auto& entry) {
        using Record = std::remove_cvref_t<decltype(entry.Sample)>;
        SCOPED_TRACE(entry.What);
        // Written: the text writer and the ordered tree give the file's text to the byte; the
        // sorted tree holds the same keys and values.
        EXPECT_EQ(ToCompactJson(entry.Sample), entry.Text);
        EXPECT_EQ(Ordered(entry.Sample).dump(), entry.Text);
        EXPECT_EQ(Sorted(entry.Sample), Sorted::parse(entry.Text));
        EXPECT_EQ(ToCompactJson(std::vector<Record>{entry.Sample, Record{}}), Ordered(std::vector<Record>{entry.Sample, Record{}}).dump());

        // Read back whole from the text and from either tree.
        EXPECT_EQ(FromJsonText<Record>(entry.Text), entry.Sample);
        EXPECT_EQ(Ordered::parse(entry.Text).template get<Record>(), entry.Sample);
        EXPECT_EQ(Sorted::parse(entry.Text).template get<Record>(), entry.Sample);
        EXPECT_EQ(FromJsonText<Record>(ToCompactJson(Record{})), Record{});

        // Keys the record does not know are passed over.
        Ordered newer = Ordered::parse(entry.Text);
        newer["AddedByANewerGame"] = Ordered::array({1, "two"});
        EXPECT_EQ(newer.template get<Record>(), entry.Sample);
    });
}

TEST(RecordFields, AMissingOrMistypedFieldIsRefusedAndTheTargetKept) {
    ForEachCase([](const auto& entry) {
        using Record = std::remove_cvref_t<decltype(entry.Sample)>;
        const Ordered good = Ordered::parse(entry.Text);
        // Refused from either tree and from the text, the target left as it was.
        const auto expectRefused = [](const Ordered& damaged) {
            Record target{};
            EXPECT_THROW(from_json(damaged, target), GameError);
            EXPECT_EQ(target, Record{});
            Sorted sorted = Sorted::parse(damaged.dump());
            EXPECT_THROW(from_json(sorted, target), GameError);
            EXPECT_EQ(target, Record{});
            EXPECT_THROW(FromJsonText<Record>(damaged.dump()), GameError);
        };
        for (const Ordered& notARecord : {Ordered(nullptr), Ordered(5), Ordered("{}"), Ordered::array()}) {
            SCOPED_TRACE(std::string(entry.What) + ": " + notARecord.dump());
            expectRefused(notARecord);
        }
        RecordFields::ForEach<Record>([&](const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            Ordered missing = good;
            missing.erase(field.Key);
            if constexpr (std::is_same_v<Field, RecordFields::KeptWhileTrue<Record>>) {
                // A flag kept only while true reads as false without its key.
                Record expected = entry.Sample;
                expected.*field.Member = false;
                EXPECT_EQ(missing.template get<Record>(), expected) << entry.What << ": " << field.Key;
            } else if constexpr (std::is_same_v<Field, RecordFields::KeptWhenKnown<Record>>) {
                // A count kept only while known reads as unknown without its key, never as 0.
                Record expected = entry.Sample;
                expected.*field.Member = std::nullopt;
                EXPECT_EQ(missing.template get<Record>(), expected) << entry.What << ": " << field.Key;
            } else {
                SCOPED_TRACE(std::string(entry.What) + ": without " + field.Key);
                expectRefused(missing);
            }
            for (const Ordered& wrong : WrongValues<RecordFields::TypeOf<Field>>()) {
                SCOPED_TRACE(std::string(entry.What) + ": " + field.Key + " = " + wrong.dump());
                Ordered damaged = good;
                damaged[field.Key] = wrong;
                expectRefused(damaged);
            }
        });
    });
}

// The hash codes are those the game has always computed: the same numbers for the same records.
TEST(RecordFields, HashCodesAreUnchanged) {
    UnitData unit = SampleUnit();
    EXPECT_EQ(UnitData{}.GetHashCode(), -1840494766);
    QuestData quest = SampleQuest();
    EXPECT_EQ(QuestData{}.GetHashCode(), -491065580);
    EXPECT_EQ(unit.GetHashCode(), 1231084365);
    EXPECT_EQ(quest.GetHashCode(), 1646020173);
    // An empty party slot and one holding "" hash apart.
    quest.Unit2Id.reset();
    quest.Unit3Id = "";
    EXPECT_EQ(quest.GetHashCode(), -421514037);
    EXPECT_EQ(SampleAffinity().GetHashCode(), 9036);
    EXPECT_EQ(SampleAchievement().GetHashCode(), 222043);
    // Affinities add up, so their order does not change the hash; traits are taken in order.
    std::swap(unit.Affinities[0], unit.Affinities[1]);
    EXPECT_EQ(unit.GetHashCode(), 1231084365);
    std::swap(unit.Traits[0], unit.Traits[1]);
    EXPECT_NE(unit.GetHashCode(), 1231084365);
}
