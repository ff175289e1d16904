/*
 * Checks what RequestDataManager generates: who asks, which group of templates the text comes
 * from, when a request counts as a repeat or does not suit its adventurer, and what happens once a
 * deck has used up the texts. The tests store a day, a roster and quests through SaveUtility, then
 * draw many requests from a seeded Random and compare the requesters, groups or texts seen.
 * GroupOf leads from a generated text back to its group by comparing it with the templates
 * themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../core/StateFixture.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestTemplates.h"

namespace {

using RequestTemplates::Template;

// The template groups a text can come from. Unknown means that no template produces the text,
// which the deck test treats as a failure.
enum class Group { Assistant, UnitAlways, UnitMotivated, UnitLowMotivation, Fatigued, Unknown };

// A template without words stands for its TextBefore alone. Otherwise the whole text has to fit:
// "A ", the words x and y, and "!" match "A x!" and "A y!" but not "A !".
bool Matches(const Template& t, const std::string& text) {
    if (t.Words.empty()) return text == std::string(t.TextBefore);
    for (std::string_view word : t.Words) {
        if (text == std::string(t.TextBefore) + std::string(word) + std::string(t.TextAfter)) return true;
    }
    return false;
}

// The first group with a matching template wins, so a text shared by two groups would be reported
// as the earlier one in this list.
Group GroupOf(const RequestData& request) {
    // The fatigued request is a single template, wrapped as a span of one so that the loop below
    // can treat it like the other groups.
    const std::pair<Group, std::span<const Template>> groups[] = {
        {Group::Assistant, RequestTemplates::Assistant()},
        {Group::UnitAlways, RequestTemplates::UnitAlways()},
        {Group::UnitMotivated, RequestTemplates::UnitMotivated()},
        {Group::UnitLowMotivation, RequestTemplates::UnitLowMotivation()},
        {Group::Fatigued, std::span<const Template>(&RequestTemplates::FatiguedUnit(), 1)},
    };
    for (const auto& [group, templates] : groups) {
        for (const Template& t : templates) {
            if (Matches(t, request.Text)) return group;
        }
    }
    return Group::Unknown;
}

// Every text a group can produce, with every word.
std::vector<std::string> AllTexts(std::span<const Template> templates) {
    std::vector<std::string> texts;
    for (const Template& t : templates) {
        // A template without words gives one text and skips the inner loop; one with n words gives
        // n texts. The joining must stay the same as in Matches.
        if (t.Words.empty()) texts.emplace_back(t.TextBefore);
        for (std::string_view word : t.Words) {
            texts.push_back(std::string(t.TextBefore) + std::string(word) + std::string(t.TextAfter));
        }
    }
    return texts;
}

// Sets only the fields these tests vary and leaves the rest at their defaults. The requirement has
// to be passed for a deck entry to count as a motivation request.
RequestData Request(const std::string& unitId, const std::string& text,
                    RequestRequirementType requirement = RequestRequirementType::None) {
    RequestData request;
    request.UnitDataId = unitId;
    request.Text = text;
    request.RequirementType = requirement;
    return request;
}

class RequestGeneration : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
        // Seeded after Start, so draws made while starting cannot shift the sequence, and the
        // tests that count random draws repeat exactly from run to run.
        Random::Seed(20240601);
    }

    static void QuestAway(const std::vector<std::string>& party, int time, int daysElapsed) {
        QuestData quest = MakeQuest(party);
        quest.Time = time;
        quest.DaysElapsed = daysElapsed;
        // The stored list is read and extended, not replaced, so a second call keeps the first
        // party's quest.
        auto quests = LoadUtility::GetQuestsInProgress();
        quests.push_back(quest);
        SaveUtility::SaveQuestsInProgress(quests);
    }

    // Who asks, over many requests each generated for an empty deck.
    static std::map<std::string, int> Requesters(int draws, const std::vector<std::string>& exclusions = {}) {
        std::map<std::string, int> counts;
        // Each draw sees an empty deck, so earlier requests cannot influence later ones. A
        // requester who never asks gets no key: tests use count to show absence, while at throws
        // if someone expected is missing.
        for (int i = 0; i < draws; ++i) ++counts[RequestDataManager::GenerateRandomRequestData({}, exclusions).UnitDataId];
        return counts;
    }
};

}  // namespace

TEST_F(RequestGeneration, TheAssistantIsSilvia) {
    const UnitData silvia = RequestDataManager::GetAssistantUnitData();
    EXPECT_EQ(silvia.Name, "Silvia");
    // The other tests recognise her requests by this identifier, which they write out as a
    // literal.
    EXPECT_EQ(silvia.Id, "ASSISTANT");
    EXPECT_EQ(silvia.ImageFileName, "npc0.png");
    EXPECT_EQ(silvia.HireCost, 0);
    EXPECT_EQ(silvia.Class, UnitClass::Mage);
    EXPECT_EQ(silvia.Level, 9);
    EXPECT_EQ(silvia.Affinities, (std::vector<Affinity>{{AffinityType::Fire, 3}, {AffinityType::Water, 3}}));
    EXPECT_EQ(silvia.Potential, 3);
    EXPECT_EQ(silvia.Motivation, 5);
    EXPECT_FALSE(silvia.Fatigued);
    EXPECT_TRUE(silvia.Traits.empty());
}

TEST_F(RequestGeneration, GoldBaseReadsTheDay) {
    SaveUtility::SaveDay(4);
    for (int i = 0; i < 200; ++i) {
        const int g = RequestDataManager::GetGoldRewardValue();
        // ASSERT ends the test at the first value out of range, where EXPECT could report the same
        // fault up to 200 times. Both bounds are included and belong to day 4.
        ASSERT_GE(g, 120);
        ASSERT_LE(g, 189);
    }
}

TEST_F(RequestGeneration, UniquenessAndValidity) {
    const UnitData rested = MakeUnit("U1", 3);
    const UnitData tired = MakeUnit("U2", 3, {}, true);
    const std::string work = "Got any extra work for me?";
    const std::string talk = "Can I talk to you?";
    // The two results are expected separately because they can differ: a motivation request of a
    // fatigued adventurer is new to the deck, yet not valid. Each unit must carry the identifier
    // of its request, U1 rested or U2 tired.
    struct Case {
        const char* name;
        RequestData request;
        UnitData unit;
        std::vector<RequestData> deck;
        bool unique;
        bool valid;
    };
    const auto motivation = RequestRequirementType::Motivation;
    // A repeat needs the same requester and the same text; either alone is allowed. Likewise a
    // motivation request is blocked by an earlier one of the same adventurer, even with another
    // text, but not by someone else's.
    const Case cases[] = {
        {"empty deck", Request("U1", talk), rested, {}, true, true},
        {"same requester and text", Request("U1", talk), rested, {Request("U1", talk)}, false, false},
        {"same text from someone else", Request("U1", talk), rested, {Request("U2", talk)}, true, true},
        {"another text of the same requester", Request("U1", talk), rested, {Request("U1", work, motivation)}, true, true},
        {"motivation asked of a rested adventurer", Request("U1", work, motivation), rested, {}, true, true},
        {"motivation asked of a fatigued adventurer", Request("U2", work, motivation), tired, {}, true, false},
        {"a second motivation request", Request("U1", "Think you can organize a sparring match for me?", motivation),
         rested, {Request("U1", work, motivation)}, true, false},
        {"someone else's motivation request", Request("U1", work, motivation), rested,
         {Request("U2", work, motivation)}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequestDataManager::IsRequestDataUnique(c.request, c.deck), c.unique) << c.name;
        EXPECT_EQ(RequestDataManager::IsRequestDataValidForUnit(c.request, c.unit, c.deck), c.valid) << c.name;
    }
}

TEST_F(RequestGeneration, MotivationChoosesTheGroups) {
    // The cases sit on the edges: 0 shuts out the motivated group, 5 shuts out the low motivation
    // group, and 1 and 4 are the ends of the range where both apply.
    const struct { int motivation; std::set<Group> groups; } cases[] = {
        {0, {Group::UnitAlways, Group::UnitLowMotivation}},
        {1, {Group::UnitAlways, Group::UnitMotivated, Group::UnitLowMotivation}},
        {4, {Group::UnitAlways, Group::UnitMotivated, Group::UnitLowMotivation}},
        {5, {Group::UnitAlways, Group::UnitMotivated}},
    };
    for (const auto& c : cases) {
        const UnitData unit = MakeUnit("U1", c.motivation);
        std::set<Group> seen;
        // The sets must be equal, so every expected group has to turn up and no other may. With
        // 400 draws even a group chosen one time in twenty would be missed only about once in a
        // billion runs.
        for (int i = 0; i < 400; ++i) {
            const RequestData request = RequestDataManager::GenerateUnitRequestData(unit, {});
            EXPECT_EQ(request.UnitDataId, "U1");
            seen.insert(GroupOf(request));
        }
        EXPECT_EQ(seen, c.groups) << "motivation " << c.motivation;
    }
}

TEST_F(RequestGeneration, NoMotivationCostForTheFatiguedNorTwiceInADeck) {
    // Motivation 3 would be enough to pay with, so here it is the fatigue alone that rules the
    // cost out.
    const UnitData tired = MakeUnit("U1", 3, {}, true);
    for (int i = 0; i < 300; ++i) {
        EXPECT_NE(RequestDataManager::GenerateUnitRequestData(tired, {}).RequirementType, RequestRequirementType::Motivation);
    }
    const UnitData rested = MakeUnit("U2", 3);
    // The deck entry must belong to U2 as well, since another adventurer's motivation request
    // would not block hers.
    const std::vector<RequestData> deck = {
        Request("U2", "Got any extra work for me?", RequestRequirementType::Motivation)};
    for (int i = 0; i < 300; ++i) {
        EXPECT_NE(RequestDataManager::GenerateUnitRequestData(rested, deck).RequirementType,
                  RequestRequirementType::Motivation);
    }
}

TEST_F(RequestGeneration, TheAssistantNeverRepeatsAText) {
    // The deck holds every text of hers but the party one: only that one is left.
    std::vector<RequestData> deck;
    for (const Template& t : RequestTemplates::Assistant()) {
        // Only the fixed texts go in; the template with words is left out so that it still has
        // something new to offer.
        if (t.Words.empty()) deck.push_back(Request("ASSISTANT", std::string(t.TextBefore)));
    }
    // Pins the number of fixed assistant texts. Adding or removing such a template changes it, and
    // this number has to follow.
    ASSERT_EQ(deck.size(), 28u);
    // Holding the feast: a party with another word is still new.
    const std::string feast = "I'd like to organize a feast for the guild. I think it will boost our team's morale!";
    deck.push_back(Request("ASSISTANT", feast));
    std::set<std::string> texts;
    for (int i = 0; i < 200; ++i) {
        const RequestData request = RequestDataManager::GenerateAssitantRequestData(deck);
        EXPECT_EQ(request.UnitDataId, "ASSISTANT");
        EXPECT_NE(request.Text, feast);
        texts.insert(request.Text);
    }
    // With the fixed texts and the feast taken, the 8 are the party template's remaining words,
    // and 200 draws are plenty to see each of them.
    EXPECT_EQ(texts.size(), 8u);
}

TEST_F(RequestGeneration, AFullDeckRepeatsARequestInsteadOfHanging) {
    std::vector<RequestData> deck;
    // Every text with every word is taken, so no draw can be new. That the call returns at all is
    // half of what is tested; the other half is that it still gives one of her own texts and logs
    // once.
    for (const std::string& text : AllTexts(RequestTemplates::Assistant())) deck.push_back(Request("ASSISTANT", text));
    ScopedLogCapture log;
    const RequestData repeated = RequestDataManager::GenerateAssitantRequestData(deck);
    EXPECT_EQ(GroupOf(repeated), Group::Assistant);
    EXPECT_EQ(log.Count("every request of the assistant"), 1);

    // Motivation 5 leaves the low motivation group out, so filling the two groups below is enough
    // to exhaust this adventurer.
    const UnitData unit = MakeUnit("U1", 5);
    deck.clear();
    for (const std::string& text : AllTexts(RequestTemplates::UnitAlways())) deck.push_back(Request("U1", text));
    for (const std::string& text : AllTexts(RequestTemplates::UnitMotivated())) deck.push_back(Request("U1", text));
    for (int i = 0; i < 50; ++i) {
        const RequestData request = RequestDataManager::GenerateUnitRequestData(unit, deck);
        EXPECT_EQ(request.UnitDataId, "U1");
        // Both groups are used up, but the repeated request comes from the one that suits any
        // motivation.
        EXPECT_EQ(GroupOf(request), Group::UnitAlways);
    }
    // One message for each of the 50 calls. The earlier message names the assistant and is not
    // counted here.
    EXPECT_EQ(log.Count("every request of U1"), 50);
}

TEST_F(RequestGeneration, AnEmptyGuildHearsOnlyTheAssistant) {
    const auto counts = Requesters(100);
    // Comparing the whole map also rules out a stray requester, such as an empty identifier.
    EXPECT_EQ(counts, (std::map<std::string, int>{{"ASSISTANT", 100}}));
}

TEST_F(RequestGeneration, TheAssistantSpeaksInFourOfTenAndAsOneOfTheCandidates) {
    SaveUtility::AddUnitToSave(MakeUnit("U1"));
    const auto counts = Requesters(2000);
    // 0.4 directly, then half of the other 0.6 as one of two candidates: 0.7.
    EXPECT_NEAR(counts.at("ASSISTANT") / 2000.0, 0.7, 0.03);
    // The other half of the 0.6 goes to U1. Over 2000 draws the standard deviation is the root of
    // 0.7 x 0.3 / 2000, about 0.01, so the tolerance of 0.03 is roughly three of them.
    EXPECT_NEAR(counts.at("U1") / 2000.0, 0.3, 0.03);
}

TEST_F(RequestGeneration, AFatiguedAdventurerAsksForABreakFirst) {
    // The gold bounds checked below belong to day 1, so the day is stored first.
    SaveUtility::SaveDay(1);
    SaveUtility::AddUnitToSave(MakeUnit("U1", 5));
    SaveUtility::AddUnitToSave(MakeUnit("TIRED", 1, {}, true));
    // All 50 draws must be the break request: with an empty deck it comes before the draw between
    // assistant and adventurers, not as a likelier choice within it.
    for (int i = 0; i < 50; ++i) {
        const RequestData request = RequestDataManager::GenerateRandomRequestData({});
        EXPECT_EQ(request.UnitDataId, "TIRED");
        EXPECT_EQ(GroupOf(request), Group::Fatigued);
        EXPECT_GE(request.RequirementAmount, 135);
        EXPECT_LE(request.RequirementAmount, 238);
        EXPECT_EQ(request.RequirementType, RequestRequirementType::Gold);
        EXPECT_EQ(request.AcceptResultType, RequestRewardType::MotivationUp);
        EXPECT_EQ(request.AcceptResultAmount, 5);
        EXPECT_EQ(request.AcceptMessage, "Thank you! I'm feeling refreshed already!");
        EXPECT_EQ(request.RejectResultType, RequestRewardType::None);
        EXPECT_EQ(request.RejectMessage, "I just wanted to relax...");
    }
    // Once the deck holds the request, the normal choice follows.
    const std::vector<RequestData> deck = {RequestDataManager::GenerateRandomRequestData({})};
    std::set<std::string> requesters;
    for (int i = 0; i < 300; ++i) {
        const RequestData request = RequestDataManager::GenerateRandomRequestData(deck);
        EXPECT_NE(GroupOf(request), Group::Fatigued);
        requesters.insert(request.UnitDataId);
    }
    // TIRED must still appear: only the break request is barred once the deck holds it, and its
    // owner goes on asking for other things.
    EXPECT_EQ(requesters, (std::set<std::string>{"ASSISTANT", "TIRED", "U1"}));
}

TEST_F(RequestGeneration, AdventurersAwayOnAQuestDoNotAsk) {
    SaveUtility::AddUnitToSave(MakeUnit("HOME"));
    SaveUtility::AddUnitToSave(MakeUnit("AWAY", 1, {}, true));  // fatigued, but away: no break request
    SaveUtility::AddUnitToSave(MakeUnit("BACK"));
    QuestAway({"AWAY"}, 3, 1);
    QuestAway({"BACK"}, 2, 2);  // all its days are done: no longer holds its party
    const auto counts = Requesters(300);
    EXPECT_EQ(counts.count("AWAY"), 0u);
    EXPECT_GT(counts.at("HOME"), 0);
    EXPECT_GT(counts.at("BACK"), 0);
}

TEST_F(RequestGeneration, ExcludedAdventurersDoNotAsk) {
    SaveUtility::AddUnitToSave(MakeUnit("STAY"));
    // Fatigued on purpose: without the exclusion this adventurer's break request would come first
    // every time, so the exclusion has to apply to that step too.
    SaveUtility::AddUnitToSave(MakeUnit("LEFT", 1, {}, true));
    const auto counts = Requesters(300, {"LEFT"});
    EXPECT_EQ(counts.count("LEFT"), 0u);
    EXPECT_GT(counts.at("STAY"), 0);
    EXPECT_GT(counts.at("ASSISTANT"), 0);

    // Excluding everyone leaves the assistant.
    ScopedLogCapture log;
    const auto onlyAssistant = Requesters(50, {"STAY", "LEFT", "ASSISTANT"});
    // Naming the assistant among the exclusions has no effect; she remains the one who asks when
    // nobody else can.
    EXPECT_EQ(onlyAssistant, (std::map<std::string, int>{{"ASSISTANT", 50}}));
}

// A deck's worth of requests generated one after another, each seeing those before it.
TEST_F(RequestGeneration, ADeckOfRequestsHasNoRepeatsAndReplaysFromItsSeed) {
    SaveUtility::SaveDay(6);
    SaveUtility::AddUnitToSave(MakeUnit("U1", 3));
    SaveUtility::AddUnitToSave(MakeUnit("U2", 0));
    SaveUtility::AddUnitToSave(MakeUnit("U3", 5));
    // Seeding inside the lambda makes each deal start afresh. The roster and day stay as stored
    // above, so two deals differ only by their seed.
    const auto deal = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<RequestData> deck;
        for (int i = 0; i < 30; ++i) deck.push_back(RequestDataManager::GenerateRandomRequestData(deck));
        return deck;
    };
    const std::vector<RequestData> deck = deal(77);
    std::set<std::pair<std::string, std::string>> seen;
    std::map<std::string, int> motivationRequests;
    for (const RequestData& request : deck) {
        // The pair is the key because two requesters may share a text; insert reports false when
        // the same requester repeats one.
        EXPECT_TRUE(seen.insert({request.UnitDataId, request.Text}).second) << request.Text;
        EXPECT_NE(GroupOf(request), Group::Unknown) << request.Text;
        if (request.RequirementType == RequestRequirementType::Motivation) ++motivationRequests[request.UnitDataId];
    }
    // Only requesters with at least one motivation request are in the map, so a count of 1 here
    // means at most one per adventurer.
    for (const auto& [id, count] : motivationRequests) EXPECT_EQ(count, 1) << id;
    EXPECT_EQ(motivationRequests.count("U2"), 0u);  // motivation 0 has nothing to spend

    EXPECT_EQ(deal(77), deck);
    // Guards against a generator that ignores the seed, which would pass the line above.
    EXPECT_NE(deal(78), deck);
}
