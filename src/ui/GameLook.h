#pragma once
#include <string>

#include "platform/Color.h"
#include "records/UnitData.h"

// The look of the game's values, shared by every screen: the colours of gains and losses, the
// rich texts of affinities, and the package paths of portraits and icons. (The rules name these
// UtilGeneral.X: day/UtilGeneral.h keeps those names.)
class GameLook {
public:
    // Texts: colours and affinity names
    // (defined in GameLookText.cpp)
    // "#006400", the colour of gains and good traits.
    static std::string GetPositiveColorHex();
    // "#8B0000", the colour of losses and bad traits.
    static std::string GetNegativeColorHex();
    // The same colours for labels and icons: (0, 100, 0), (139, 0, 0), and black for zero.
    static Color GetPositiveColor();
    static Color GetNegativeColor();
    static Color GetNeutralColor();
    // The positive colour above 0, the negative colour below 0, black for 0.
    static Color GetTextColorForPositiveOrNegative(int value);
    // "<color=" + colour + ">" + text + "</color>", the colour a "#RRGGBB" or a colour name.
    static std::string GetColoredText(const std::string& colorHex, const std::string& text);
    // A trait's colour: the positive colour for a good trait, the negative one for a bad trait.
    static std::string GetTraitColorHex(bool isGoodTrait);
    // "#RRGGBB" of a colour (its opacity left out).
    static std::string GetColorHex(Color colour);
    // The colour of a motivation level's hint value: the positive colour for 3 to 5, white for
    // 2, the negative colour otherwise.
    static Color GetMotivationHintColor(int motivation);
    // A success percentage's colour: from red below 20 up to green at exactly 100; white above.
    static Color GetTextColorFor100Scale(int value);
    // "<color=blue>Water</color>", "<color=green>Earth</color>", "<color=red>Fire</color>".
    // Raises "Unknown Affinity Type: " + the value for anything else.
    static std::string GetAffinityText(AffinityType type);
    // The element colour of the cards and the roster: Water (0, 0, 1), Earth (0, 1, 0), Fire
    // (1, 0, 0). Raises "Unknown affinity type: " + the value for anything else.
    static Color GetAffinityColor(AffinityType type);

    // Pictures: the package paths of portraits and the shared icons, read with GetImageByPath
    // (defined in GameLookSprites.cpp)
    // The package path of the unit's portrait: "portrait/" + the leading letters of its file
    // name + "/" + the file name. Raises "Unable to locate image " + the file name when it has
    // no leading letters.
    static std::string GetUnitImageAsSprite(const UnitData& unit);
    // The package path of an image, as the picture is read from it.
    static std::string GetImageByPath(const std::string& path);
    // "motivation/ko.png" for a fatigued adventurer; otherwise by motivation 1 ... 5 frown,
    // neutral, smile, smile, grin. Raises "No sprite available for motivation level " + the
    // value for any other motivation.
    static std::string GetMotivationSpriteForUnit(const UnitData& unit);
    // "class/warrior.png" ... "class/rogue.png"; raises "No sprite available for class " + the
    // value for anything else.
    static std::string GetClassSprite(UnitClass unitClass);
    // "affinity/water.png", "affinity/earth.png", "affinity/fire.png"; raises
    // "Unknown Affinity Type: " + the value for anything else.
    static std::string GetAffinitySprite(AffinityType type);
    // "difficulty/difficulty1.png" ... "difficulty3.png" for difficulty 1 ... 3; raises
    // "Unknown Difficulty Type: " + the value for anything else.
    static std::string GetDifficultySprite(int difficulty);
    static std::string GetGoldCurrencySprite();       // "currency/gold.png"
    static std::string GetCombatCurrencySprite();     // "currency/combat.png"
    static std::string GetMotivationPositiveSprite(); // "motivation/smile.png"
    static std::string GetMotivationNegativeSprite(); // "motivation/frown.png"
};
