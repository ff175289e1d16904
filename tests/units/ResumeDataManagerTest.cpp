/*
 * Checks how job applicants are generated from the saved day, guild level, perks, roster and
 * capacity, and how their resumes come to claim traits they lack. A test first writes that state,
 * through SaveUtility or the fixture's setters, then draws applicants and compares what comes out.
 * Because the draws are random, most tests repeat them and compare the set of values seen, the
 * extremes, or counts within a tolerance. Where two runs must match draw for draw, the test
 * reseeds Random directly before each run, since a draw in between would shift the sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "ApplicantFixture.h"
#include "core/GameLimits.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "units/ResumeDataManager.h"
#include "units/ResumeFakeTraits.h"

namespace {

bool Has(const std::vector<Trait>& traits, Trait trait) {
    return std::find(traits.begin(), traits.end(), trait) != traits.end();
}

std::string AffinityName(const Affinity& affinity) { return GetAffinityTypeName(affinity.Type); }

}  // namespace

class ResumeDataManagerTest : public ApplicantFixture {};

TEST_F(ResumeDataManagerTest, HiringCostGrowsWithEveryBlockOfFiveDays) {
    struct Case {
        int day;
        int lowest;
    };
    // The lowest cost changes only when day / 5 does, and each step is 5 larger than the one
    // before: 150, then +100 = 250, +105 = 355, +110 = 465, +115 = 580. Days 4, 9, 14 and 24 pin
    // the last day of a block.
    const Case cases[]{{1, 150}, {4, 150}, {5, 250}, {9, 250}, {10, 355}, {14, 355}, {15, 465}, {20, 580}, {24, 580}};
    for (const auto& c : cases) {
        SaveUtility::SaveDay(c.day);
        // Starts far above the costs expected here, so the first draw replaces it. With 100
        // possible costs and 2000 draws, both ends of the range are all but certain to turn up if
        // the draw is even.
        int lowest = 1 << 30;
        int highest = 0;
        for (int i = 0; i < 2000; ++i) {
            const int cost = ResumeDataManager::GetHiringCost();
            lowest = std::min(lowest, cost);
            highest = std::max(highest, cost);
        }
        EXPECT_EQ(lowest, c.lowest) << "day " << c.day;
        EXPECT_EQ(highest, c.lowest + 99) << "day " << c.day;
    }
}

TEST_F(ResumeDataManagerTest, LevelAddsDayBlocksGuildBonusAndLevelPerks) {
    struct Case {
        int day;
        int guildLevel;  // 0: no guild data
        std::vector<NGPStoreItem> perks;
        int lowest;
    };
    // The lowest level is 1 + day / 5 + guild level / 3 + perks, with whole-number division. Day
    // 12 at guild level 3 with both perks gives 1 + 2 + 1 + (1 + 3) = 8; day 3 at guild level 9
    // with the second perk alone gives 1 + 0 + 3 + 3 = 7.
    const Case cases[]{
        {1, 0, {}, 1},
        {4, 1, {}, 1},
        {5, 2, {}, 2},
        {12, 3, {NGPStoreItem::UnitLevelUp1, NGPStoreItem::UnitLevelUp3}, 8},
        {12, 5, {NGPStoreItem::UnitLevelUp1}, 5},
        {3, 9, {NGPStoreItem::UnitLevelUp3}, 7},
    };
    for (const auto& c : cases) {
        SaveUtility::SaveDay(c.day);
        // A guild level of 0 writes nothing, and this loop doesn't remove a level once set. The
        // case without guild data therefore has to stay first in the table.
        if (c.guildLevel > 0) SetGuildLevel(c.guildLevel);
        SetPerks(c.perks);
        std::set<int> levels;
        for (int i = 0; i < 60; ++i) levels.insert(ResumeDataManager::GenerateRandomUnitData().Level);
        // Comparing whole sets checks two things at once: the random part adds 0 or 1 and nothing
        // else, and both outcomes do occur.
        EXPECT_EQ(levels, (std::set<int>{c.lowest, c.lowest + 1})) << "day " << c.day << ", guild level " << c.guildLevel;
    }
}

TEST_F(ResumeDataManagerTest, RarityIsOneToThreeUnlessThePerkMakesItThree) {
    std::set<int> potentials;
    for (int i = 0; i < 60; ++i) potentials.insert(ResumeDataManager::GenerateRandomUnitData().Potential);
    EXPECT_EQ(potentials, (std::set<int>{1, 2, 3}));

    SetPerks({NGPStoreItem::UnitMaxRarity});
    for (int i = 0; i < 30; ++i) EXPECT_EQ(ResumeDataManager::GenerateRandomUnitData().Potential, 3);
}

TEST_F(ResumeDataManagerTest, RarityPerkDrawsTheSameAsWithoutIt) {
    // The rarity is still drawn under the perk, so every other draw of the applicant is unchanged.
    Random::Seed(7);
    UnitData plain = ResumeDataManager::GenerateRandomUnitData();
    SetPerks({NGPStoreItem::UnitMaxRarity});
    Random::Seed(7);
    UnitData perked = ResumeDataManager::GenerateRandomUnitData();
    // Evens out the one field the perk is meant to change, so that the full comparison below
    // covers everything else.
    perked.Potential = plain.Potential;
    // The affinity points depend on the rarity; on day 1 a level-1 applicant has none.
    if (plain.Level == 1) {
        EXPECT_EQ(perked, plain);
    }
    // These two hold at whatever level the seed yields, so the test still checks something when
    // the full comparison is skipped.
    EXPECT_EQ(perked.Name, plain.Name);
    EXPECT_EQ(perked.Id, plain.Id);
}

TEST_F(ResumeDataManagerTest, AffinitiesAreTwoElementsSortedByNameWithRarityPoints) {
    // Starting values are 1 or 2 each; every level above the first adds 2, 1.5 or 1 points by
    // rarity, the total truncated. So value sum minus points lies in 2 ... 4.
    struct Case {
        int potential;
        int level;
        int points;
    };
    // Points are (level - 1) times the rarity's rate, cut to a whole number: rarity 2 at level 6
    // gives 5 * 1.5 = 7.5, so 7, while rarity 3 at level 6 gives 5 * 2 = 10. Level 1 gives 0 for
    // any rarity.
    const Case cases[]{{1, 1, 0}, {2, 2, 1}, {2, 3, 3}, {3, 2, 2}, {3, 3, 4}, {1, 3, 2}, {2, 6, 7}, {3, 6, 10}};
    std::map<std::pair<int, int>, std::set<int>> startingSums;
    // Without guild or perk bonuses these days yield levels 1 to 2, 2 to 3 and 5 to 6, which
    // covers each level in the table. A case added with level 4 would need another day, such as
    // 15.
    for (int day : {1, 5, 20}) {
        SaveUtility::SaveDay(day);
        for (int i = 0; i < 400; ++i) {
            const UnitData unit = ResumeDataManager::GenerateRandomUnitData();
            ASSERT_EQ(unit.Affinities.size(), 2u);
            EXPECT_NE(unit.Affinities[0].Type, unit.Affinities[1].Type);
            EXPECT_LT(AffinityName(unit.Affinities[0]), AffinityName(unit.Affinities[1]));
            for (const auto& c : cases) {
                if (c.potential == unit.Potential && c.level == unit.Level) {
                    startingSums[{c.potential, c.level}].insert(unit.Affinities[0].Value + unit.Affinities[1].Value - c.points);
                }
            }
        }
    }
    for (const auto& c : cases) {
        // A rarity and level that never came up yields an empty set here and fails, so a case
        // can't pass unnoticed for lack of samples. The set 2, 3, 4 stands for starting values 1 +
        // 1, 1 + 2 and 2 + 2.
        EXPECT_EQ(startingSums[std::make_pair(c.potential, c.level)], (std::set<int>{2, 3, 4}))
            << "potential " << c.potential << ", level " << c.level;
    }
}

TEST_F(ResumeDataManagerTest, AWaterAndEarthApplicantListsEarthFirst) {
    std::set<std::pair<AffinityType, AffinityType>> pairs;
    for (int i = 0; i < 200; ++i) {
        const auto affinities = ResumeDataManager::GenerateRandomUnitData().Affinities;
        pairs.insert({affinities[0].Type, affinities[1].Type});
    }
    const std::set<std::pair<AffinityType, AffinityType>> expected{{AffinityType::Earth, AffinityType::Fire},
                                                                    {AffinityType::Earth, AffinityType::Water},
                                                                    {AffinityType::Fire, AffinityType::Water}};
    // Three elements make three unordered pairs. Sorting by name leaves one order for each, so a
    // reversed pair would show up as an extra entry.
    EXPECT_EQ(pairs, expected);
}

TEST_F(ResumeDataManagerTest, AFreshApplicantIsMotivatedUntiredAndUninvestigated) {
    std::set<UnitClass> classes;
    for (int i = 0; i < 40; ++i) {
        const ResumeData resume = ResumeDataManager::GenerateResumeData();
        EXPECT_FALSE(resume.InvestigatePurchased);
        EXPECT_EQ(resume.UnitData.Motivation, 5);
        EXPECT_EQ(resume.UnitData.Experience, 0);
        EXPECT_FALSE(resume.UnitData.Fatigued);
        classes.insert(resume.UnitData.Class);
    }
    EXPECT_EQ(classes.size(), 4u);
}

TEST_F(ResumeDataManagerTest, SkillTraitsRespectClassAndOpposedPairs) {
    // A trait may stand in several pairs: LoneWolf excludes both TeamPlayer and Vulnerable, and so
    // does Unfriendly. LoneWolf and Unfriendly aren't opposed to each other and may appear
    // together.
    const std::pair<Trait, Trait> opposed[]{
        {Trait::Strong, Trait::Weak},           {Trait::Cheerful, Trait::Coward},
        {Trait::LoneWolf, Trait::TeamPlayer},   {Trait::LoneWolf, Trait::Vulnerable},
        {Trait::Unfriendly, Trait::TeamPlayer}, {Trait::Unfriendly, Trait::Vulnerable},
        {Trait::ArcherFriendly, Trait::ArcherHater}, {Trait::WarriorFriendly, Trait::WarriorHater},
        {Trait::MageFriendly, Trait::MageHater},     {Trait::RogueFriendly, Trait::RogueHater},
        {Trait::Strategist, Trait::Reckless},   {Trait::Focused, Trait::Distracted},
        {Trait::Veteran, Trait::Impatient},     {Trait::HardWorker, Trait::Clumsy},
        {Trait::Fast, Trait::Slow},
    };
    const std::pair<UnitClass, std::pair<Trait, Trait>> ownClass[]{
        {UnitClass::Warrior, {Trait::WarriorFriendly, Trait::WarriorHater}},
        {UnitClass::Archer, {Trait::ArcherFriendly, Trait::ArcherHater}},
        {UnitClass::Mage, {Trait::MageFriendly, Trait::MageHater}},
        {UnitClass::Rogue, {Trait::RogueFriendly, Trait::RogueHater}},
    };
    for (const auto& [unitClass, own] : ownClass) {
        std::map<std::size_t, int> counts;
        for (int i = 0; i < 3000; ++i) {
            // Three traits at a time give the exclusions the most chances to fail.
            const auto traits = ResumeDataManager::GetRandomSkillTraits(unitClass, i % 2 == 0 ? 3 : 0);
            if (i % 2 == 1) ++counts[traits.size()];
            EXPECT_FALSE(Has(traits, own.first));
            EXPECT_FALSE(Has(traits, own.second));
            EXPECT_EQ(std::set<Trait>(traits.begin(), traits.end()).size(), traits.size());
            for (const auto& [a, b] : opposed) EXPECT_FALSE(Has(traits, a) && Has(traits, b));
        }
        // 0, 1, 2, 3 traits with weights 0.3, 0.4, 0.2, 0.1 over 1500 draws.
        EXPECT_NEAR(counts[0], 450, 75);
        // The expected counts are 1500 times the weight, here 1500 * 0.4 = 600. The standard
        // deviation is about 19, so a margin of 75 is nearly four of them; a much tighter margin
        // would fail by chance.
        EXPECT_NEAR(counts[1], 600, 75);
        EXPECT_NEAR(counts[2], 300, 75);
        EXPECT_NEAR(counts[3], 150, 60);
        // The lookups above create the keys 0 to 3 even when nothing was counted under them. A
        // size of 4 therefore means that no other number of traits, such as 4, ever occurred.
        EXPECT_EQ(counts.size(), 4u);
    }
}

TEST_F(ResumeDataManagerTest, TalentedPerkGivesEveryApplicantATrait) {
    SetPerks({NGPStoreItem::AlwaysOneTrait});
    std::set<std::size_t> counts;
    for (int i = 0; i < 300; ++i) {
        const auto traits = ResumeDataManager::GenerateRandomUnitData().Traits;
        EXPECT_GE(traits.size(), 1u);
        counts.insert(traits.size());
    }
    // The perk removes only the outcome of no traits; two and three must still occur.
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(ResumeDataManagerTest, WeightsMustAddUpToExactlyOne) {
    // The sums are 0, 0.5, about 1.1 and about 0.9, so an empty list, a sum that is too low and
    // one that is too high are all covered.
    const std::vector<std::vector<float>> bad{{}, {0.5f}, {0.5f, 0.6f}, {0.3f, 0.3f, 0.3f}};
    for (const auto& weights : bad) {
        try {
            ResumeDataManager::RandomWithWeights(weights);
            // Reached only if the call did not throw. ADD_FAILURE doesn't end the test, so the
            // remaining lists are still tried.
            ADD_FAILURE() << "weights of " << weights.size() << " entries were accepted";
        } catch (const GameError& error) {
            EXPECT_STREQ(error.what(), "The sum of the weights must be equal to 1.");
        }
    }
}

TEST_F(ResumeDataManagerTest, WeightedDrawFollowsTheWeights) {
    const float certain[]{1.0f};
    const float lastOnly[]{0.0f, 0.0f, 1.0f};
    const float quarters[]{0.25f, 0.25f, 0.25f, 0.25f};
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(ResumeDataManager::RandomWithWeights(certain), 0);
        const int last = ResumeDataManager::RandomWithWeights(lastOnly);
        // Only a draw of exactly 0 meets the first running total of 0.
        EXPECT_TRUE(last == 2 || last == 0);
        ++counts[ResumeDataManager::RandomWithWeights(quarters)];
    }
    for (int index = 0; index < 4; ++index) EXPECT_NEAR(counts[index], 1000, 120) << index;
}

TEST_F(ResumeDataManagerTest, IdentifiersUseTheAlphabetAndAvoidTakenOnes) {
    const std::string alphabet = ResumeDataManager::ID_CHARACTERS;
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = ResumeDataManager::GenerateRandomID();
        ASSERT_EQ(id.size(), 8u);
        for (char c : id) {
            EXPECT_NE(alphabet.find(c), std::string::npos) << id;
            seen.insert(c);
        }
    }
    // 200 identifiers of 8 characters give 1600 draws, enough to meet the whole alphabet. Equal
    // sizes also require that the alphabet lists no character twice.
    EXPECT_EQ(seen.size(), alphabet.size());

    // The same draw again would repeat the identifier; taken by the roster or the deck, it is redrawn.
    Random::Seed(99);
    const std::string first = ResumeDataManager::GenerateRandomID();
    Random::Seed(99);
    ResumeData dealt;
    dealt.UnitData.Id = first;
    // The seed is the same as for the first identifier, so only the deck passed in can make the
    // result differ.
    EXPECT_NE(ResumeDataManager::GenerateRandomID({dealt}), first);

    // Now the identifier is taken by the roster alone, and no deck is passed. The generator has to
    // look up the roster by itself.
    SetRoster({RosterUnit(first, "Someone", "male500.png")});
    Random::Seed(99);
    EXPECT_NE(ResumeDataManager::GenerateRandomID(), first);
}

TEST_F(ResumeDataManagerTest, GenderFollowsTheRosterBalanceOfALargeGuild) {
    struct Case {
        int capacity;
        int femaleCount;
        int maleCount;
        std::set<bool> femaleOutcomes;
    };
    // Men are counted as capacity minus women, not from the roster: with capacity 100, 30 women
    // and 10 men, the count is 100 - 30 = 70. The cases with 20 and 80 women sit at a count of 80
    // for one side, where the draw becomes one-sided.
    const Case cases[]{
        {79, 79, 0, {false, true}},  // small guilds draw either
        {100, 10, 0, {true}},        // GetMaleCount = 90: only women apply
        {100, 80, 0, {false}},       // 80 women: only men apply
        {100, 30, 10, {false, true}},  // 70 men counted: either
        {100, 20, 0, {true}},         // 80 men counted from the capacity: only women
    };
    for (const auto& c : cases) {
        std::vector<UnitData> roster;
        for (int i = 0; i < c.femaleCount + c.maleCount; ++i) {
            const bool female = i < c.femaleCount;
            roster.push_back(RosterUnit("R" + std::to_string(i), "Roster " + std::to_string(i),
                                        (female ? "female" : "male") + std::to_string(500 + i) + ".png"));
        }
        SetRoster(roster);
        SaveUtility::SaveUnitCapacity(c.capacity);
        std::set<bool> outcomes;
        for (int i = 0; i < 40; ++i) {
            const UnitData unit = ResumeDataManager::GenerateRandomUnitData();
            // The search is for "female" because "male" is part of both words and would match each
            // portrait.
            outcomes.insert(unit.ImageFileName.find("female") != std::string::npos);
        }
        EXPECT_EQ(outcomes, c.femaleOutcomes) << "capacity " << c.capacity << ", women " << c.femaleCount;
    }
}

TEST_F(ResumeDataManagerTest, ADeckNeverRepeatsANamePortraitOrIdentifier) {
    SetRoster({RosterUnit("R1", "Ada", "female1.png"), RosterUnit("R2", "Aldric", "male1.png")});
    std::vector<ResumeData> deck;
    // Each applicant is generated against the deck dealt so far and is added only afterwards, so
    // the eighth is checked against the seven before it.
    for (int i = 0; i < 8; ++i) deck.push_back(ResumeDataManager::GenerateResumeData(deck));

    // The sets start with the roster's values, so a failed insert reveals a clash with the roster
    // as well as one within the deck.
    std::set<std::string> names{"Ada", "Aldric"};
    std::set<std::string> images{"female1.png", "male1.png"};
    std::set<std::string> ids{"R1", "R2"};
    for (const auto& resume : deck) {
        EXPECT_TRUE(names.insert(resume.UnitData.Name).second) << resume.UnitData.Name;
        EXPECT_TRUE(images.insert(resume.UnitData.ImageFileName).second) << resume.UnitData.ImageFileName;
        EXPECT_TRUE(ids.insert(resume.UnitData.Id).second) << resume.UnitData.Id;
        // A woman's name goes with a woman's portrait.
        const bool femalePortrait = resume.UnitData.ImageFileName.starts_with("female");
        const auto& list = femalePortrait ? FEMALE_NAMES : MALE_NAMES;
        EXPECT_NE(std::find(list.begin(), list.end(), resume.UnitData.Name), list.end()) << resume.UnitData.Name;
    }
}

TEST_F(ResumeDataManagerTest, TheSameSeedDealsTheSameApplicants) {
    SaveUtility::SaveDay(11);
    SetGuildLevel(4);
    // Each call starts with an empty deck. Earlier cards influence later ones, so carrying a deck
    // over would change the result even with the same seed.
    auto deal = [] {
        std::vector<ResumeData> deck;
        for (int i = 0; i < 6; ++i) deck.push_back(ResumeDataManager::GenerateResumeData(deck));
        return deck;
    };
    Random::Seed(4242);
    const auto first = deal();
    Random::Seed(4242);
    EXPECT_EQ(deal(), first);
    Random::Seed(4243);
    EXPECT_NE(deal(), first);
}

class FakeTraitsTest : public ApplicantFixture {
protected:
    static ResumeData WithTraits(std::vector<Trait> traits) {
        ResumeData resume;
        resume.UnitData.Traits = std::move(traits);
        return resume;
    }
};

TEST_F(FakeTraitsTest, ClaimsAreAtMostThreeDistinctTraits) {
    const std::vector<std::vector<Trait>> realSets{
        {Trait::Strong}, {Trait::Strong, Trait::Fast}, {Trait::Greedy, Trait::Slow, Trait::Restful}};
    for (const auto& real : realSets) {
        std::set<int> fakeCounts;
        std::set<std::size_t> realClaimCounts;
        int allRealClaimed = 0;
        for (int i = 0; i < 600; ++i) {
            ResumeData resume = WithTraits(real);
            GenerateFakeTraits(resume);
            const auto& claims = resume.FakeTraits;
            EXPECT_LE(claims.size(), 3u);
            EXPECT_EQ(std::set<Trait>(claims.begin(), claims.end()).size(), claims.size());
            fakeCounts.insert(resume.GetNumberOfFakeTraits());
            // The fake count covers claims the applicant can't back up, so the rest are true. With
            // Strong and Fast as real traits, the claims Strong, Fast and Weak hold one fake and 3
            // - 1 = 2 true ones, which counts as all real traits claimed.
            const auto realClaims = claims.size() - static_cast<std::size_t>(resume.GetNumberOfFakeTraits());
            realClaimCounts.insert(realClaims);
            if (realClaims == real.size()) ++allRealClaimed;
        }
        // Each number of copies 0 ... n is equally likely, so every real trait is claimed in
        // about 1 of n + 1 resumes (a little more, as an invented claim may hit a real trait).
        const double expectedShare = 1.0 / static_cast<double>(real.size() + 1);
        // The expected shares are 1/2, 1/3 and 1/4 for one, two and three real traits. Over 600
        // resumes the standard deviation is at most about 0.02, which leaves room for the slight
        // excess from invented claims.
        EXPECT_NEAR(allRealClaimed / 600.0, expectedShare, 0.08) << real.size() << " real traits";
        // Any number of real traits may be copied, and invented ones fill the rest of the three.
        std::set<std::size_t> expectedReal;
        for (std::size_t n = 0; n <= real.size(); ++n) expectedReal.insert(n);
        EXPECT_EQ(realClaimCounts, expectedReal);
        EXPECT_EQ(fakeCounts, (std::set<int>{0, 1, 2, 3}));
    }
}

TEST_F(FakeTraitsTest, AnApplicantWithoutTraitsRarelyClaimsAny) {
    int claiming = 0;
    for (int i = 0; i < 20000; ++i) {
        ResumeData resume = WithTraits({});
        GenerateFakeTraits(resume);
        if (!resume.FakeTraits.empty()) ++claiming;
        // With no real traits, each claim must count as fake.
        EXPECT_EQ(resume.GetNumberOfFakeTraits(), static_cast<int>(resume.FakeTraits.size()));
    }
    // About 0.4 in a hundred (80 of 20000), nowhere near 40 %; some claims do happen.
    EXPECT_GT(claiming, 20);
    EXPECT_LT(claiming, 200);
}

TEST_F(FakeTraitsTest, TheLieDetectorSilencesEveryClaim) {
    SetPerks({NGPStoreItem::QuestSlots, NGPStoreItem::LieDetector});
    for (int i = 0; i < 50; ++i) {
        const ResumeData resume = ResumeDataManager::GenerateResumeData();
        EXPECT_TRUE(resume.FakeTraits.empty());
        EXPECT_EQ(resume.GetNumberOfFakeTraits(), 0);
    }
    // A resume that already carries a claim shows that the perk must empty the list; merely
    // skipping the generation would leave Weak in place.
    ResumeData stale = WithTraits({Trait::Strong});
    stale.FakeTraits = {Trait::Weak};
    GenerateFakeTraits(stale);
    EXPECT_TRUE(stale.FakeTraits.empty());
}

TEST_F(ResumeDataManagerTest, ADayAndGuildLevelPastTheLastCountAsTheLast) {
    SaveUtility::SaveDay(std::numeric_limits<int>::max());
    SetGuildLevel(std::numeric_limits<int>::max());
    // MAX_DAY / 5 is the number of full blocks by the last day. The type is long long so that the
    // product in the next line has room if the limit is large.
    const long long k = MAX_DAY / 5;
    // A closed form of the growing steps: k blocks add 100 each, plus 5 for each earlier block.
    // For k = 4 it gives 150 + 400 + 5 * 4 * 3 / 2 = 580, the same as day 20 in the cost table.
    const long long lowestCost = 150 + 100 * k + 5 * k * (k - 1) / 2;
    for (int i = 0; i < 5; ++i) {
        const UnitData unit = ResumeDataManager::GenerateRandomUnitData();
        // The bounds are the level formula at both limits, with the random 0 or 1 on top. Five
        // draws needn't show both values, so a range is checked instead of a set.
        EXPECT_GE(unit.Level, 1 + MAX_DAY / 5 + MAX_GUILD_LEVEL / 3);
        EXPECT_LE(unit.Level, 2 + MAX_DAY / 5 + MAX_GUILD_LEVEL / 3);
        EXPECT_GE(unit.HireCost, lowestCost);
        EXPECT_LE(unit.HireCost, lowestCost + 99);
    }
}
