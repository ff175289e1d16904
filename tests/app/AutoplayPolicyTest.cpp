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

TEST(AutoplayPolicyTest, TheReserveHoldsTheComingFiveFeesAndTheMargin) {
    EXPECT_EQ(AutoplayPolicy::Reserve(1), 4 * 50 + 200 + 100);
    EXPECT_EQ(AutoplayPolicy::Reserve(5), 5 * 200 + 100);
    EXPECT_EQ(AutoplayPolicy::Reserve(8), 2 * 200 + 3 * 350 + 100);
}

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
        guild.unitCapacity = 3;
        for (int i = 0; i < c.rosterSize; ++i) guild.roster.push_back(Member("MEMBER0" + std::to_string(i), 5));
        EXPECT_EQ(AutoplayPolicy::Choose(c.card, guild), c.expected) << c.what;
    }
}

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
        guild.roster = {Member("ADV00000", 5), c.requester};
        const RequestData request = Request(Gold::Motivation, c.cost, Reward::StatUp, 1, Reward::None, 0, c.requester.Id);
        EXPECT_EQ(AutoplayPolicy::Choose(request, guild), c.expected) << c.what;
    }
    // Somebody no longer on the roster cannot pay either.
    AutoplayPolicy::GuildView empty;
    empty.gold = 2000;
    EXPECT_EQ(AutoplayPolicy::Choose(Request(Gold::Motivation, 1, Reward::StatUp, 1, Reward::None, 0, "GONE0000"), empty),
              Choice::Reject);
}
