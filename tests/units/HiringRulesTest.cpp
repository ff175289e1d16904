/*
 * Checks the hiring rules as plain functions: prices, the trait lines of a resume, false claims,
 * the warning after a hire and the achievements a hire counts. Several tests walk a table of
 * cases, with two small builders making the records that the rules read. The last test covers the
 * coloured markup of trait names and hints, using trait data from TraitInfoSystem. The tests share
 * no changing state, so a row can be added to one without affecting another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ui/TraitHintText.h"
#include "units/HiringRules.h"
#include "units/TraitInfoSystem.h"

namespace {

using Lines = std::vector<HiringRules::TraitLine>;

// The two lists are independent: a claim may or may not also be a real trait, and the false-claim
// cases rest on that difference. Other fields keep their defaults, so a rule that starts to read
// one needs it set here.
ResumeData MakeResume(std::vector<Trait> real, std::vector<Trait> claims, bool investigated = false) {
    ResumeData resume;
    resume.UnitData.Id = "APPLICNT";
    resume.UnitData.Traits = std::move(real);
    resume.FakeTraits = std::move(claims);
    resume.InvestigatePurchased = investigated;
    return resume;
}

// The Id is just the class name, so two units of one class share an Id. A rule that tells units
// apart by Id would need distinct ones here.
UnitData MakeUnit(UnitClass unitClass, std::vector<Trait> traits = {}) {
    UnitData unit;
    unit.Id = GetUnitClassName(unitClass);
    unit.Class = unitClass;
    unit.Traits = std::move(traits);
    return unit;
}

} // namespace

TEST(HiringRulesTest, InvestigatingCostsATenthOfTheHiringCostTruncated) {
    // The tenth is cut, not rounded: 355 / 10 = 35.5 gives 35, and 249 gives 24. Any cost below 10
    // therefore gives 0, as the row for 9 shows.
    const struct {
        int hireCost;
        int expected;
    } cases[] = {{249, 24}, {150, 15}, {250, 25}, {355, 35}, {454, 45}, {9, 0}, {10, 1}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HiringRules::GetInvestigateCost(c.hireCost), c.expected) << "hiring cost " << c.hireCost;
    }
}

TEST(HiringRulesTest, EachRosterSlotCostsTwoHundredMoreThanTheOneBefore) {
    // The price is 200 * (slots bought + 1), so 39 bought gives 200 * 40 = 8000. The offer ends
    // once 40 are bought, yet the price goes on rising past that point; callers must ask
    // CanOfferSlot rather than read a limit from the price.
    const struct {
        int slotsBought;
        int price;
        bool offered;
    } cases[] = {{0, 200, true}, {1, 400, true}, {2, 600, true}, {39, 8000, true}, {40, 8200, false}, {41, 8400, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HiringRules::GetSlotPrice(c.slotsBought), c.price) << c.slotsBought << " slots bought";
        EXPECT_EQ(HiringRules::CanOfferSlot(c.slotsBought), c.offered) << c.slotsBought << " slots bought";
    }
}

TEST(HiringRulesTest, SlotPriceStopsAtTheLargestNumberInsteadOfWrapping) {
    // The plain formula would give about 400 billion here, far above the int maximum of
    // 2,147,483,647. Signed overflow is undefined in C++, so the limit has to be applied before
    // the result is narrowed to int.
    EXPECT_EQ(HiringRules::GetSlotPrice(2'000'000'000), std::numeric_limits<int>::max());
}

TEST(HiringRulesTest, CardShowsClaimsWithAQuestionMarkThenTheUnclaimedRealTraits) {
    using T = Trait;
    // Each expected line pairs a trait with its question-mark flag. Claims come first in their own
    // order, then real traits not yet listed, up to three lines: with Greedy and Coward claimed,
    // Greedy is not repeated from the real list, Strong takes the third line and Fast is dropped.
    // Investigation discards the claims and clears the flags.
    const struct {
        const char* what;
        ResumeData resume;
        Lines expected;
    } cases[] = {
        {"claims that are all real", MakeResume({T::Strong, T::Greedy}, {T::Greedy}),
         {{T::Greedy, true}, {T::Strong, false}}},
        {"a claim with no real traits", MakeResume({}, {T::Fast}), {{T::Fast, true}}},
        {"no claims at all", MakeResume({T::Strong, T::Slow}, {}), {{T::Strong, false}, {T::Slow, false}}},
        {"three claims fill the card", MakeResume({T::Strong, T::Greedy, T::Fast}, {T::Coward, T::Slow, T::Sleepy}),
         {{T::Coward, true}, {T::Slow, true}, {T::Sleepy, true}}},
        {"claims first, real traits up to three lines",
         MakeResume({T::Strong, T::Greedy, T::Fast}, {T::Greedy, T::Coward}),
         {{T::Greedy, true}, {T::Coward, true}, {T::Strong, false}}},
        {"investigated: the real traits only", MakeResume({T::Strong, T::Greedy}, {T::Coward}, true),
         {{T::Strong, false}, {T::Greedy, false}}},
        {"investigated, no real traits: nothing", MakeResume({}, {T::Fast}, true), {}},
        {"nothing claimed, nothing real", MakeResume({}, {}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(HiringRules::TraitLines(c.resume), c.expected) << c.what;
}

TEST(HiringRulesTest, AResumeLiesWhenAClaimIsNotAmongTheRealTraits) {
    using T = Trait;
    // The two answers part only in the last row: an invented claim stays false after
    // investigation, but it no longer counts as a discrepancy at hiring. In the row with two
    // claims Greedy is real and Fast is not, and one such claim is enough.
    const struct {
        const char* what;
        ResumeData resume;
        bool falseClaims;
        bool discrepancyOnHire;
    } cases[] = {
        {"no claims, no traits", MakeResume({}, {}), false, false},
        {"no claims", MakeResume({T::Strong}, {}), false, false},
        {"a claim with no real traits", MakeResume({}, {T::Fast}), true, true},
        {"claims that are all real", MakeResume({T::Strong, T::Greedy}, {T::Greedy}), false, false},
        {"one claim of two invented", MakeResume({T::Greedy}, {T::Greedy, T::Fast}), true, true},
        {"investigated before hiring", MakeResume({}, {T::Fast}, true), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HiringRules::HasFalseClaims(c.resume), c.falseClaims) << c.what;
        EXPECT_EQ(HiringRules::IsDiscrepancyOnHire(c.resume), c.discrepancyOnHire) << c.what;
    }
}

TEST(HiringRulesTest, TheDiscrepancyWarningNamesTheRealTraitsInTheirOrder) {
    using T = Trait;
    // Only the UnitData is passed, so the message cannot draw on the claims, which live in the
    // resume. An empty trait list needs its own wording, or the sentence would end after the
    // colon.
    EXPECT_EQ(HiringRules::DiscrepancyMessage(MakeResume({T::Greedy, T::Strong}, {T::Fast}).UnitData),
              "Discrepancy detected! Really: Greedy, Strong");
    EXPECT_EQ(HiringRules::DiscrepancyMessage(MakeResume({}, {T::Fast}).UnitData),
              "Discrepancy detected! Really: no traits");
}

TEST(HiringRulesTest, AHireCountsTheTotalTheClassTheTraitSetsAndAllFourClasses) {
    using A = Achievement;
    using C = UnitClass;
    using T = Trait;
    const UnitData warrior = MakeUnit(C::Warrior), archer = MakeUnit(C::Archer), mage = MakeUnit(C::Mage);
    // The expected order matters, because vectors compare element by element: total, class, then
    // the trait set or the four classes. A trait set needs three traits of one kind; three mixed
    // ones or two good ones add nothing. The completion flag keeps HireAllClasses from being
    // reported again.
    const struct {
        const char* what;
        UnitData hired;
        std::vector<UnitData> rosterBefore;
        bool allClassesComplete;
        std::vector<Achievement> expected;
    } cases[] = {
        {"a warrior", MakeUnit(C::Warrior), {}, false, {A::UnitsHiredTotal, A::WarriorsHired}},
        {"a rogue with three good traits", MakeUnit(C::Rogue, {T::Strong, T::Fast, T::Focused}), {}, false,
         {A::UnitsHiredTotal, A::ThievesHired, A::HireUnitWith3PositiveTraits}},
        {"a mage with three bad traits", MakeUnit(C::Mage, {T::Weak, T::Greedy, T::Slow}), {}, false,
         {A::UnitsHiredTotal, A::MagesHired, A::HireUnitWith3NegativeTraits}},
        {"three mixed traits", MakeUnit(C::Archer, {T::Strong, T::Greedy, T::Fast}), {}, false,
         {A::UnitsHiredTotal, A::ArchersHired}},
        {"two good traits", MakeUnit(C::Archer, {T::Strong, T::Fast}), {}, false, {A::UnitsHiredTotal, A::ArchersHired}},
        {"the fourth class", MakeUnit(C::Rogue), {warrior, archer, mage}, false,
         {A::UnitsHiredTotal, A::ThievesHired, A::HireAllClasses}},
        {"the fourth class once complete", MakeUnit(C::Rogue), {warrior, archer, mage}, true,
         {A::UnitsHiredTotal, A::ThievesHired}},
        {"three classes only", MakeUnit(C::Mage), {warrior, archer, mage}, false, {A::UnitsHiredTotal, A::MagesHired}},
    };
    for (const auto& c : cases) {
        // The rule receives the roster as it stands after the hire, so the new unit is appended to
        // a copy first. In the last row that makes four units but only three classes, which shows
        // that distinct classes count and not the roster's size.
        auto roster = c.rosterBefore;
        roster.push_back(c.hired);
        EXPECT_EQ(HiringRules::HireAchievements(c.hired, roster, c.allClassesComplete), c.expected) << c.what;
    }
}

TEST(HiringRulesTest, TwentyOneGreetingsWithOneOfThemTwice) {
    const auto& lines = HiringRules::GREETINGS;
    EXPECT_EQ(lines.size(), 21u);
    // The entries are C strings, so each is turned into a std::string; comparing the pointers
    // would test addresses instead of text.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const char* line) { return std::string(line) == "I won't let you down!"; }), 2);
    EXPECT_STREQ(lines.front(), "Honored to join the guild!");
    EXPECT_STREQ(lines[19], "The guild won't regret hiring me!");
}

TEST(TraitHintTextTest, TraitNamesAreColouredByKindWithTheQuestionMarkOutsideTheColour) {
    // The colour follows the kind of trait, not whether the claim is doubtful. The question mark
    // stands after the closing tag, so the tag does not colour it.
    const struct {
        Trait trait;
        bool possiblyFalse;
        const char* label;
    } cases[] = {
        {Trait::Strong, true, "<color=#006400>Strong</color>?"},
        {Trait::Strong, false, "<color=#006400>Strong</color>"},
        {Trait::Greedy, false, "<color=#8B0000>Greedy</color>"},
        {Trait::LoneWolf, true, "<color=#006400>Lone Wolf</color>?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TraitHintText::LabelText(TraitInfoSystem::GetTraitInfo(c.trait), c.possiblyFalse), c.label);
    }
    // The description is fetched rather than spelled out, so its wording may change without
    // breaking this test; only the colour wrapping is fixed.
    EXPECT_EQ(TraitHintText::HintText(TraitInfoSystem::GetTraitInfo(Trait::Greedy)),
              "<color=#8B0000>" + TraitInfoSystem::GetTraitInfo(Trait::Greedy).Description + "</color>");
}
