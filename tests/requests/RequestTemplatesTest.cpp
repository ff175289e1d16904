/*
 * Pins down the request templates and the requests built from them. Some tests read the templates
 * directly: group sizes, which amounts scale with gold, and selected wording. Others seed the
 * random generator, build one template many times through RequestDataManager and compare the
 * amounts seen with bounds that Lowest and Highest work out separately. Find looks a template up
 * by its displayed text, so rewording a template can end a test before its other checks run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/Random.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestTemplates.h"

namespace {

using RequestTemplates::Template;

// Joins the two halves of a template's text around one of its drawable words. A template without
// words ignores the index; otherwise the index has to be below Words.size().
std::string FullText(const Template& t, std::size_t word = 0) {
    std::string text(t.TextBefore);
    if (!t.Words.empty()) text += t.Words[word];
    return text + std::string(t.TextAfter);
}

// Compares with the first word filled in, so a template with several words is found by that
// variant alone: "chess" finds the game request, "tic tac toe" does not. The result points at the
// template inside the group, not at a copy, and is null when nothing matches.
const Template* Find(std::span<const Template> templates, const std::string& text) {
    for (const Template& t : templates) {
        if (FullText(t) == text) return &t;
    }
    return nullptr;
}

// Smallest amount a template can give on a day. The gold base starts at 80 + 10 * day and the
// product is cut to whole gold, so a factor of 0.4 on day 1 gives 90 * 0.4 = 36. An amount that
// does not use gold is its fixed points, whatever the day.
int Lowest(const RequestTemplates::Amount& amount, int day) {
    return amount.UsesGold ? static_cast<int>(std::trunc((80 + 10 * day) * amount.GoldFactor)) : amount.Points;
}
// The same calculation from the top base of 149 + 10 * day: a factor of 0.4 on day 1 gives 159 *
// 0.4 = 63.6, cut to 63.
int Highest(const RequestTemplates::Amount& amount, int day) {
    return amount.UsesGold ? static_cast<int>(std::trunc((149 + 10 * day) * amount.GoldFactor)) : amount.Points;
}

}  // namespace

// The groups add up to 29 + 11 + 5 + 24 = 69, and the separate request of a fatigued adventurer
// makes seventy.
TEST(RequestTemplates, SeventyRequestsInFourGroupsAndTheBreak) {
    EXPECT_EQ(RequestTemplates::Assistant().size(), 29u);
    EXPECT_EQ(RequestTemplates::UnitAlways().size(), 11u);
    EXPECT_EQ(RequestTemplates::UnitMotivated().size(), 5u);
    EXPECT_EQ(RequestTemplates::UnitLowMotivation().size(), 24u);
    EXPECT_EQ(FullText(RequestTemplates::FatiguedUnit()), "I heard there's a really good vacation. Do you think I could go there?");
}

TEST(RequestTemplates, OnlyTheMotivatedGroupIsPaidInMotivation) {
    // Listed by position in the group, so reordering the templates means reordering these costs.
    const int costs[] = {2, 1, 3, 3, 5};
    for (std::size_t i = 0; i < 5; ++i) {
        const Template& t = RequestTemplates::UnitMotivated()[i];
        EXPECT_EQ(t.RequirementType, RequestRequirementType::Motivation) << t.TextBefore;
        EXPECT_EQ(t.RequirementAmount.Points, costs[i]) << t.TextBefore;
        EXPECT_FALSE(t.RequirementAmount.UsesGold);
    }
    for (auto group : {RequestTemplates::Assistant(), RequestTemplates::UnitAlways(), RequestTemplates::UnitLowMotivation()}) {
        for (const Template& t : group) EXPECT_NE(t.RequirementType, RequestRequirementType::Motivation) << t.TextBefore;
    }
}

// Gold costs and rewards are drawn; motivation amounts and stat gains are fixed; a "—" outcome
// has no amount. No template mixes a gain and a loss of the same kind (the card calls that
// a luck error).
TEST(RequestTemplates, AmountsFitTheirKind) {
    for (auto group : {RequestTemplates::Assistant(), RequestTemplates::UnitAlways(), RequestTemplates::UnitMotivated(),
                       RequestTemplates::UnitLowMotivation()}) {
        for (const Template& t : group) {
            SCOPED_TRACE(FullText(t));
            // Holds in both directions: a gold cost has to scale with the day, and any other kind
            // of cost must not.
            EXPECT_EQ(t.RequirementAmount.UsesGold, t.RequirementType == RequestRequirementType::Gold);
            const std::pair<RequestRewardType, RequestTemplates::Amount> outcomes[] = {
                {t.AcceptResultType, t.AcceptResultAmount}, {t.RejectResultType, t.RejectResultAmount}};
            for (const auto& [type, amount] : outcomes) {
                const bool gold = type == RequestRewardType::GoldUp || type == RequestRewardType::GoldDown;
                EXPECT_EQ(amount.UsesGold, gold);
                if (type == RequestRewardType::None) {
                    EXPECT_EQ(amount.Points, 0);
                }
                if (type == RequestRewardType::StatUp) {
                    EXPECT_EQ(amount.Points, 1);
                }
                // Amounts are positive even for a loss, since the direction comes from the type
                // and not from a sign.
                if (!gold && type != RequestRewardType::None) {
                    EXPECT_GE(amount.Points, 1);
                }
            }
            EXPECT_NE(t.AcceptMessage, "");
            EXPECT_NE(t.RejectMessage, "");
        }
    }
}

// A few requests in full, chosen for their unusual shapes.
TEST(RequestTemplates, SelectedRequestsWordForWord) {
    // The factor is 0 for requests that do not cost gold.
    struct Case {
        std::span<const Template> group;
        std::string text;
        RequestRequirementType requirement;
        double requirementFactor;
        RequestRewardType accept;
        std::string acceptMessage;
        RequestRewardType reject;
        std::string rejectMessage;
    };
    using Req = RequestRequirementType;
    using Res = RequestRewardType;
    const Case cases[] = {
        {RequestTemplates::Assistant(), "The Mayor gave the guild a bonus for helping out the town!", Req::None, 0,
         Res::GoldUp, "Our hard work is paying off!", Res::GoldUp, "The Mayor insists."},
        {RequestTemplates::Assistant(), "We've run out of first-aid kits. We should buy them immediately.", Req::Gold, 0.25,
         Res::None, "Better safe than sorry.", Res::MotivationDownAll, "Someone got hurt!"},
        {RequestTemplates::Assistant(), "A mercenary named Shady Shaderson asked us to hire them for a job. Should we accept?",
         Req::Gold, 0.4, Res::None, "They took the money and ran!", Res::None, "Good call, they were suspicious."},
        {RequestTemplates::UnitAlways(), "I want to enter a tournament but can't afford the signup fee. Can you help me out?",
         Req::Gold, 0.1, Res::GoldUp, "I won the tournament!", Res::MotivationDown, "Awww..."},
        {RequestTemplates::UnitAlways(), "I need some extra supplies for a sudden quest.", Req::Gold, 1.0, Res::GoldUp,
         "Couldn't have done it without you.", Res::None, "I was going to pay you back..."},
        {RequestTemplates::UnitMotivated(), "There's a difficult quest I want to go on but the guild said I need your permission.",
         Req::Motivation, 0, Res::GoldUp, "Easy peasy!", Res::None, "Probably too dangerous."},
        {RequestTemplates::UnitLowMotivation(), "I heard rumours that you were talking bad about me. Is that true?", Req::None, 0,
         Res::MotivationDown, "How dare you!", Res::MotivationUp, "I knew they were just rumours."},
        {RequestTemplates::UnitLowMotivation(), "I left my gold pouch at home. Can I borrow some money for lunch?", Req::Gold,
         0.075, Res::MotivationUp, "You're a lifesaver!", Res::MotivationDown, "Stingy..."},
        {RequestTemplates::UnitLowMotivation(), "I just read a great book. Do you want to know what happened?", Req::None, 0,
         Res::MotivationUp, "You won't believe what happened!", Res::MotivationDown, "It'll only take a few minutes..."},
    };
    for (const Case& c : cases) {
        const Template* t = Find(c.group, c.text);
        // Null means no template in the group has this wording, and the checks below dereference
        // the pointer.
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->RequirementType, c.requirement) << c.text;
        // An exact floating-point comparison, so the template has to hold the very double that the
        // literal in the table produces.
        EXPECT_EQ(t->RequirementAmount.GoldFactor, c.requirementFactor) << c.text;
        EXPECT_EQ(t->AcceptResultType, c.accept) << c.text;
        EXPECT_EQ(t->AcceptMessage, c.acceptMessage) << c.text;
        EXPECT_EQ(t->RejectResultType, c.reject) << c.text;
        EXPECT_EQ(t->RejectMessage, c.rejectMessage) << c.text;
    }
}

TEST(RequestTemplates, DrawnWordsAndTheirLists) {
    const Template* party = Find(RequestTemplates::Assistant(),
                                 "I'd like to organize a feast for the guild. I think it will boost our team's morale!");
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->Words.size(), 9u);
    EXPECT_EQ(party->Words.back(), "game night");
    const Template* game = Find(RequestTemplates::UnitLowMotivation(), "Do you want to play chess with me?");
    ASSERT_NE(game, nullptr);
    // Index 3 is the fourth word, while the lookup above matched on the first.
    EXPECT_EQ(FullText(*game, 3), "Do you want to play tic tac toe with me?");
    const Template* meal = Find(RequestTemplates::UnitLowMotivation(), "There's a new breakfast place. Can you take me there?");
    ASSERT_NE(meal, nullptr);
    EXPECT_EQ(meal->Words.size(), 3u);
    EXPECT_EQ(RequestTemplates::FatiguedUnit().Words.size(), 7u);
    EXPECT_EQ(FullText(RequestTemplates::FatiguedUnit(), 6), "I heard there's a really good buffet. Do you think I could go there?");

    // Each word turns up when requests are built.
    Random::Seed(5);
    std::set<std::string> texts;
    // The set drops repeats, so a size of five means that 300 builds gave five different
    // sentences, one for each word.
    for (int i = 0; i < 300; ++i) texts.insert(RequestDataManager::BuildRequest(*game, "U", 1).Text);
    EXPECT_EQ(texts.size(), 5u);
}

// Every amount of every request lies between the truncated products of the lowest and highest
// gold base of the day, and over many builds both ends are reached.
TEST(RequestTemplates, BuiltAmountsFollowTheDay) {
    // Day 1 has gold bases from 90 to 159 and day 12 from 200 to 269. The ranges do not overlap,
    // so a build that ignored the day would fail.
    for (int day : {1, 12}) {
        // The fatigued template stands alone, so it is wrapped in a span of length one to go
        // through the same loop; the elements of the list must share one type.
        for (auto group : {RequestTemplates::Assistant(), RequestTemplates::UnitAlways(), RequestTemplates::UnitMotivated(),
                           RequestTemplates::UnitLowMotivation(), std::span<const Template>(&RequestTemplates::FatiguedUnit(), 1)}) {
            for (const Template& t : group) {
                SCOPED_TRACE(FullText(t) + " on day " + std::to_string(day));
                // Seeding for each template keeps its result independent of how many draws the
                // earlier templates used.
                Random::Seed(static_cast<std::uint64_t>(day) * 1000 + 1);
                // Starting from the opposite extremes lets the first build replace both values.
                int lowest = std::numeric_limits<int>::max();
                int highest = std::numeric_limits<int>::min();
                // There are 70 possible gold bases, so 1500 builds leave ample room for both ends
                // to turn up.
                for (int i = 0; i < 1500; ++i) {
                    const RequestData request = RequestDataManager::BuildRequest(t, "U7", day);
                    EXPECT_EQ(request.UnitDataId, "U7");
                    EXPECT_EQ(request.AcceptMessage, t.AcceptMessage);
                    EXPECT_EQ(request.RejectMessage, t.RejectMessage);
                    // Outcome amounts just have to stay within the bounds; reaching both ends is
                    // required of the cost, after the loop.
                    EXPECT_GE(request.AcceptResultAmount, Lowest(t.AcceptResultAmount, day));
                    EXPECT_LE(request.AcceptResultAmount, Highest(t.AcceptResultAmount, day));
                    EXPECT_GE(request.RejectResultAmount, Lowest(t.RejectResultAmount, day));
                    EXPECT_LE(request.RejectResultAmount, Highest(t.RejectResultAmount, day));
                    lowest = std::min(lowest, request.RequirementAmount);
                    highest = std::max(highest, request.RequirementAmount);
                    // Without this early return one wrong template could report the same failure
                    // up to 1500 times.
                    if (::testing::Test::HasFailure()) return;
                }
                // For a cost without gold both bounds are the same points, so this pair also shows
                // that the amount did not vary between builds.
                EXPECT_EQ(lowest, Lowest(t.RequirementAmount, day));
                EXPECT_EQ(highest, Highest(t.RequirementAmount, day));
            }
        }
    }
}

TEST(RequestTemplates, DayOneVacationAndPouchCosts) {
    const Template* pouch = Find(RequestTemplates::UnitLowMotivation(),
                                 "I left my gold pouch at home. Can I borrow some money for lunch?");
    ASSERT_NE(pouch, nullptr);
    // These figures match a factor of 1.5: 90 * 1.5 = 135, and 159 * 1.5 = 238.5, cut to 238.
    EXPECT_EQ(Lowest(RequestTemplates::FatiguedUnit().RequirementAmount, 1), 135);
    EXPECT_EQ(Highest(RequestTemplates::FatiguedUnit().RequirementAmount, 1), 238);
    // With the pouch's factor of 0.075, the day's bases of 90 and 159 give 6.75 and 11.925, cut to
    // 6 and 11.
    EXPECT_EQ(Lowest(pouch->RequirementAmount, 1), 6);
    EXPECT_EQ(Highest(pouch->RequirementAmount, 1), 11);
    // A motivation amount does not draw.
    Random::Seed(9);
    const RequestData first = RequestDataManager::BuildRequest(RequestTemplates::UnitMotivated()[0], "U", 1);
    EXPECT_EQ(first.RequirementAmount, 2);
}

// Matching extremes show two things at once: no draw fell outside the range, and both ends came
// up. The range is 90 to 159 on day 1 and 150 to 219 on day 7. Lowest and Highest rest on these
// same limits.
TEST(RequestTemplates, GoldBaseIsEightyToHundredFortyNinePlusTenADay) {
    for (int day : {1, 7}) {
        Random::Seed(3);
        int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
        for (int i = 0; i < 3000; ++i) {
            const int g = RequestDataManager::GetGoldRewardValue(day);
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
        }
        EXPECT_EQ(lowest, 80 + 10 * day);
        EXPECT_EQ(highest, 149 + 10 * day);
    }
}
