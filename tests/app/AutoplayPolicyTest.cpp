/*
 * Checks AutoplayPolicy by building small guild views and cards by hand and comparing its answers
 * with fixed ones. The first tests cover the gold reserve and the single-card choices that depend
 * on it, then requests paid in motivation. The later ones cover which party is picked for a quest
 * and whether its chance is good enough to accept. The helpers set only the fields a case depends
 * on and leave the rest at their defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayPolicy.h"

// The simulated player's choices, card by card, on a guild built in the test.
namespace {

using AutoplayPolicy::Choice;

ResumeData Applicant(int hireCost) {
    ResumeData resume;
    resume.UnitData.Id = "APPLICNT";
    resume.UnitData.HireCost = hireCost;
    return resume;
}

// Rejecting has no effect unless a case says otherwise. The default requester is on none of the
// rosters built here, so cases that keep it do not depend on a member's motivation.
RequestData Request(RequestRequirementType requirement, int amount, RequestRewardType accept, int acceptAmount,
                    RequestRewardType reject = RequestRewardType::None, int rejectAmount = 0,
                    std::string requester = "ASSISTANT") {
    RequestData request;
    request.UnitDataId = std::move(requester);
    request.RequirementType = requirement;
    request.RequirementAmount = amount;
    request.AcceptResultType = accept;
    request.AcceptResultAmount = acceptAmount;
    request.RejectResultType = reject;
    request.RejectResultAmount = rejectAmount;
    return request;
}

UnitData Member(std::string id, int motivation, bool fatigued = false) {
    UnitData unit;
    unit.Id = std::move(id);
    unit.Motivation = motivation;
    unit.Fatigued = fatigued;
    return unit;
}

// One card and the guild it is shown to; the text in what names the case when an expectation
// fails.
struct Case {
    const char* what;
    PaperDecision card;
    int day;
    int gold;
    int rosterSize;
    Choice expected;
};

using Gold = RequestRequirementType;
using Reward = RequestRewardType;

} // namespace

// Each sum is five daily fees, starting with the given day's, plus a margin of 100. From day 1
// that is four fees of 50 and one of 200, making 500. From day 8 it is two of 200 and three of
// 350, making 1550.
TEST(AutoplayPolicyTest, TheReserveHoldsTheComingFiveFeesAndTheMargin) {
    EXPECT_EQ(AutoplayPolicy::Reserve(1), 4 * 50 + 200 + 100);
    EXPECT_EQ(AutoplayPolicy::Reserve(5), 5 * 200 + 100);
    EXPECT_EQ(AutoplayPolicy::Reserve(8), 2 * 200 + 3 * 350 + 100);
}

// Many cases sit in pairs on either side of a limit: hiring for 300 from 800 leaves exactly the
// 500 reserve and is accepted, while 799 leaves 499 and is rejected. The investment is judged by
// its result: 320 - 300 + 450 is 470, still under the reserve but more than before. With 299 the
// price itself cannot be paid. Where both answers cost the same 50 gold, rejecting saves nothing,
// so accepting is expected.
TEST(AutoplayPolicyTest, EachCardIsDecidedAsACarefulGuildMasterWould) {
    // Day 1 keeps 500 gold; day 5 keeps 1100.
    const std::vector<Case> cases = {
        {"a hire that leaves the reserve", Applicant(300), 1, 800, 0, Choice::Accept},
        {"a hire that would eat into the reserve", Applicant(300), 1, 799, 0, Choice::Reject},
        {"no room on the roster", Applicant(10), 1, 5000, 3, Choice::Reject},
        {"the reserve grows with the fee", Applicant(300), 5, 1300, 1, Choice::Reject},
        {"a price paid from above the reserve", Request(Gold::Gold, 200, Reward::MotivationUp, 2), 1, 700, 0, Choice::Accept},
        {"a price that would eat into the reserve", Request(Gold::Gold, 200, Reward::MotivationUp, 2), 1, 699, 0,
         Choice::Reject},
        {"an investment that pays back at once, below the reserve", Request(Gold::Gold, 300, Reward::GoldUp, 450), 1,
         320, 0, Choice::Accept},
        {"an investment the purse cannot pay", Request(Gold::Gold, 300, Reward::GoldUp, 450), 1, 299, 0, Choice::Reject},
        {"a gift either way", Request(Gold::None, 0, Reward::GoldUp, 80, Reward::GoldUp, 80), 1, 10, 0, Choice::Accept},
        {"a loss either way", Request(Gold::None, 0, Reward::GoldDown, 50, Reward::GoldDown, 50), 1, 60, 0,
         Choice::Accept},
        {"an outcome that takes gold below the reserve", Request(Gold::None, 0, Reward::GoldDown, 200), 1, 600, 0,
         Choice::Reject},
        {"the same outcome from a richer purse", Request(Gold::None, 0, Reward::GoldDown, 200), 1, 700, 0, Choice::Accept},
        {"advice that costs nothing", Request(Gold::None, 0, Reward::MotivationUpAll, 1, Reward::MotivationDown, 1), 1,
         0, 0, Choice::Accept},
        {"a quest without a party", QuestData{}, 1, 5000, 2, Choice::Reject},
    };
    for (const Case& c : cases) {
        AutoplayPolicy::GuildView guild;
        guild.day = c.day;
        guild.gold = c.gold;
        // Three places for every case, so a rosterSize of 3 means a full guild, and the cheap hire
        // is refused despite 5000 gold.
        guild.unitCapacity = 3;
        for (int i = 0; i < c.rosterSize; ++i) guild.roster.push_back(Member("MEMBER0" + std::to_string(i), 5));
        EXPECT_EQ(AutoplayPolicy::Choose(c.card, guild), c.expected) << c.what;
    }
}

// The requester must keep at least one point: 4 - 3 leaves 1 and is accepted, 3 - 3 leaves 0 and
// is rejected. Fatigue rules the payment out even at motivation 5.
TEST(AutoplayPolicyTest, MotivationIsSpentOnlyWhileTheRequesterStaysMotivated) {
    struct MotivationCase {
        const char* what;
        UnitData requester;
        int cost;
        Choice expected;
    };
    const std::vector<MotivationCase> cases = {
        {"one point left afterwards", Member("ADV00001", 4), 3, Choice::Accept},
        {"would be left with none", Member("ADV00001", 3), 3, Choice::Reject},
        {"already fatigued", Member("ADV00001", 5, true), 1, Choice::Reject},
    };
    for (const MotivationCase& c : cases) {
        AutoplayPolicy::GuildView guild;
        guild.gold = 2000;
        guild.unitCapacity = 3;
        // The requester stands second, behind a member with motivation 5, so the policy has to
        // find the payer by Id. Reading the first member instead would accept the case that must
        // be rejected.
        guild.roster = {Member("ADV00000", 5), c.requester};
        // Gold is the alias of the requirement enum, so Gold::Motivation here means a price paid
        // in motivation points.
        const RequestData request = Request(Gold::Motivation, c.cost, Reward::StatUp, 1, Reward::None, 0, c.requester.Id);
        EXPECT_EQ(AutoplayPolicy::Choose(request, guild), c.expected) << c.what;
    }
    // Somebody no longer on the roster cannot pay either.
    AutoplayPolicy::GuildView empty;
    empty.gold = 2000;
    EXPECT_EQ(AutoplayPolicy::Choose(Request(Gold::Motivation, 1, Reward::StatUp, 1, Reward::None, 0, "GONE0000"), empty),
              Choice::Reject);
}

namespace {

// The default motivation of 4 covers a quest cost of 2 with points to spare, so these fighters are
// available unless a case changes that.
UnitData Fighter(std::string id, UnitClass unitClass, std::vector<Affinity> affinities, int motivation = 4) {
    UnitData unit = Member(std::move(id), motivation);
    unit.Class = unitClass;
    unit.Affinities = std::move(affinities);
    return unit;
}

// Difficulty 2, up to `limit`, asking for a Mage, Earth 2 and Fire 2.
QuestData MageQuest(int limit) {
    QuestData quest;
    quest.Difficulty = 2;
    quest.Time = 2;
    quest.PartyLimit = limit;
    quest.ReqMage = true;
    quest.ReqEarth = 2;
    quest.ReqFire = 2;
    return quest;
}

// Keeps the order of the chosen party, so the comparison below checks the order of members as well
// as who they are.
std::vector<std::string> IdsOf(const AutoplayPolicy::PartyChoice& choice) {
    std::vector<std::string> ids;
    for (const UnitData& unit : choice.party) ids.push_back(unit.Id);
    return ids;
}

} // namespace

// The party sent is the one with the best chance, the smallest that reaches it, made only of
// adventurers at hand; the quest is taken on only when that chance is worth it.
TEST(AutoplayPolicyTest, TheBestPartyAtHandIsSentWhenItsChanceIsWorthIt) {
    // The mage meets the class and Fire demands and the rogue only Earth, so together they cover
    // the quest. The third fighter covers all of it alone, and the unavailable ones are copies of
    // that one: picking any of them by mistake would show up as a better party.
    const UnitData mage = Fighter("MAGE0001", UnitClass::Mage, {{AffinityType::Fire, 2}});
    const UnitData earth = Fighter("EARTH001", UnitClass::Rogue, {{AffinityType::Earth, 2}});
    const UnitData both = Fighter("BOTH0001", UnitClass::Mage, {{AffinityType::Fire, 2}, {AffinityType::Earth, 2}});
    UnitData tired = both;
    tired.Id = "TIRED001";
    tired.Fatigued = true;
    UnitData weary = both; // the quest's cost of 2 would leave her fatigued
    weary.Id = "WEARY001";
    weary.Motivation = 2;
    UnitData away = both;
    away.Id = "AWAY0001";

    // The party and the choice are separate expectations because a best party can exist and still
    // be refused: with only EARTH001 available, it is named as the party but the quest is
    // rejected.
    const struct {
        const char* what;
        std::vector<UnitData> roster;
        int limit;
        std::vector<std::string> party;
        AutoplayPolicy::Choice choice;
    } cases[] = {
        {"two who together meet it all", {mage, earth}, 3, {"MAGE0001", "EARTH001"}, Choice::Accept},
        {"one who meets it all goes alone", {mage, earth, both}, 3, {"BOTH0001"}, Choice::Accept},
        {"one slot: the better single", {mage, earth}, 1, {"MAGE0001"}, Choice::Accept},
        {"fatigued, weary and away stay home", {tired, weary, away, earth}, 3, {"EARTH001"}, Choice::Reject},
        {"nobody at hand", {}, 4, {}, Choice::Reject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutoplayPolicy::GuildView guild;
        guild.roster = c.roster;
        // Set for every case, but it matters only where AWAY0001 is on the roster.
        guild.away = {"AWAY0001"};
        const QuestData quest = MageQuest(c.limit);
        EXPECT_EQ(IdsOf(AutoplayPolicy::BestParty(quest, guild)), c.party);
        EXPECT_EQ(AutoplayPolicy::Choose(quest, guild), c.choice);
    }
}

// A large roster is searched greedily; it still finds a party that meets the whole quest.
TEST(AutoplayPolicyTest, ALargeRosterIsSearchedOneMemberAtATime) {
    AutoplayPolicy::GuildView guild;
    // The fillers bring neither the class nor an affinity the quest asks for. Their motivation
    // alternates between 2 and 3, so after the cost of 2 the even ones would have 0 left and the
    // odd ones 1, which keeps half of them as real candidates.
    for (int i = 0; i < 30; ++i) guild.roster.push_back(Fighter("FILLER" + std::to_string(i), UnitClass::Warrior, {}, 2 + i % 2));
    // The two useful members come last, so a search that settles for the first names on the roster
    // would miss them.
    guild.roster.push_back(Fighter("MAGE0001", UnitClass::Mage, {{AffinityType::Fire, 2}}));
    guild.roster.push_back(Fighter("EARTH001", UnitClass::Rogue, {{AffinityType::Earth, 2}}));
    const auto choice = AutoplayPolicy::BestParty(MageQuest(4), guild);
    // A full chance needs both the mage and the rogue, as nobody else brings Fire or Earth. The
    // size is only held to the limit of 4, leaving room for a greedy search to take more than
    // those two.
    EXPECT_EQ(choice.successChance, 100);
    EXPECT_LE(choice.party.size(), 4u);
}
