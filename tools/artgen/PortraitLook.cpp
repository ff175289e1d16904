/*
 * Builds complete portrait descriptions as plain values, either by seeded random draws or from
 * hand-set figures. RandomLook gets one generator for a sex and number, then hands the same look
 * and generator through face, features, hair, clothing and adornment passes. Later passes read
 * fields that earlier ones wrote, so their order matters. Because the generator is shared, adding,
 * removing or moving a draw also shifts what the following fields receive for an existing number.
 * FixedLook and AssistantLook draw nothing and start from the default PortraitLook, changing only
 * the fields that define their characters.
 */
#include "PortraitLook.h"

#include "ArtRandom.h"

namespace artgen {
namespace {

// RandomLook also reads entry 3 by index for male number 12, so reordering this table changes that
// portrait as well as the random ones.
constexpr Colour kSkins[] = {
    Colour::Hex(0xFCE3D0), Colour::Hex(0xF6D3B8), Colour::Hex(0xF1C6A2), Colour::Hex(0xE8B48E),
    Colour::Hex(0xDDA47A), Colour::Hex(0xC98B5E), Colour::Hex(0xB5764C), Colour::Hex(0x9A5F3C),
    Colour::Hex(0x7D4A2E), Colour::Hex(0x633A24),
};
// The tusk test in RandomLook compares the channels of these colours. Only the first has green
// above both red and blue; the second has more red than green and the third more blue. A new entry
// dominated by green would bring tusks with it.
constexpr Colour kFantasySkins[] = {
    Colour::Hex(0x9DBF8A),  // half-orc green
    Colour::Hex(0xB9B4D6),  // moon-elf lilac
    Colour::Hex(0x8FB7C2),  // sea-folk blue
};
// The order is tied to hairWeights in StyleHair, which pairs with these ten entries by position.
// The last two, the pale and grey tones, carry weight 0.5 each. Entry 3 is also used directly for
// male number 12.
constexpr Colour kHair[] = {
    Colour::Hex(0x2B2321), Colour::Hex(0x3E2A20), Colour::Hex(0x5C3A24), Colour::Hex(0x7A4A2A),
    Colour::Hex(0x9C4E2B), Colour::Hex(0xC2662F), Colour::Hex(0xD9A55B), Colour::Hex(0xEBCB84),
    Colour::Hex(0xE8E0CC), Colour::Hex(0xA9A7A4),
};
constexpr Colour kFantasyHair[] = {
    Colour::Hex(0x3E8E8A), Colour::Hex(0xD9779B), Colour::Hex(0x7A5BA8), Colour::Hex(0x4E6FB5),
    Colour::Hex(0xB8404A),
};
constexpr Colour kIris[] = {
    Colour::Hex(0x5A3A22), Colour::Hex(0x3B2617), Colour::Hex(0x7D6532), Colour::Hex(0x4F8A4B),
    Colour::Hex(0x3F7EC2), Colour::Hex(0x7F8C99), Colour::Hex(0xC08A2B), Colour::Hex(0x2F8F8F),
    Colour::Hex(0x8A5BB8),
};
constexpr Colour kCloth[] = {
    Colour::Hex(0x3F6B45), Colour::Hex(0x8E3B3B), Colour::Hex(0x34507F), Colour::Hex(0xC19A3B),
    Colour::Hex(0x2F7F7A), Colour::Hex(0x6E4A82), Colour::Hex(0xA65A2E), Colour::Hex(0x55708A),
    Colour::Hex(0x6F7A3A), Colour::Hex(0x7A5538), Colour::Hex(0xB5607A), Colour::Hex(0x44475A),
};
// Dress uses this palette instead of kCloth when the outfit is Leather.
constexpr Colour kLeather[] = {
    Colour::Hex(0x7A5030), Colour::Hex(0x5E3D26), Colour::Hex(0x8F6A43), Colour::Hex(0x4A3A2E),
};
// Dress uses this palette for Plate, and entry 0 is the fixed armour colour of male number 12.
constexpr Colour kSteel[] = {
    Colour::Hex(0xA9B2BC), Colour::Hex(0x8C96A3), Colour::Hex(0xB8A98A),
};
constexpr Colour kTrim[] = {
    Colour::Hex(0xE3B94C), Colour::Hex(0xD8D8D0), Colour::Hex(0xF0E2C0), Colour::Hex(0xB06A3A),
    Colour::Hex(0x6B2E2E),
};
constexpr Colour kBackgrounds[] = {
    Colour::Hex(0xA9C3A0), Colour::Hex(0x9DB8CF), Colour::Hex(0xD9A9A0), Colour::Hex(0xE0C48E),
    Colour::Hex(0xB7A6CF), Colour::Hex(0x93C2BB), Colour::Hex(0xD4B6C8), Colour::Hex(0xC3C98F),
    Colour::Hex(0xE3B07F), Colour::Hex(0xA7B4C9),
};
constexpr Colour kLips[] = {
    Colour::Hex(0xC45A6A), Colour::Hex(0xB0444E), Colour::Hex(0xD07A7A), Colour::Hex(0x9A4A6A),
};
constexpr Colour kPaint[] = {
    Colour::Hex(0x3C6FB8), Colour::Hex(0xB83C3C), Colour::Hex(0xE8E4D8), Colour::Hex(0x3A8A5A),
};

// Picks one value with the weight at the same position. Both arrays share N, so a value added
// without its weight fails to compile instead of reading past the end. Weighted must return an
// index from 0 to N-1, as the result is used without a check.
template <typename E, std::size_t N>
E PickWeighted(ArtRandom& rng, const E (&values)[N], const double (&weights)[N]) {
    return values[static_cast<std::size_t>(rng.Weighted(weights))];
}

// Chooses the face shape first, then derives the measurements that suit it. The jaw is a fraction
// of the face width, while the chin is drawn on its own. The ranges keep the chin narrower than
// the jaw and the jaw narrower than the face: the tightest Square jaw is 40 * 0.80 = 32, against a
// chin of at most 22.
void ShapeFace(PortraitLook& look, ArtRandom& rng) {
    const bool male = look.Sex == Gender::Male;
    constexpr FaceShape shapes[] = {FaceShape::Oval, FaceShape::Round, FaceShape::Square, FaceShape::Long,
                                    FaceShape::Heart};
    // Weights are relative and follow the order of shapes. Square has 4 out of 12 here but 1 out
    // of 12 in the female row. Both rows need the same length, or the conditional below would
    // decay to a pointer and PickWeighted could not deduce N.
    constexpr double maleWeights[] = {3, 2, 4, 2, 1};
    constexpr double femaleWeights[] = {4, 3, 1, 1, 3};
    look.Face = PickWeighted(rng, shapes, male ? maleWeights : femaleWeights);
    // This is only the base width; some shapes adjust it below. The final half-width runs from 36
    // (female Long, 39 - 3) to 48.5 (male Round, 45 + 1.5 + 2).
    double width = rng.Between(39.0, 45.0) + (male ? 1.5 : 0.0);
    switch (look.Face) {
        case FaceShape::Oval:
            look.JawHalfWidth = width * rng.Between(0.62, 0.70);
            look.ChinY = rng.Between(170.0, 175.0);
            look.ChinHalfWidth = rng.Between(8.0, 12.0);
            break;
        case FaceShape::Round:
            width += 2.0;
            look.JawHalfWidth = width * rng.Between(0.74, 0.82);
            look.ChinY = rng.Between(165.0, 170.0);
            look.ChinHalfWidth = rng.Between(12.0, 16.0);
            break;
        case FaceShape::Square:
            // Widen before computing the jaw so the ratio applies to the final width. A male draw
            // of 42 becomes 43.5, then 44.5, which gives a jaw between 35.6 and 39.16.
            width += 1.0;
            look.JawHalfWidth = width * rng.Between(0.80, 0.88);
            look.ChinY = rng.Between(170.0, 176.0);
            look.ChinHalfWidth = rng.Between(17.0, 22.0);
            break;
        case FaceShape::Long:
            width -= 3.0;
            look.JawHalfWidth = width * rng.Between(0.66, 0.74);
            look.ChinY = rng.Between(177.0, 182.0);
            look.ChinHalfWidth = rng.Between(10.0, 14.0);
            break;
        case FaceShape::Heart:
            look.JawHalfWidth = width * rng.Between(0.52, 0.60);
            look.ChinY = rng.Between(170.0, 175.0);
            look.ChinHalfWidth = rng.Between(3.0, 6.0);
            break;
    }
    // Stored only now because the switch may have changed width after the first draw.
    look.FaceHalfWidth = width;
    look.NeckHalfWidth = male ? rng.Between(17.0, 22.0) : rng.Between(13.5, 16.5);
}

// Sets eyes, brows, nose and mouth independently of the face shape. Sex shifts eye size and brow
// thickness and selects the brow weights, while the nose and mouth use the same odds for both.
// StyleHair may later replace the brow shape chosen here.
void ShapeFeatures(PortraitLook& look, ArtRandom& rng) {
    const bool male = look.Sex == Gender::Male;
    constexpr EyeShape eyes[] = {EyeShape::Round, EyeShape::Almond, EyeShape::Narrow, EyeShape::Sleepy};
    constexpr double eyeWeights[] = {4, 4, 2, 2};
    look.Eyes = PickWeighted(rng, eyes, eyeWeights);
    // Gives 6.6 to 8.4 for men and 7.1 to 8.9 for women.
    look.EyeSize = rng.Between(6.6, 8.4) + (male ? 0.0 : 0.5);
    look.EyeSpacing = rng.Between(16.5, 20.0);
    look.EyeTilt = rng.Between(-1.2, 2.0);

    constexpr BrowShape brows[] = {BrowShape::Straight, BrowShape::Arched, BrowShape::Stern, BrowShape::Soft};
    constexpr double maleBrows[] = {3, 2, 3, 1};
    constexpr double femaleBrows[] = {2, 4, 1, 3};
    look.Brows = PickWeighted(rng, brows, male ? maleBrows : femaleBrows);
    look.BrowThickness = male ? rng.Between(3.2, 5.2) : rng.Between(2.2, 3.4);

    constexpr NoseShape noses[] = {NoseShape::Button, NoseShape::Line, NoseShape::Broad};
    constexpr double noseWeights[] = {4, 3, 2};
    look.Nose = PickWeighted(rng, noses, noseWeights);

    // Talk and Frown are left out of the draw; in this code only AssistantLook sets them,
    // according to mood.
    constexpr MouthShape mouths[] = {MouthShape::Smile, MouthShape::Grin, MouthShape::Neutral, MouthShape::Smirk,
                                     MouthShape::Small};
    constexpr double mouthWeights[] = {5, 2, 3, 2, 2};
    look.Mouth = PickWeighted(rng, mouths, mouthWeights);
}

// Chooses hair colour, front and back styles, and for men a beard. Women leave FacialHair at its
// default, and their list of fronts has neither Bald nor Mohawk. Must run after ShapeFeatures,
// because the last step overrides Brows, and before Dress, which checks for a bald head.
void StyleHair(PortraitLook& look, ArtRandom& rng) {
    const bool male = look.Sex == Gender::Male;
    // Black and browns are common, grey and white rarer.
    constexpr double hairWeights[] = {2.0, 2.0, 2.0, 1.5, 1.2, 1.0, 1.2, 1.2, 0.5, 0.5};
    // One look in ten gets a fantasy colour, decided separately from the fantasy skin in
    // RandomLook, so either can occur without the other.
    look.Hair = rng.Chance(0.1) ? rng.Pick(kFantasyHair) : PickWeighted(rng, kHair, hairWeights);
    look.HairFlipped = rng.Chance(0.5);
    if (male) {
        constexpr FrontHair fronts[] = {FrontHair::Bald,     FrontHair::Crop,  FrontHair::Swept,
                                        FrontHair::Spiky,    FrontHair::Bangs, FrontHair::Curtains,
                                        FrontHair::Curly,    FrontHair::Mohawk, FrontHair::Slick};
        constexpr double frontWeights[] = {0.9, 3, 3, 2, 0.6, 1.2, 1.5, 0.7, 1.5};
        look.Front = PickWeighted(rng, fronts, frontWeights);
        constexpr BackHair backs[] = {BackHair::None, BackHair::Shoulder, BackHair::Long, BackHair::Ponytail,
                                      BackHair::Bun, BackHair::Braids};
        constexpr double backWeights[] = {7, 1, 1.2, 1, 0.5, 0.2};
        look.Back = PickWeighted(rng, backs, backWeights);
        // The back style is drawn first and then cleared, so these two fronts use up the same
        // draws as the others and the beard draw that follows is not shifted.
        if (look.Front == FrontHair::Bald || look.Front == FrontHair::Mohawk) look.Back = BackHair::None;
        constexpr Beard beards[] = {Beard::None, Beard::Stubble, Beard::Moustache, Beard::Goatee, Beard::Full};
        constexpr double beardWeights[] = {5, 1.5, 1, 1.2, 2};
        look.FacialHair = PickWeighted(rng, beards, beardWeights);
    } else {
        constexpr FrontHair fronts[] = {FrontHair::Crop, FrontHair::Swept, FrontHair::Bangs, FrontHair::Curtains,
                                        FrontHair::Curly, FrontHair::Slick, FrontHair::Spiky};
        constexpr double frontWeights[] = {0.8, 3, 3, 3, 1.5, 1.2, 0.4};
        look.Front = PickWeighted(rng, fronts, frontWeights);
        constexpr BackHair backs[] = {BackHair::None, BackHair::Shoulder, BackHair::Long, BackHair::Ponytail,
                                      BackHair::Bun, BackHair::Braids};
        constexpr double backWeights[] = {1.0, 2, 2.5, 2.2, 1.6, 1.4};
        look.Back = PickWeighted(rng, backs, backWeights);
    }
    // Grey hair comes with a few more years.
    if (look.Hair.R > 0.6 && look.Hair.G > 0.6 && look.Hair.B > 0.6 && male && rng.Chance(0.5)) {
        // With channels taken as byte / 255, 0xA9A7A4 gives about 0.66, 0.65 and 0.64 and passes
        // the 0.6 test, while blond 0xEBCB84 fails on blue at 0.52. The chance comes last in the
        // condition, so a draw is spent only on men with such hair. Only the shape changes;
        // BrowThickness keeps its earlier value.
        look.Brows = BrowShape::Stern;
    }
}

// Picks the outfit first because it decides which palette colours it, then trim, neckline and
// headwear. Needs look.Front to be settled already.
void Dress(PortraitLook& look, ArtRandom& rng) {
    constexpr Outfit outfits[] = {Outfit::Tunic, Outfit::Leather, Outfit::Plate, Outfit::Robe, Outfit::Cloak};
    constexpr double outfitWeights[] = {3, 2.5, 2, 2, 2};
    look.Clothes = PickWeighted(rng, outfits, outfitWeights);
    look.Cloth = rng.Pick(kCloth);
    // The general cloth colour has already been drawn and is replaced here. Leather and Plate
    // therefore use one more colour draw than the other outfits.
    if (look.Clothes == Outfit::Leather) look.Cloth = rng.Pick(kLeather);
    if (look.Clothes == Outfit::Plate) look.Cloth = rng.Pick(kSteel);
    look.Trim = rng.Pick(kTrim);
    constexpr Collar collars[] = {Collar::Round, Collar::Vee, Collar::High, Collar::Fur};
    constexpr double collarWeights[] = {3, 3, 2, 1.2};
    look.Neckline = PickWeighted(rng, collars, collarWeights);

    constexpr Headwear heads[] = {Headwear::None, Headwear::Hood, Headwear::Circlet, Headwear::Headband};
    constexpr double headWeights[] = {8, 1.0, 1.0, 0.9};
    look.Head = PickWeighted(rng, heads, headWeights);
    // A headband is dropped on a bald head, while a hood or circlet may stay. This makes bare
    // heads slightly more common for bald men than the weights alone suggest.
    if (look.Head == Headwear::Headband && look.Front == FrontHair::Bald) look.Head = Headwear::None;
}

// Adds the small independent details. Runs after Dress because the hair flower depends on the
// chosen headwear.
void Adorn(PortraitLook& look, ArtRandom& rng) {
    const bool male = look.Sex == Gender::Male;
    look.PointedEars = rng.Chance(0.16);
    look.Earring = rng.Chance(male ? 0.15 : 0.35);
    look.Scar = rng.Chance(male ? 0.15 : 0.07);
    look.Freckles = rng.Chance(0.2);
    look.Blush = rng.Chance(male ? 0.3 : 0.8);
    // Women have lashes without spending a draw; men spend one for a 5% chance. The short-circuit
    // means the two sexes consume the generator differently from here on.
    look.Lashes = !male || rng.Chance(0.05);
    look.Lipstick = !male && rng.Chance(0.45);
    // A lip colour is drawn even when Lipstick is false, so Lips being set does not mean lipstick
    // is worn. Paint and WarPaint below relate in the same way.
    look.Lips = rng.Pick(kLips);
    look.Eyepatch = rng.Chance(0.04);
    // An eyepatch rules out glasses, so the overall chance of glasses is 0.96 * 0.07, about 6.7%.
    look.Glasses = !look.Eyepatch && rng.Chance(0.07);
    look.WarPaint = rng.Chance(0.07);
    // The flower needs an uncovered head. Headwear::None has weight 8 out of 10.9, so about 73% of
    // women qualify and roughly 9% end up with a flower.
    look.HairFlower = !male && look.Head == Headwear::None && rng.Chance(0.12);
    look.Paint = rng.Pick(kPaint);
}

}  // namespace

// Draws the colours, runs the passes in their required order, then applies the details that depend
// on the finished look. Sex and number together select the generator, so the same number gives
// separate men and women. The range of number is not checked here.
PortraitLook RandomLook(Gender sex, int number) {
    ArtRandom rng = ArtRandom::For(sex == Gender::Male ? "male" : "female", static_cast<std::uint64_t>(number));
    PortraitLook look;
    look.Sex = sex;
    look.Background = rng.Pick(kBackgrounds);
    // Kept in a variable because the tusk rule needs it again after all the passes.
    const bool fantasy = rng.Chance(0.06);
    look.Skin = fantasy ? rng.Pick(kFantasySkins) : rng.Pick(kSkins);
    look.Iris = rng.Pick(kIris);
    ShapeFace(look, rng);
    ShapeFeatures(look, rng);
    StyleHair(look, rng);
    Dress(look, rng);
    Adorn(look, rng);
    // Worked out from the skin colour rather than drawn. Of the fantasy skins only 0x9DBF8A
    // qualifies, its green 0xBF exceeding red 0x9D and blue 0x8A, so tusks appear on green-skinned
    // men only.
    look.Tusks = fantasy && look.Skin.G > look.Skin.R && look.Skin.G > look.Skin.B && sex == Gender::Male;
    // Applied last so that it wins over every pass and over the tusk rule, which looked at the
    // skin before it was replaced. Fields not listed, such as Background, Iris, Face and Eyes,
    // keep their random values and still depend on the draw order.
    if (sex == Gender::Male && number == 12) {
        // Lance, the first adventurer of every new guild: a fresh-faced young warrior.
        look.Skin = kSkins[3];
        look.Hair = kHair[3];
        look.Front = FrontHair::Swept;
        look.Back = BackHair::None;
        look.FacialHair = Beard::None;
        look.Mouth = MouthShape::Smile;
        look.Clothes = Outfit::Plate;
        look.Cloth = kSteel[0];
        look.Trim = kTrim[0];
        look.Neckline = Collar::Round;
        look.Head = Headwear::None;
        look.Earring = look.Eyepatch = look.Glasses = look.WarPaint = look.Tusks = look.PointedEars = false;
        look.Scar = false;
        look.Blush = true;
    }
    return look;
}

// Returns a hand-made look for male 1001 and female 1001 to 1003, and nullopt for any other pair,
// male 1002 included, so callers must check the result. Fields a branch does not set keep the
// PortraitLook defaults, apart from the three assigned at the top.
std::optional<PortraitLook> FixedLook(Gender sex, int number) {
    PortraitLook look;
    look.Sex = sex;
    // These settings are shared by all the fixed characters. A branch that wants a blush has to
    // switch it back on, as female 1002 does.
    look.Veteran = true;
    look.Blush = false;
    if (sex == Gender::Male && number == 1001) {
        // Lancelot: a grey-bearded knight who has seen a hundred quests.
        look.Background = Colour::Hex(0xD9A07A);
        look.Skin = Colour::Hex(0xDDA47A);
        look.Hair = Colour::Hex(0xC9C6C0);
        look.Iris = Colour::Hex(0x3F6E9E);
        // Setting Face does not adjust the measurements, so they are given by hand. They follow
        // the Square proportions of ShapeFace: 38 / 45 is about 0.84, inside 0.80 to 0.88, and the
        // chin of 20 lies within 17 to 22.
        look.Face = FaceShape::Square;
        look.FaceHalfWidth = 45.0;
        look.JawHalfWidth = 38.0;
        look.ChinY = 175.0;
        look.ChinHalfWidth = 20.0;
        look.NeckHalfWidth = 22.0;
        look.Eyes = EyeShape::Narrow;
        look.EyeSize = 7.2;
        look.EyeSpacing = 19.0;
        look.Brows = BrowShape::Stern;
        // Slightly heavier than the 5.2 that random men can reach.
        look.BrowThickness = 5.5;
        look.Nose = NoseShape::Line;
        look.Mouth = MouthShape::Smirk;
        look.Front = FrontHair::Slick;
        look.FacialHair = Beard::Full;
        look.Clothes = Outfit::Plate;
        look.Cloth = Colour::Hex(0xB4BCC6);
        look.Trim = Colour::Hex(0xA83A32);
        look.Neckline = Collar::High;
        look.Scar = true;
        return look;
    }
    if (sex == Gender::Female && number == 1001) {
        // Artemis: an elven huntress with silver hair and a silver circlet.
        look.Background = Colour::Hex(0x93C2BB);
        look.Skin = Colour::Hex(0xF6D3B8);
        look.Hair = Colour::Hex(0xE8E4DA);
        look.Iris = Colour::Hex(0x2F8F8F);
        // FaceHalfWidth and ChinY are not set in this branch, so changing their defaults in
        // PortraitLook also reshapes this portrait.
        look.Face = FaceShape::Heart;
        look.JawHalfWidth = 25.0;
        look.ChinHalfWidth = 5.0;
        look.NeckHalfWidth = 15.0;
        look.Eyes = EyeShape::Almond;
        look.EyeSize = 8.0;
        // Beyond the 2.0 upper limit of the random tilt, so no random look has eyes slanted this
        // far.
        look.EyeTilt = 2.5;
        look.Brows = BrowShape::Arched;
        look.BrowThickness = 2.6;
        look.Mouth = MouthShape::Smirk;
        look.Front = FrontHair::Curtains;
        look.Back = BackHair::Long;
        look.Clothes = Outfit::Leather;
        look.Cloth = Colour::Hex(0x3F6B45);
        look.Trim = Colour::Hex(0xD8D8D0);
        look.Neckline = Collar::Fur;
        look.Head = Headwear::Circlet;
        look.PointedEars = true;
        look.Lashes = true;
        look.Earring = true;
        return look;
    }
    if (sex == Gender::Female && number == 1002) {
        // Lucy: a cheerful fire mage with a riot of red curls.
        look.Background = Colour::Hex(0xE3B07F);
        look.Skin = Colour::Hex(0xFCE3D0);
        look.Hair = Colour::Hex(0xC2452F);
        look.Iris = Colour::Hex(0x4F8A4B);
        // The figures match the Round case of ShapeFace: 34 / 43 is about 0.79, inside 0.74 to
        // 0.82.
        look.Face = FaceShape::Round;
        look.FaceHalfWidth = 43.0;
        look.JawHalfWidth = 34.0;
        look.ChinY = 167.0;
        look.ChinHalfWidth = 14.0;
        look.NeckHalfWidth = 14.5;
        look.Eyes = EyeShape::Round;
        look.EyeSize = 8.6;
        look.Brows = BrowShape::Soft;
        look.BrowThickness = 2.8;
        look.Mouth = MouthShape::Grin;
        look.Front = FrontHair::Curly;
        look.Back = BackHair::Bun;
        look.Clothes = Outfit::Robe;
        look.Cloth = Colour::Hex(0x6E4A82);
        look.Trim = Colour::Hex(0xE3B94C);
        look.Neckline = Collar::High;
        look.Head = Headwear::Circlet;
        look.Freckles = true;
        look.Blush = true;
        look.Lashes = true;
        return look;
    }
    if (sex == Gender::Female && number == 1003) {
        // Akatsuki: a lone rogue, scarred, in a crimson headband and dark leathers.
        look.Background = Colour::Hex(0xB7A6CF);
        look.Skin = Colour::Hex(0xE8B48E);
        look.Hair = Colour::Hex(0x1F1B24);
        look.Iris = Colour::Hex(0xC08A2B);
        look.Face = FaceShape::Oval;
        look.JawHalfWidth = 27.0;
        look.ChinY = 173.0;
        look.ChinHalfWidth = 8.0;
        look.NeckHalfWidth = 15.0;
        look.Eyes = EyeShape::Narrow;
        look.EyeSize = 8.0;
        look.EyeTilt = 2.2;
        look.Brows = BrowShape::Stern;
        look.BrowThickness = 3.0;
        look.Mouth = MouthShape::Neutral;
        look.Front = FrontHair::Swept;
        look.Back = BackHair::Ponytail;
        look.Clothes = Outfit::Leather;
        look.Cloth = Colour::Hex(0x3A3036);
        look.Trim = Colour::Hex(0xA8323A);
        look.Neckline = Collar::High;
        look.Head = Headwear::Headband;
        look.Scar = true;
        look.Lashes = true;
        look.WarPaint = true;
        // Set together with WarPaint, since this path draws no paint colour and would otherwise
        // leave the default.
        look.Paint = Colour::Hex(0xB83C3C);
        return look;
    }
    return std::nullopt;
}

// Sets one complete base look and then lets the mood change only the expression, so the character
// stays recognisable from mood to mood. Nothing is random, and the same mood gives the same look
// each time.
PortraitLook AssistantLook(AssistantMood mood) {
    // Silvia, the guild's assistant: a bookish young mage with round glasses and a long braid.
    PortraitLook look;
    look.Sex = Gender::Female;
    look.Background = Colour::Hex(0x9DB8CF);
    look.Skin = Colour::Hex(0xF6D3B8);
    look.Hair = Colour::Hex(0x7A4A2A);
    look.Iris = Colour::Hex(0x3F7EC2);
    look.Face = FaceShape::Oval;
    look.FaceHalfWidth = 42.0;
    look.JawHalfWidth = 28.0;
    look.ChinY = 171.0;
    look.ChinHalfWidth = 9.0;
    look.NeckHalfWidth = 14.5;
    look.Eyes = EyeShape::Round;
    look.EyeSize = 8.8;
    look.EyeSpacing = 18.0;
    look.EyeTilt = 0.5;
    look.Brows = BrowShape::Soft;
    look.BrowThickness = 2.7;
    look.Nose = NoseShape::Button;
    look.Front = FrontHair::Bangs;
    look.Back = BackHair::Braids;
    look.Clothes = Outfit::Robe;
    look.Cloth = Colour::Hex(0x2F7F7A);
    look.Trim = Colour::Hex(0xE3B94C);
    look.Neckline = Collar::Vee;
    look.Glasses = true;
    look.Blush = true;
    look.Lashes = true;
    look.HairFlower = true;
    look.Lips = Colour::Hex(0xD07A7A);
    // Runs after the base look because a mood may undo part of it. There is no default case: a new
    // mood would compile but keep the default mouth until it gets its own branch.
    switch (mood) {
        case AssistantMood::Neutral:
            // EyesMood and BrowsMood stay at their defaults, which makes this the resting
            // expression.
            look.Mouth = MouthShape::Smile;
            break;
        case AssistantMood::Talk:
            look.Mouth = MouthShape::Talk;
            // BrowsMood is separate from the brow shape, so Brows remains Soft in every mood.
            look.BrowsMood = BrowMood::Raised;
            break;
        case AssistantMood::Happy:
            look.Mouth = MouthShape::Grin;
            look.EyesMood = EyeMood::Closed;
            look.BrowsMood = BrowMood::Raised;
            break;
        case AssistantMood::Sad:
            look.Mouth = MouthShape::Frown;
            look.EyesMood = EyeMood::Downcast;
            look.BrowsMood = BrowMood::Worried;
            // Cancels the blush set in the base look; the other moods keep it.
            look.Blush = false;
            break;
    }
    return look;
}

}  // namespace artgen
