/*
 * Checks which picture path the game picks for a unit's motivation, its class, an element, a
 * difficulty and the currencies. Each lookup is tried with its valid values and, where it takes an
 * argument, with values outside them. Those must raise an error that names the offending number,
 * and ErrorText hands back its message for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ErrorText.h"
#include "day/UtilGeneral.h"

namespace {
// Builds a unit with only the two fields the face depends on; the rest keep their defaults.
UnitData WithMotivation(int motivation, bool fatigued = false) {
    UnitData unit;
    unit.Motivation = motivation;
    unit.Fatigued = fatigued;
    return unit;
}
} // namespace

// Levels 3 and 4 share the smile, so five levels give four faces. Fatigue outranks the level: a
// fatigued unit at 5 shows the knocked-out face, and so does one at 0, a level that raises an
// error when the unit is rested. The range check must therefore not come before the fatigue check.
TEST(UtilGeneralSpritesTest, MotivationFacesByLevelAndTheKnockedOutFaceWhenFatigued) {
    const struct {
        UnitData unit;
        const char* sprite;
    } cases[] = {
        {WithMotivation(1), "motivation/frown.png"}, {WithMotivation(2), "motivation/neutral.png"},
        {WithMotivation(3), "motivation/smile.png"}, {WithMotivation(4), "motivation/smile.png"},
        {WithMotivation(5), "motivation/grin.png"},  {WithMotivation(5, true), "motivation/ko.png"},
        {WithMotivation(0, true), "motivation/ko.png"},
    };
    // The level is added to the failure message because the loop would otherwise not tell which
    // row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(UtilGeneral::GetMotivationSpriteForUnit(c.unit), c.sprite) << "motivation " << c.unit.Motivation;
    }
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetMotivationSpriteForUnit(WithMotivation(0)); }),
              "No sprite available for motivation level 0");
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetMotivationSpriteForUnit(WithMotivation(6)); }),
              "No sprite available for motivation level 6");
}

TEST(UtilGeneralSpritesTest, ClassElementDifficultyAndCurrencyIcons) {
    EXPECT_EQ(UtilGeneral::GetClassSprite(UnitClass::Warrior), "class/warrior.png");
    EXPECT_EQ(UtilGeneral::GetClassSprite(UnitClass::Archer), "class/archer.png");
    EXPECT_EQ(UtilGeneral::GetClassSprite(UnitClass::Mage), "class/mage.png");
    EXPECT_EQ(UtilGeneral::GetClassSprite(UnitClass::Rogue), "class/rogue.png");
    EXPECT_EQ(UtilGeneral::GetAffinitySprite(AffinityType::Water), "affinity/water.png");
    EXPECT_EQ(UtilGeneral::GetAffinitySprite(AffinityType::Earth), "affinity/earth.png");
    EXPECT_EQ(UtilGeneral::GetAffinitySprite(AffinityType::Fire), "affinity/fire.png");
    // The difficulty number becomes part of the file name, so 2 gives difficulty/difficulty2.png.
    // Only 1 to 3 are accepted; 0 and 4 below are the nearest values on either side.
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        EXPECT_EQ(UtilGeneral::GetDifficultySprite(difficulty), "difficulty/difficulty" + std::to_string(difficulty) + ".png");
    }
    EXPECT_EQ(UtilGeneral::GetGoldCurrencySprite(), "currency/gold.png");
    EXPECT_EQ(UtilGeneral::GetCombatCurrencySprite(), "currency/combat.png");
    EXPECT_EQ(UtilGeneral::GetMotivationPositiveSprite(), "motivation/smile.png");
    EXPECT_EQ(UtilGeneral::GetMotivationNegativeSprite(), "motivation/frown.png");

    // The casts make enum values that match none of the names tested above, the only way to reach
    // the error branch through a typed parameter.
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetClassSprite(static_cast<UnitClass>(4)); }), "No sprite available for class 4");
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetAffinitySprite(static_cast<AffinityType>(3)); }), "Unknown Affinity Type: 3");
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetDifficultySprite(0); }), "Unknown Difficulty Type: 0");
    EXPECT_EQ(ErrorText([] { UtilGeneral::GetDifficultySprite(4); }), "Unknown Difficulty Type: 4");
}
