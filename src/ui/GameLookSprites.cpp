/*
 * Turns game values into package paths for pictures. Each getter picks or assembles a relative
 * path and passes it through GetImageByPath, while values without a picture raise a GameError
 * instead of giving a path. Nothing here opens a file or keeps state between calls, apart from one
 * compiled pattern.
 */
#include "ui/GameLook.h"

#include <regex>
#include <string>

#include "platform/GameError.h"

std::string GameLook::GetMotivationSpriteForUnit(const UnitData& unit) {
    // A fatigued adventurer shows the knocked-out face whatever the motivation says.
    if (unit.Fatigued) return GetImageByPath("motivation/ko.png");
    // Reached only when not fatigued, so a fatigued unit with motivation 0 still gets its picture,
    // while a rested one raises the error below.
    switch (unit.Motivation) {
        case 1: return GetImageByPath("motivation/frown.png");
        case 2: return GetImageByPath("motivation/neutral.png");
        case 3:
        case 4: return GetImageByPath("motivation/smile.png");
        case 5: return GetImageByPath("motivation/grin.png");
        default: break;
    }
    throw GameError("No sprite available for motivation level " + std::to_string(unit.Motivation));
}

std::string GameLook::GetClassSprite(UnitClass unitClass) {
    // With no default case, a value outside the listed classes falls out of the switch to the
    // throw.
    switch (unitClass) {
        case UnitClass::Warrior: return GetImageByPath("class/warrior.png");
        case UnitClass::Archer: return GetImageByPath("class/archer.png");
        case UnitClass::Mage: return GetImageByPath("class/mage.png");
        case UnitClass::Rogue: return GetImageByPath("class/rogue.png");
    }
    throw GameError("No sprite available for class " + GetUnitClassName(unitClass));
}

std::string GameLook::GetAffinitySprite(AffinityType type) {
    switch (type) {
        case AffinityType::Water: return GetImageByPath("affinity/water.png");
        case AffinityType::Earth: return GetImageByPath("affinity/earth.png");
        case AffinityType::Fire: return GetImageByPath("affinity/fire.png");
    }
    throw GameError("Unknown Affinity Type: " + GetAffinityTypeName(type));
}

std::string GameLook::GetDifficultySprite(int difficulty) {
    // Checked before the number is joined into the path, so 0 or 4 cannot yield the name of a
    // picture outside the set.
    if (difficulty < 1 || difficulty > 3) throw GameError("Unknown Difficulty Type: " + std::to_string(difficulty));
    return GetImageByPath("difficulty/difficulty" + std::to_string(difficulty) + ".png");
}

std::string GameLook::GetGoldCurrencySprite() { return GetImageByPath("currency/gold.png"); }

std::string GameLook::GetCombatCurrencySprite() { return GetImageByPath("currency/combat.png"); }

std::string GameLook::GetMotivationPositiveSprite() { return GetImageByPath("motivation/smile.png"); }

std::string GameLook::GetMotivationNegativeSprite() { return GetImageByPath("motivation/frown.png"); }

std::string GameLook::GetUnitImageAsSprite(const UnitData& unit) {
    // Static, so the pattern is compiled once, on the first call. For "npc0_talk.png" it captures
    // "npc", giving "portrait/npc/npc0_talk.png"; a name starting with a digit, or an empty one,
    // does not match and raises the error.
    static const std::regex leadingLetters("^([a-zA-Z]+)");
    std::smatch match;
    if (!std::regex_search(unit.ImageFileName, match, leadingLetters)) {
        throw GameError("Unable to locate image " + unit.ImageFileName);
    }
    return GetImageByPath("portrait/" + match[1].str() + "/" + unit.ImageFileName);
}

// Returns the path unchanged, without checking that the picture exists. The getters above all go
// through here, so a change to this mapping reaches every one of them.
std::string GameLook::GetImageByPath(const std::string& path) { return path; }
