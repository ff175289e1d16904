/*
 * Exercises the quest rules as plain arithmetic: a QuestData, a list of UnitData and a list of
 * perks go in, and numbers and display texts come out. EvaluateParty is the centre. It adds up
 * requirement shares, motivation, traits and perks, clamps the sum to 0 to 100, and returns the
 * chance and a day modifier, with one hint text for each. The small helpers turn those results
 * into card labels, an adjusted duration and a gold reward. Most checks are tables of cases, with
 * inputs chosen so that the clamp does not hide the effect being measured. The tests build their
 * own data and share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FireQuestParty.h"
#include "quests/QuestRules.h"

TEST(QuestRulesShare, HundredOverTheCountRoundedUpInSinglePrecision) {
    // The share is 100 divided by the count and rounded up: 100/3 = 33.3 gives 34, 100/7 = 14.3
    // gives 15, while 100/4 stays 25. A count of 0 gives 0, so a quest that asks for nothing must
    // not reach the division.
    const struct { int count; int share; } cases[] = {{0, 0}, {1, 100}, {2, 50}, {3, 34}, {4, 25}, {5, 20}, {6, 17}, {7, 15}};
    for (const auto& c : cases) EXPECT_EQ(QuestRules::GetRequirementShare(c.count), c.share) << c.count;
}

TEST(QuestRulesShare, EveryElementAndClassAskedForCountsOne) {
    QuestData quest;
    EXPECT_EQ(QuestRules::GetRequirementCount(quest), 0);
    // The amounts do not matter here: Earth 2 and Water 1 count one each, and with two classes
    // that makes 4. Fire 5 and the two other classes then bring it to 7, the largest count the
    // quest can have.
    quest.ReqEarth = 2;
    quest.ReqWater = 1;
    quest.ReqMage = true;
    quest.ReqRogue = true;
    EXPECT_EQ(QuestRules::GetRequirementCount(quest), 4);
    quest.ReqFire = 5;
    quest.ReqWarrior = true;
    quest.ReqArcher = true;
    EXPECT_EQ(QuestRules::GetRequirementCount(quest), 7);
}

TEST(QuestRulesMotivation, OnlyOneCostsAndThreeToFiveHelp) {
    // The values -1 and 6 lie just outside the tested 0 to 5 scale and must change nothing, so the
    // bonus needs an upper bound as well as a lower one.
    const struct { int motivation; int change; } cases[] = {{-1, 0}, {0, 0}, {1, -5}, {2, 0}, {3, 5}, {4, 5}, {5, 5}, {6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(QuestRules::GetMotivationChance(c.motivation), c.change) << c.motivation;
        // Seen on a quest met by the party: 110 from the requirement, then the motivation.
        QuestData quest = FireQuest();
        // Changing the class below leaves the Fire affinity in place, so the quest's single
        // requirement stays met. The traits pull 110 down to 95 so that even the +5 ends at
        // exactly 100 and the clamp cuts nothing off.
        UnitData unit = FireWarrior("Ada", 2, {Trait::Reckless, Trait::ArcherHater});
        unit.Class = UnitClass::Archer;  // hates itself: -10, Reckless -5, so 95 before motivation
        unit.Motivation = c.motivation;
        EXPECT_EQ(QuestRules::EvaluateParty(quest, {unit}, {}).SuccessChance, 95 + c.change) << c.motivation;
    }
}

// Base chances from requirements met, kept below 100 by a fixed -15 of traits where the
// unclamped value matters.
TEST(QuestRulesRequirements, MetRequirementsAddTheirShareAndAllMetAddsTen) {
    struct Case {
        const char* name;
        QuestData quest;
        std::vector<UnitData> party;
        int expected;
    };
    // The share is 34, so meeting all three gives 3 x 34 = 102, and the bonus of 10 makes 112.
    // Meeting two gives 68 with no bonus.
    QuestData threeReqs = FireQuest();  // Fire 3, Warrior, Earth 4: N = 3
    threeReqs.ReqWarrior = true;
    threeReqs.ReqEarth = 4;
    QuestData twoReqs = FireQuest();  // Fire 3, Mage: N = 2
    twoReqs.ReqMage = true;
    // Copied after threeReqs got its Warrior and Earth, so it holds those with Fire, plus three
    // more classes. The share is 17: five met give 85, six give 102 + 10 = 112.
    QuestData sixReqs = threeReqs;  // N = 6
    sixReqs.ReqArcher = sixReqs.ReqMage = sixReqs.ReqRogue = true;
    const UnitData warrior = FireWarrior("Bo");
    const UnitData earthMage = Adventurer("Cy", UnitClass::Mage, 2, {}, {{AffinityType::Earth, 4}});
    // One Earth short of the 4 that threeReqs asks for. A partly covered element earns nothing,
    // not a fraction of its share.
    const UnitData weakEarthMage = Adventurer("Di", UnitClass::Mage, 2, {}, {{AffinityType::Earth, 3}});
    // The source of the fixed -15: as an Archer he triggers his own Archer Hater (-10), and
    // Reckless takes 5 more. In the six-requirement case he also supplies the Archer the quest
    // asks for.
    const UnitData grumpy = Adventurer("Ed", UnitClass::Archer, 2, {Trait::Reckless, Trait::ArcherHater});
    // Elements are summed over the party: Fire 1 + 2 reaches the required 3, and the 9 Water next
    // to it cannot stand in for Fire. That case is 100 + 10, clamped to 100. A quest without
    // requirements stays at 0, so having nothing unmet must not trigger the bonus for meeting all.
    const Case cases[] = {
        {"one requirement unmet", FireQuest(), {Adventurer("Al", UnitClass::Warrior)}, 0},
        {"element total short by one", FireQuest(), {Adventurer("Al", UnitClass::Warrior, 2, {}, {{AffinityType::Fire, 2}})}, 0},
        {"element total summed over the party", FireQuest(),
         {Adventurer("Al", UnitClass::Warrior, 2, {}, {{AffinityType::Fire, 1}}),
          Adventurer("Al2", UnitClass::Mage, 2, {}, {{AffinityType::Water, 9}, {AffinityType::Fire, 2}})},
         100},
        {"two of three met", threeReqs, {warrior, weakEarthMage}, 68},
        {"one of three met", threeReqs, {earthMage}, 34},
        {"none of three met", threeReqs, {weakEarthMage}, 0},
        {"class met, element not", threeReqs, {Adventurer("Al", UnitClass::Warrior)}, 34},
        {"all three met: 112 less 15", threeReqs, {warrior, earthMage, grumpy}, 97},
        {"both of two met: 110 less 15", twoReqs, {warrior, earthMage, grumpy}, 95},
        {"one of two met", twoReqs, {warrior}, 50},
        {"five of six met", sixReqs, {warrior, earthMage, Adventurer("Fi", UnitClass::Archer)}, 85},
        {"six of six met: 112 less 15", sixReqs,
         {warrior, earthMage, Adventurer("Gu", UnitClass::Rogue), grumpy}, 97},
        {"no requirement at all", QuestData{}, {warrior}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestRules::EvaluateParty(c.quest, c.party, {}).SuccessChance, c.expected) << c.name;
    }
}

TEST(QuestRulesRequirements, RemaindersAndClassesAsTheCardShowsThem) {
    QuestData quest = FireQuest();
    quest.ReqEarth = 5;
    quest.ReqRogue = true;
    const std::vector<UnitData> party = {
        Adventurer("Al", UnitClass::Warrior, 2, {}, {{AffinityType::Earth, 2}, {AffinityType::Fire, 4}}),
        Adventurer("Bo", UnitClass::Rogue, 2, {}, {{AffinityType::Earth, 1}})};
    // The remainder is what is still missing: 5 required less 2 + 1 in the party leaves 2.
    EXPECT_EQ(QuestRules::GetStatRemainder(quest, party, AffinityType::Earth), 2);
    // A surplus comes out negative (3 - 4 = -1) instead of stopping at 0, so callers must treat
    // zero or less as met.
    EXPECT_EQ(QuestRules::GetStatRemainder(quest, party, AffinityType::Fire), -1);
    EXPECT_EQ(QuestRules::GetStatRemainder(quest, party, AffinityType::Water), 0);
    EXPECT_TRUE(QuestRules::PartyHasClass(party, UnitClass::Rogue));
    EXPECT_FALSE(QuestRules::PartyHasClass(party, UnitClass::Mage));
    EXPECT_TRUE(QuestRules::IsClassRequired(quest, UnitClass::Rogue));
    // There is a Warrior in the party, but this looks at the quest alone. PartyHasClass is the one
    // that looks at the party.
    EXPECT_FALSE(QuestRules::IsClassRequired(quest, UnitClass::Warrior));
}

TEST(QuestRulesChance, ClampedToZeroAndHundred) {
    QuestData quest = FireQuest();
    // One requirement met by a motivated solo adventurer: 100 + 10 + 5 = 115, shown as 100.
    EXPECT_EQ(QuestRules::EvaluateParty(quest, {FireWarrior("Al", 3)}, {}).SuccessChance, 100);
    // Nothing met, motivation 1 and Reckless: -10, shown as 0.
    EXPECT_EQ(QuestRules::EvaluateParty(quest, {Adventurer("Bo", UnitClass::Mage, 1, {Trait::Reckless})}, {})
                  .SuccessChance,
              0);
}

TEST(QuestRulesChance, PerksAddFiveAndTenAndStack) {
    const QuestData quest = FireQuest();
    // A Mage without the required Fire meets nothing, so the chance starts at 0 and the result is
    // exactly what the perks add. Gold perks and LieDetector must leave it at 0.
    const std::vector<UnitData> party = {Adventurer("Al", UnitClass::Mage)};
    const struct { std::vector<NGPStoreItem> perks; int expected; } cases[] = {
        {{}, 0},
        {{NGPStoreItem::QuestSuccess5}, 5},
        {{NGPStoreItem::QuestSuccess10}, 10},
        {{NGPStoreItem::QuestSuccess10, NGPStoreItem::QuestGold25, NGPStoreItem::QuestSuccess5}, 15},
        {{NGPStoreItem::QuestGold10, NGPStoreItem::LieDetector}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuestRules::EvaluateParty(quest, party, c.perks).SuccessChance, c.expected) << c.expected;
    }
}

// One trait at a time on a quest that asks for a Mage (50 when one comes along) and for more
// Water than anyone has; the two perks add 15 so that losses show.
TEST(QuestRulesTraits, EachTraitWithItsConditionAndLine) {
    struct Case {
        const char* name;
        Trait trait;
        UnitClass unitClass;  // of the adventurer carrying the trait
        std::vector<UnitData> companions;
        int difficulty;
        int time;
        // The expected difference from the same party without the trait. The base differs between
        // cases, depending on whether a Mage is present.
        int change;
        std::string line;
    };
    const UnitData archer = Adventurer("Ar", UnitClass::Archer);
    const UnitData warrior = Adventurer("Wa", UnitClass::Warrior);
    const UnitData mage = Adventurer("Ma", UnitClass::Mage);
    // Fast shortens the quest from two days to one, which takes away Focused's bonus. Traits that
    // depend on length therefore see the duration after Fast, not the one written on the quest.
    // Its own line belongs to the duration hint, so the success hint stays empty.
    const UnitData fast = Adventurer("Fa", UnitClass::Warrior, 2, {Trait::Fast});
    // Lovers and haters count the adventurer who carries the trait: a lone Rogue with Rogue
    // Friendly gets +15, and a lone Archer with Archer Hater loses 10. Conditions are tested on
    // both sides where they have a limit, such as Fearless at difficulty 1 and 2. Fragile is
    // expected to print the word Overconfident, so the displayed name cannot be derived from the
    // enum name.
    const Case cases[] = {
        {"Specialist of a required class", Trait::Specialist, UnitClass::Mage, {}, 1, 1, 10, "Specialist +10% (Hero)\n"},
        {"Specialist of another class", Trait::Specialist, UnitClass::Rogue, {mage}, 1, 1, 0, ""},
        {"Archer lover with an archer", Trait::ArcherFriendly, UnitClass::Rogue, {archer}, 1, 1, 15, "Archer Friendly +15% (Hero)\n"},
        {"Archer lover who is the archer", Trait::ArcherFriendly, UnitClass::Archer, {}, 1, 1, 15, "Archer Friendly +15% (Hero)\n"},
        {"Archer lover without one", Trait::ArcherFriendly, UnitClass::Rogue, {warrior}, 1, 1, 0, ""},
        {"Warrior lover", Trait::WarriorFriendly, UnitClass::Rogue, {warrior}, 1, 1, 15, "Warrior Friendly +15% (Hero)\n"},
        {"Warrior lover without one", Trait::WarriorFriendly, UnitClass::Rogue, {archer}, 1, 1, 0, ""},
        {"Mage lover", Trait::MageFriendly, UnitClass::Rogue, {mage}, 1, 1, 15, "Mage Friendly +15% (Hero)\n"},
        {"Mage lover without one", Trait::MageFriendly, UnitClass::Rogue, {archer}, 1, 1, 0, ""},
        {"Rogue lover", Trait::RogueFriendly, UnitClass::Rogue, {}, 1, 1, 15, "Rogue Friendly +15% (Hero)\n"},
        {"Rogue lover without one", Trait::RogueFriendly, UnitClass::Archer, {}, 1, 1, 0, ""},
        {"Strategist", Trait::Strategist, UnitClass::Rogue, {}, 1, 1, 5, "Strategist +5% (Hero)\n"},
        {"Fearless on difficulty 2", Trait::Fearless, UnitClass::Rogue, {}, 2, 1, 10, "Fearless +10% (Hero)\n"},
        {"Fearless on difficulty 1", Trait::Fearless, UnitClass::Rogue, {}, 1, 1, 0, ""},
        {"Focused on a two-day quest", Trait::Focused, UnitClass::Rogue, {}, 1, 2, 10, "Focused +10% (Hero)\n"},
        {"Focused on a one-day quest", Trait::Focused, UnitClass::Rogue, {}, 1, 1, 0, ""},
        {"Focused when Fast makes it one day", Trait::Focused, UnitClass::Rogue, {fast}, 1, 2, 0, ""},
        {"Archer hater who is the archer", Trait::ArcherHater, UnitClass::Archer, {}, 1, 1, -10, "Archer Hater -10% (Hero)\n"},
        {"Archer hater without one", Trait::ArcherHater, UnitClass::Rogue, {}, 3, 3, 0, ""},
        {"Warrior hater", Trait::WarriorHater, UnitClass::Rogue, {warrior}, 1, 1, -10, "Warrior Hater -10% (Hero)\n"},
        {"Mage hater", Trait::MageHater, UnitClass::Rogue, {mage}, 1, 1, -10, "Mage Hater -10% (Hero)\n"},
        {"Rogue hater", Trait::RogueHater, UnitClass::Rogue, {}, 1, 1, -10, "Rogue Hater -10% (Hero)\n"},
        {"Rogue hater without one", Trait::RogueHater, UnitClass::Warrior, {}, 1, 1, 0, ""},
        {"Reckless", Trait::Reckless, UnitClass::Rogue, {}, 1, 1, -5, "Reckless -5% (Hero)\n"},
        {"Fragile on difficulty 3 reads Overconfident", Trait::Fragile, UnitClass::Rogue, {}, 3, 1, -10, "Overconfident -10% (Hero)\n"},
        {"Fragile on difficulty 1", Trait::Fragile, UnitClass::Rogue, {}, 1, 1, 0, ""},
        {"Distracted on a three-day quest", Trait::Distracted, UnitClass::Rogue, {}, 1, 3, -10, "Distracted -10% (Hero)\n"},
        {"Distracted on a one-day quest", Trait::Distracted, UnitClass::Rogue, {}, 1, 1, 0, ""},
        {"Profitable changes no chance", Trait::Profitable, UnitClass::Rogue, {}, 3, 3, 0, ""},
        {"Charismatic changes no chance", Trait::Charismatic, UnitClass::Rogue, {}, 3, 3, 0, ""},
    };
    for (const Case& c : cases) {
        QuestData quest;
        quest.ReqMage = true;
        // Keeps a second requirement unmet. Without it the Mage alone would be worth 100 plus the
        // bonus of 10, and the clamp would swallow every gain.
        quest.ReqWater = 9;
        quest.Difficulty = c.difficulty;
        quest.Time = c.time;
        std::vector<UnitData> party = {Adventurer("Hero", c.unitClass, 2, {c.trait})};
        party.insert(party.end(), c.companions.begin(), c.companions.end());
        // Asks the whole party, because the Mage may be the hero or a companion. Example: Mage
        // Hater beside a Mage gives 15 + 50 - 10 = 55.
        const int mageShare = QuestRules::PartyHasClass(party, UnitClass::Mage) ? 50 : 0;
        const auto result =
            QuestRules::EvaluateParty(quest, party, {NGPStoreItem::QuestSuccess10, NGPStoreItem::QuestSuccess5});
        EXPECT_EQ(result.SuccessChance, 15 + mageShare + c.change) << c.name;
        EXPECT_EQ(result.SuccessHint, c.line) << c.name;
    }
}

TEST(QuestRulesTraits, PartySizeEffectsFollowTheMemberLines) {
    struct Case {
        const char* name;
        std::vector<UnitData> party;
        int chance;
        std::string hint;
    };
    // Rogues at motivation 2 add nothing of their own to a quest that asks for Water, so the 15
    // from the perks is the base in every case.
    const auto member = [](const char* name, std::vector<Trait> traits) {
        return Adventurer(name, UnitClass::Rogue, 2, std::move(traits));
    };
    // Lone Wolf and Vulnerable work for a party of one, Team Player and Unfriendly for more than
    // one. Carriers of the latter two are added up into a single line without a name: two Team
    // Players give one +20. With two Unfriendly the sum is 15 - 20 = -5, so the chance becomes 0
    // while the line still says -20. The size lines come last even when their traits are listed
    // first, as in the final case.
    const Case cases[] = {
        {"lone wolf alone", {member("Al", {Trait::LoneWolf})}, 15 + 20, "Lone Wolf +20%\n"},
        {"lone wolf in a pair", {member("Al", {Trait::LoneWolf}), member("Bo", {})}, 15, ""},
        {"team player alone", {member("Al", {Trait::TeamPlayer})}, 15, ""},
        {"two team players among three: one line of +20", {member("Al", {Trait::TeamPlayer}), member("Bo", {}),
          member("Cy", {Trait::TeamPlayer})}, 15 + 20, "Team Player +20%\n"},
        {"one team player in a pair", {member("Al", {}), member("Bo", {Trait::TeamPlayer})}, 15 + 10, "Team Player +10%\n"},
        {"unfriendly alone", {member("Al", {Trait::Unfriendly})}, 15, ""},
        {"two unfriendly in a pair, clamped at 0", {member("Al", {Trait::Unfriendly}), member("Bo", {Trait::Unfriendly})},
         0, "Unfriendly -20%\n"},
        {"vulnerable alone", {member("Al", {Trait::Vulnerable})}, 15 - 10, "Vulnerable -10%\n"},
        {"vulnerable in a pair", {member("Al", {Trait::Vulnerable}), member("Bo", {})}, 15, ""},
        {"lines in order: members, then size effects",
         {member("Al", {Trait::Reckless, Trait::TeamPlayer, Trait::Unfriendly}), member("Bo", {Trait::Strategist})},
         15 - 5 + 5 + 10 - 10, "Reckless -5% (Al)\nStrategist +5% (Bo)\nTeam Player +10%\nUnfriendly -10%\n"},
        {"alone with every solo trait", {member("Al", {Trait::LoneWolf, Trait::Vulnerable, Trait::Strategist})},
         15 + 5 + 20 - 10, "Strategist +5% (Al)\nLone Wolf +20%\nVulnerable -10%\n"},
    };
    for (const Case& c : cases) {
        QuestData quest;
        quest.ReqWater = 9;
        quest.Difficulty = 1;
        quest.Time = 1;
        // A perk counts once however often the list names it: 15 in all.
        const auto result =
            QuestRules::EvaluateParty(quest, c.party, {NGPStoreItem::QuestSuccess10, NGPStoreItem::QuestSuccess5,
                                                       NGPStoreItem::QuestSuccess5});
        EXPECT_EQ(result.SuccessChance, c.chance) << c.name;
        EXPECT_EQ(result.SuccessHint, c.hint) << c.name;
    }
}

TEST(QuestRulesDuration, TraitsAddAndTakeDays) {
    struct Case {
        const char* name;
        std::vector<Trait> traits;
        int motivation;
        int difficulty;
        int modifier;
        std::string hint;
    };
    // Sleepy applies up to motivation 2 and Cautious at difficulty 3 but not 2. When Slow and Fast
    // cancel out, the modifier is 0 but both lines remain, so an empty hint cannot be inferred
    // from a zero modifier.
    const Case cases[] = {
        {"Fast", {Trait::Fast}, 5, 1, -1, "Fast -1 Day (Hero)\n"},
        {"Slow", {Trait::Slow}, 5, 1, 1, "Slow +1 Day (Hero)\n"},
        {"Sleepy at motivation 2", {Trait::Sleepy}, 2, 1, 1, "Sleepy +1 Day (Hero)\n"},
        {"Sleepy at motivation 0", {Trait::Sleepy}, 0, 1, 1, "Sleepy +1 Day (Hero)\n"},
        {"Sleepy at motivation 3", {Trait::Sleepy}, 3, 1, 0, ""},
        {"Cautious on difficulty 3", {Trait::Cautious}, 5, 3, 1, "Cautious +1 Day (Hero)\n"},
        {"Cautious on difficulty 2", {Trait::Cautious}, 5, 2, 0, ""},
        {"Fast and Slow cancel out, both lines", {Trait::Slow, Trait::Fast}, 5, 1, 0,
         "Slow +1 Day (Hero)\nFast -1 Day (Hero)\n"},
        {"Confident below 100", {Trait::Confident}, 5, 1, 0, ""},
    };
    for (const Case& c : cases) {
        QuestData quest;
        quest.ReqWater = 9;  // never met: the chance stays below 100
        quest.Difficulty = c.difficulty;
        quest.Time = 2;
        const auto result = QuestRules::EvaluateParty(quest, {Adventurer("Hero", UnitClass::Mage, c.motivation, c.traits)}, {});
        EXPECT_EQ(result.TimeModifier, c.modifier) << c.name;
        EXPECT_EQ(result.DurationHint, c.hint) << c.name;
    }
}

TEST(QuestRulesDuration, ConfidentTakesADayOnlyAtExactlyHundredAndAfterFocused) {
    QuestData quest = FireQuest();  // two days
    const UnitData sure = FireWarrior("Al", 3, {Trait::Focused, Trait::Confident});
    auto result = QuestRules::EvaluateParty(quest, {sure}, {});
    // The raw sum is 100 + 10 for the requirement, 5 for motivation 3 and 10 for Focused, 125 in
    // all. Confident is decided on the clamped value, so it must run after the clamp; compared
    // with the raw 125, a test for exactly 100 would fail.
    EXPECT_EQ(result.SuccessChance, 100);
    // Focused saw the two days; the day Confident takes off comes after.
    EXPECT_EQ(result.SuccessHint, "Focused +10% (Al)\n");
    EXPECT_EQ(result.TimeModifier, -1);
    EXPECT_EQ(result.DurationHint, "Confident -1 Day (Al)\n");

    // Every Confident member takes a day, after the other duration lines.
    const UnitData friendOfSure = Adventurer("Bo", UnitClass::Mage, 2, {Trait::Confident, Trait::Slow});
    result = QuestRules::EvaluateParty(quest, {sure, friendOfSure}, {});
    EXPECT_EQ(result.SuccessChance, 100);
    // Slow adds one day and the two Confident members take one each, so the total is -1.
    EXPECT_EQ(result.TimeModifier, 1 - 2);
    EXPECT_EQ(result.DurationHint, "Slow +1 Day (Bo)\nConfident -1 Day (Al)\nConfident -1 Day (Bo)\n");

    // Below 100: no day off.
    quest.ReqArcher = true;  // two requirements, one met: 50 + 5 + 10
    result = QuestRules::EvaluateParty(quest, {sure}, {});
    EXPECT_EQ(result.SuccessChance, 65);
    EXPECT_EQ(result.TimeModifier, 0);
    EXPECT_EQ(result.DurationHint, "");
}

TEST(QuestRulesDuration, FastOnAOneDayQuestStillTakesOneDay) {
    QuestData quest = FireQuest();
    quest.Time = 1;
    const auto result =
        QuestRules::EvaluateParty(quest, {Adventurer("Al", UnitClass::Mage, 2, {Trait::Fast, Trait::Focused, Trait::Distracted})}, {});
    // The modifier is returned as it is, although 1 - 1 leaves no day. Keeping at least one day is
    // the job of GetAdjustedTime.
    EXPECT_EQ(result.TimeModifier, -1);
    EXPECT_EQ(result.SuccessHint, "");  // E = 0: neither Focused nor Distracted
    EXPECT_EQ(QuestRules::GetAdjustedTime(quest.Time, result.TimeModifier), 1);
    EXPECT_EQ(QuestRules::GetDurationText(QuestRules::GetAdjustedTime(quest.Time, result.TimeModifier)), "1 Day");
    // 3 - 5 = -2 is raised to the minimum of one day.
    EXPECT_EQ(QuestRules::GetAdjustedTime(3, -5), 1);
    EXPECT_EQ(QuestRules::GetAdjustedTime(3, 1), 4);
    EXPECT_EQ(QuestRules::GetDurationText(2), "2 Days");
    EXPECT_EQ(QuestRules::GetDurationText(4), "4 Days");
}

TEST(QuestRulesChance, EmptyPartyHasNothing) {
    const auto result = QuestRules::EvaluateParty(FireQuest(), {}, {NGPStoreItem::QuestSuccess10});
    // The perk for +10 is in the list and still adds nothing: an empty party gets 0 before perks
    // count. One adventurer who meets nothing would get 10.
    EXPECT_EQ(result.SuccessChance, 0);
    EXPECT_EQ(result.TimeModifier, 0);
    EXPECT_EQ(result.DurationHint, "");
    EXPECT_EQ(result.SuccessHint, "");
    EXPECT_EQ(QuestRules::GetSuccessChanceText(result.SuccessChance), "Success Chance 0%");
    // No hint lines give an empty label, not a count of zero.
    EXPECT_EQ(QuestRules::GetTraitCountText(result.SuccessHint), "");
}

TEST(QuestRulesTexts, LabelsOfTheCard) {
    EXPECT_EQ(QuestRules::GetSuccessChanceText(85), "Success Chance 85%");
    // The number is the count of hint lines, not of adventurers with a trait. The Team Player line
    // of +20 stands for two members and counts once.
    EXPECT_EQ(QuestRules::GetTraitCountText("Strategist +5% (Al)\nTeam Player +20%\nReckless -5% (Bo)\n"),
              "3 Traits Active (Click and hold here to view)");
    EXPECT_EQ(QuestRules::GetTraitCountText("Lone Wolf +20%\n"), "1 Traits Active (Click and hold here to view)");
}

TEST(QuestRulesGold, PartyTraitsInSinglePrecisionTruncated) {
    struct Case {
        const char* name;
        int rewardGold;
        int difficulty;
        int time;
        int successChance;
        std::vector<std::vector<Trait>> members;
        int motivation;
        int expected;
    };
    // The factor starts at 1, gains 0.05 for Profitable or 0.10 for each other bonus, and loses
    // 0.05 per penalty; the product is truncated. Greedy on 99 gold is 94.05, so 94. In the last
    // case every trait applies: 1 + 0.45 - 0.20 = 1.25, so 1250. That case also shows that Costly
    // already counts at difficulty 2 and High Salary at two days.
    const Case cases[] = {
        {"no party", 100, 3, 3, 50, {}, 2, 100},
        {"Profitable: 1.05 lies just below, 104", 100, 1, 1, 100, {{Trait::Profitable}}, 5, 104},
        {"Greedy on 99 gold", 99, 1, 1, 100, {{Trait::Greedy}}, 5, 94},
        {"two Greedy on 50: 0.9 gives 45", 50, 1, 1, 100, {{Trait::Greedy}, {Trait::Greedy}}, 5, 45},
        {"Ambitious on difficulty 2", 100, 2, 1, 100, {{Trait::Ambitious}}, 5, 110},
        {"Ambitious on difficulty 1", 100, 1, 1, 100, {{Trait::Ambitious}}, 5, 100},
        {"Determined below 100%", 100, 1, 1, 99, {{Trait::Determined}}, 5, 110},
        {"Determined at 100%", 100, 1, 1, 100, {{Trait::Determined}}, 5, 100},
        {"Veteran on two days", 100, 1, 2, 100, {{Trait::Veteran}}, 5, 110},
        {"Veteran on one day", 100, 1, 1, 100, {{Trait::Veteran}}, 5, 100},
        {"Hard worker at low motivation", 100, 1, 1, 100, {{Trait::HardWorker}}, 2, 110},
        {"Hard worker motivated", 100, 1, 1, 100, {{Trait::HardWorker}}, 3, 100},
        {"Costly on difficulty 3", 100, 3, 1, 100, {{Trait::Costly}}, 5, 95},
        {"Costly on difficulty 1", 100, 1, 1, 100, {{Trait::Costly}}, 5, 100},
        {"High salary on three days", 100, 1, 3, 100, {{Trait::HighSalary}}, 5, 95},
        {"High salary on one day", 100, 1, 1, 100, {{Trait::HighSalary}}, 5, 100},
        {"Clumsy at low motivation", 100, 1, 1, 100, {{Trait::Clumsy}}, 0, 95},
        {"Clumsy motivated", 100, 1, 1, 100, {{Trait::Clumsy}}, 4, 100},
        {"Charismatic earns nothing on quests", 100, 3, 3, 50, {{Trait::Charismatic}}, 2, 100},
        {"everything at once", 1000, 2, 2, 50,
         {{Trait::Profitable, Trait::Determined, Trait::Ambitious}, {Trait::Veteran, Trait::HardWorker, Trait::Greedy},
          {Trait::Costly, Trait::HighSalary, Trait::Clumsy}},
         2, 1250},
    };
    for (const Case& c : cases) {
        QuestData quest;
        quest.RewardGold = c.rewardGold;
        quest.Difficulty = c.difficulty;
        quest.Time = c.time;
        // Determined reads the chance stored on the quest; nothing here evaluates the party first.
        // The stored value must therefore be current before the gold is computed.
        quest.SuccessChance = c.successChance;
        std::vector<UnitData> party;
        for (const auto& traits : c.members) party.push_back(Adventurer("M", UnitClass::Rogue, c.motivation, traits));
        EXPECT_EQ(QuestRules::GetGoldWithUnitTraits(quest, party), c.expected) << c.name;
    }
}

TEST(QuestRulesGold, FactorIsSinglePrecision) {
    QuestData quest;
    quest.RewardGold = 100;
    const std::vector<UnitData> party = {Adventurer("Al", UnitClass::Mage, 5, {Trait::Profitable})};
    EXPECT_EQ(QuestRules::GetGoldFactor(quest, party), 1.0f + 0.05f);
    // The float sum is about 1.04999995, and comparing it with a double keeps that gap visible. It
    // is why 100 gold pays 104; the same product in double precision would give 105.
    EXPECT_LT(QuestRules::GetGoldFactor(quest, party), 1.05);
}

TEST(QuestRulesParty, FilledSlotsInOrder) {
    std::array<std::optional<UnitData>, 4> slots;
    EXPECT_TRUE(QuestRules::GetParty(slots).empty());
    // Slots 0 and 2 stay empty, so the party has to close the gaps and keep the slot order.
    slots[1] = Adventurer("Bo", UnitClass::Mage);
    slots[3] = Adventurer("Di", UnitClass::Rogue);
    const auto party = QuestRules::GetParty(slots);
    // An assertion that ends the test on failure, because the next lines index the first two
    // members.
    ASSERT_EQ(party.size(), 2u);
    EXPECT_EQ(party[0].Name, "Bo");
    EXPECT_EQ(party[1].Name, "Di");
}
