#pragma once
// Everything that makes one face differ from another. A look is drawn from the portrait's
// gender and number alone, so "male12.png" is the same man on every build.
#include <optional>

#include "Colour.h"

namespace artgen {

enum class Gender { Male, Female };
enum class FaceShape { Oval, Round, Square, Long, Heart };
enum class EyeShape { Round, Almond, Narrow, Sleepy };
enum class BrowShape { Straight, Arched, Stern, Soft };
enum class NoseShape { Button, Line, Broad };
enum class MouthShape { Smile, Grin, Neutral, Smirk, Small, Frown, Talk };
enum class FrontHair { Bald, Crop, Swept, Spiky, Bangs, Curtains, Curly, Mohawk, Slick };
enum class BackHair { None, Shoulder, Long, Ponytail, Bun, Braids };
enum class Beard { None, Stubble, Moustache, Goatee, Full };
enum class Outfit { Tunic, Leather, Plate, Robe, Cloak };
enum class Collar { Round, Vee, High, Fur };
enum class Headwear { None, Hood, Circlet, Headband };
enum class EyeMood { Open, Closed, Downcast };
enum class BrowMood { Calm, Raised, Worried };

struct PortraitLook {
    Gender Sex = Gender::Male;
    Colour Background, Skin, Hair, Iris, Cloth, Trim, Lips;

    FaceShape Face = FaceShape::Oval;
    double FaceHalfWidth = 42.0;  // at eye level, in the 256-wide design space
    double JawHalfWidth = 30.0;
    double ChinY = 172.0;
    double ChinHalfWidth = 10.0;
    double NeckHalfWidth = 17.0;

    EyeShape Eyes = EyeShape::Round;
    double EyeSize = 7.5;
    double EyeSpacing = 18.0;
    double EyeTilt = 0.0;  // outer corners up (positive) or down
    BrowShape Brows = BrowShape::Straight;
    double BrowThickness = 3.0;
    NoseShape Nose = NoseShape::Button;
    MouthShape Mouth = MouthShape::Smile;
    EyeMood EyesMood = EyeMood::Open;
    BrowMood BrowsMood = BrowMood::Calm;

    FrontHair Front = FrontHair::Crop;
    BackHair Back = BackHair::None;
    bool HairFlipped = false;  // parting and sweeps to the other side
    Beard FacialHair = Beard::None;

    Outfit Clothes = Outfit::Tunic;
    Collar Neckline = Collar::Round;
    Headwear Head = Headwear::None;

    bool PointedEars = false;
    bool Earring = false;
    bool Scar = false;
    bool Freckles = false;
    bool Blush = false;
    bool Lashes = false;
    bool Lipstick = false;
    bool Eyepatch = false;
    bool Glasses = false;
    bool Tusks = false;
    bool WarPaint = false;
    bool HairFlower = false;
    Colour Paint;
    bool Veteran = false;  // fixed adventurers get a gilded frame
};

// The look of a drawable portrait, from its gender and number.
PortraitLook RandomLook(Gender sex, int number);

// The hand-chosen looks of the fixed adventurers ("male1001", "female1001" ... "female1003").
std::optional<PortraitLook> FixedLook(Gender sex, int number);

enum class AssistantMood { Talk, Neutral, Happy, Sad };

// The guild's assistant in one of her four moods.
PortraitLook AssistantLook(AssistantMood mood);

}  // namespace artgen
