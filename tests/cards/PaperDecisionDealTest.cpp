#include <deque>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/PaperDecisionManager.h"
#include "platform/GameError.h"
#include "platform/Log.h"

namespace {

using Conditions = PaperDecisionManager::DealConditions;

// Generators that number their cards (A1, Q1, R1, ...) and check what the deck hands them, and
// a random source that plays back a script of draws, checking each draw's bounds.
class DealScript {
public:
    struct Draw {
        int lo, hi, value;
    };

    explicit DealScript(std::vector<Draw> draws) : draws_(draws.begin(), draws.end()) {}

    PaperDecisionManager::DealSources Sources() {
        PaperDecisionManager::DealSources sources;
        sources.applicant = [this](const std::vector<ResumeData>& generated) {
            if (failing.contains('A')) throw GameError("No portrait is left");
            // Every applicant dealt so far, in order, so the next one can differ from them all.
            EXPECT_EQ(generated.size(), static_cast<std::size_t>(applicants));
            for (std::size_t i = 0; i < generated.size(); ++i) {
                EXPECT_EQ(generated[i].UnitData.Id, "A" + std::to_string(i + 1));
            }
            ResumeData resume;
            resume.UnitData.Id = "A" + std::to_string(++applicants);
            return resume;
        };
        sources.quest = [this] {
            if (failing.contains('Q')) throw GameError("No quest today");
            QuestData quest;
            quest.JobName = "Q" + std::to_string(++quests);
            return quest;
        };
        sources.request = [this](const std::vector<RequestData>& inDeck) {
            if (failing.contains('R')) throw GameError("No requester");
            // The requests already dealt, and only those.
            EXPECT_EQ(inDeck.size(), static_cast<std::size_t>(requests));
            RequestData request;
            request.UnitDataId = "R" + std::to_string(++requests);
            return request;
        };
        sources.range = [this](int lo, int hi) {
            if (draws_.empty()) {
                ADD_FAILURE() << "an unexpected draw in [" << lo << ", " << hi << ")";
                return lo;
            }
            const Draw draw = draws_.front();
            draws_.pop_front();
            EXPECT_EQ(lo, draw.lo);
            EXPECT_EQ(hi, draw.hi);
            return draw.value;
        };
        return sources;
    }

    bool AllDrawn() const { return draws_.empty(); }

    // The kinds of card whose generator fails: 'A', 'Q', 'R'.
    std::set<char> failing;

private:
    std::deque<Draw> draws_;
    int applicants = 0;
    int quests = 0;
    int requests = 0;
};

std::string Describe(const std::vector<PaperDecision>& deck) {
    std::string text;
    for (const auto& entry : deck) {
        if (!text.empty()) text += ' ';
        if (const auto* resume = std::get_if<ResumeData>(&entry)) text += resume->UnitData.Id;
        if (const auto* request = std::get_if<RequestData>(&entry)) text += request->UnitDataId;
        if (const auto* quest = std::get_if<QuestData>(&entry)) text += quest->JobName;
    }
    return text;
}

TEST(PaperDecisionDeal, FirstDayIsAlwaysTheSameSevenCardsWithoutADraw) {
    for (const int day : {1, 0, -3}) {
        // A roster that would change a later day's deck changes nothing on the first.
        const Conditions conditions{day, 0, 9, true};
        DealScript script({});
        const auto deck = PaperDecisionManager::DealPaperDecisions(conditions, script.Sources());
        EXPECT_EQ(Describe(deck), "A1 A2 Q1 R1 A3 R2 Q2") << "day " << day;
    }
}

TEST(PaperDecisionDeal, ACardThatCannotBeDealtIsLeftOutAndTheDayKeepsTheRest) {
    struct Case {
        std::set<char> failing;
        const char* firstDay;
        // Full roster, nobody at hand, a = 4, the body left in order, the quest closing first.
        const char* laterDay;
        int body;    // cards in the later day's body, as shuffled
        int logged;  // cards left out, over both days
    };
    const Case cases[]{
        {{'A'}, "Q1 R1 R2 Q2", "R1 R2 R3 R4 Q1 R5", 4, 4},
        {{'Q'}, "A1 A2 R1 A3 R2", "A1 R1 R2 R3 R4 R5", 4, 3},
        {{'R'}, "A1 A2 Q1 A3 Q2", "A1 Q1", 0, 7},
        // With only one kind left the day still has cards of that kind.
        {{'A', 'R'}, "Q1 Q2", "Q1", 0, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstDay);
        ScopedLogCapture log;
        DealScript first({});
        first.failing = c.failing;
        EXPECT_EQ(Describe(PaperDecisionManager::DealPaperDecisions({1, 0, 0, false}, first.Sources())), c.firstDay);

        std::vector<DealScript::Draw> draws{{4, 7, 4}};
        for (int i = c.body; i >= 2; --i) draws.push_back({0, i, i - 1});
        draws.push_back({0, 2, 0});
        draws.push_back({0, 3, 0});
        DealScript later(draws);
        later.failing = c.failing;
        EXPECT_EQ(Describe(PaperDecisionManager::DealPaperDecisions({2, 0, 1, true}, later.Sources())), c.laterDay);
        EXPECT_EQ(log.Count("card could not be dealt and is left out"), c.logged);
    }
}

TEST(PaperDecisionDeal, ADayWhoseEveryCardFailsTriesAgainAndSaysSo) {
    ScopedLogCapture log;
    DealScript script({});
    script.failing = {'A', 'Q', 'R'};
    EXPECT_TRUE(PaperDecisionManager::DealPaperDecisions({1, 0, 0, false}, script.Sources()).empty());
    EXPECT_EQ(log.Count("No card could be dealt for the day"), 1);
}

// A later day. The shuffle's draws are given as the k of each step (from the body's size
// down to 2); an empty list draws k = i - 1 each time, which leaves the body in order.
struct LaterDayCase {
    const char* name;
    Conditions conditions;
    int a;
    std::vector<int> shuffle;
    int b;
    int c;
    const char* expected;
};

class PaperDecisionLaterDay : public ::testing::TestWithParam<LaterDayCase> {};

TEST_P(PaperDecisionLaterDay, DealsTheBodyShuffledThenTheClosingPairThenTheExtraApplicant) {
    const LaterDayCase& c = GetParam();
    const int free = std::max(std::min(c.conditions.freeUnitSlots, 2), 0);
    const int quests = std::min(c.conditions.availableUnits / 2, 2);
    const int body = free + quests + std::max(c.a - free - quests, 2);

    std::vector<DealScript::Draw> draws{{4, 7, c.a}};
    for (int i = body, step = 0; i >= 2; --i, ++step) {
        const int k = c.shuffle.empty() ? i - 1 : c.shuffle.at(static_cast<std::size_t>(step));
        draws.push_back({0, i, k});
    }
    draws.push_back({0, 2, c.b});
    draws.push_back({0, 3, c.c});

    DealScript script(draws);
    const auto deck = PaperDecisionManager::DealPaperDecisions(c.conditions, script.Sources());
    EXPECT_EQ(Describe(deck), c.expected);
    EXPECT_TRUE(script.AllDrawn());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaperDecisionLaterDay,
    ::testing::Values(
        // Full roster, one adventurer at hand: no applicants or quests in the body, a requests;
        // the extra applicant lands at position c.
        LaterDayCase{"FullRosterFourRequestsApplicantAt0", {2, 0, 1, true}, 4, {}, 0, 0, "A1 R1 R2 R3 R4 Q1 R5"},
        LaterDayCase{"FullRosterFiveRequestsApplicantAt1", {3, 0, 1, true}, 5, {}, 1, 1, "R1 A1 R2 R3 R4 R5 R6 Q1"},
        LaterDayCase{"FullRosterSixRequestsApplicantAt2", {9, 0, 1, true}, 6, {}, 0, 2,
                     "R1 R2 A1 R3 R4 R5 R6 Q1 R7"},
        // Room for five, six at hand, a = 4: two applicants, two quests, two requests, the
        // pair, and the extra applicant in front: nine cards.
        LaterDayCase{"RoomyGuildNineCards", {2, 5, 6, false}, 4, {}, 1, 2, "A3 A1 A2 Q1 Q2 R1 R2 R3 Q3"},
        // Whatever a is, the body holds at least two requests.
        LaterDayCase{"BodyGrowsPastA", {4, 2, 4, false}, 4, {}, 0, 0, "A3 A1 A2 Q1 Q2 R1 R2 Q3 R3"},
        // One free slot, three at hand: one applicant, one quest, a - 2 requests.
        LaterDayCase{"OneSlotThreeAtHand", {5, 1, 3, false}, 6, {}, 0, 1, "A2 A1 Q1 R1 R2 R3 R4 Q2 R5"},
        // Nobody at hand: no quest in the body, only the closing one.
        LaterDayCase{"NobodyAtHand", {2, 3, 0, false}, 4, {}, 1, 0, "A3 A1 A2 R1 R2 R3 Q1"},
        // The shuffle swaps from the back: k = 1 of 4, k = 0 of 3, k = 1 of 2.
        LaterDayCase{"ShuffledFromTheBack", {2, 1, 2, false}, 4, {1, 0, 1}, 1, 2, "A2 R1 R2 A1 Q1 R3 Q2"},
        // A roster past its capacity (free slots below zero) deals no applicant in the body.
        LaterDayCase{"NegativeFreeSlots", {2, -1, 0, true}, 4, {}, 0, 1, "R1 A1 R2 R3 R4 Q1 R5"}),
    [](const ::testing::TestParamInfo<LaterDayCase>& info) { return std::string(info.param.name); });

} // namespace
