#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/PngPicture.h"
#include "../quests/PartyGameFixture.h"
#include "cards/PaperCardParts.h"
#include "day/UtilGeneral.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "quests/QuestRules.h"
#include "records/ResumeData.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"
#include "units/MotivationImageClickDetection.h"

namespace {

// Every colour a label is drawn in: its runs' own colours, and its colour for the rest.
std::vector<Color> Inks(const Label& label) {
    std::vector<Color> inks;
    for (const TextRun& run : label.Runs().runs) {
        if (run.text.empty()) continue;
        inks.push_back(run.color.value_or(label.color));
    }
    return inks;
}

// Every text of a hint, in every colour it is drawn in, against each colour of its plate (both
// ends of a gradient): at least 4.5 : 1. Returns how many labels were measured.
int ExpectReadableOnPlate(const Image& plate, const std::string& what) {
    std::vector<Color> papers{plate.color};
    if (plate.gradientBottom) papers.push_back(*plate.gradientBottom);
    EXPECT_EQ(plate.color.a, 255) << what << ": a see-through plate does not say what the text is on";
    int measured = 0;
    const auto visit = [&](const auto& self, const Node& node) -> void {
        for (const auto& child : node.Children()) {
            if (!child->visible) continue;
            if (const auto* label = dynamic_cast<const Label*>(child.get()); label != nullptr && !label->Text().empty()) {
                ++measured;
                for (const Color ink : Inks(*label)) {
                    for (const Color paper : papers) {
                        EXPECT_GE(ContrastRatio(ink, paper), 4.5)
                            << what << ": " << label->Name() << " \"" << label->Text() << "\" in "
                            << UtilGeneral::GetColorHex(ink) << " on " << UtilGeneral::GetColorHex(paper);
                    }
                }
            }
            self(self, *child);
        }
    };
    visit(visit, plate);
    return measured;
}

} // namespace

// The motivation hint of every level, as the request card and the details panel build it: the
// caption says what one adventurer of that level sent on a quest does to its chance, exactly as
// the quest's rules move it, and the caption and the level's figure read on the plate.
TEST(MotivationHint, EveryLevelSaysWhatItDoesToTheChanceAndReadsOnThePlate) {
    // A quest half met by a Warrior with Earth: 50 before motivation, far from both ends.
    QuestData quest;
    quest.Difficulty = 1;
    quest.Time = 2;
    quest.ReqEarth = 1;
    quest.ReqMage = true;
    const auto chanceWith = [&quest](int motivation) {
        UnitData unit;
        unit.Id = "U";
        unit.Class = UnitClass::Warrior;
        unit.Affinities = {{AffinityType::Earth, 1}};
        unit.Motivation = motivation;
        return QuestRules::EvaluateParty(quest, {unit}, {}).SuccessChance;
    };
    ASSERT_EQ(chanceWith(2), 50);

    const struct {
        int motivation;
        const char* figure; // "" for a shade of its colour, worked out below
    } levels[] = {
        {-1, "<color=#8B0000>0%</color>"},
        {0, "<color=#8B0000>0%</color>"},
        {1, "<color=#8B0000>-5%</color>"},
        {2, ""},
        {3, "<color=#006400>+5%</color>"},
        {4, "<color=#006400>+5%</color>"},
        {5, "<color=#006400>+5%</color>"},
        {6, "<color=#8B0000>0%</color>"},
    };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.motivation);
        Node card{"Test.card"};
        Image face{"Test.face"};
        Label* figure = nullptr;
        Label* caption = nullptr;
        Image& plate = PaperCardParts::AddMotivationHint(card, "Test", figure, caption);
        MotivationImageClickDetection hint(face, plate, *figure, caption);
        hint.SetupMotivationText(level.motivation);

        EXPECT_EQ(caption->Text(), "Quest success");
        // The figure is what one adventurer of that level really does to the chance.
        const int change = chanceWith(level.motivation) - chanceWith(2);
        EXPECT_EQ(MotivationImageClickDetection::GetSuccessChange(level.motivation), change);
        const std::string written = change == 0 ? "0%" : std::string(change > 0 ? "+" : "-") + std::to_string(change > 0 ? change : -change) + "%";
        EXPECT_EQ(figure->Runs().PlainText(), written);
        // Only a colour too light for the plate is darkened.
        if (*level.figure != '\0') {
            EXPECT_EQ(figure->Text(), level.figure);
            EXPECT_EQ(figure->Text(), MotivationImageClickDetection::MotivationText(level.motivation));
        } else {
            EXPECT_EQ(MotivationImageClickDetection::MotivationText(level.motivation), "<color=#FFFFFF>0%</color>");
            ASSERT_EQ(Inks(*figure).size(), 1u);
            const Color shade = Inks(*figure)[0];
            EXPECT_NE(shade, Colors::White);
            EXPECT_EQ(shade.r, shade.g) << "a grey, the white's own hue";
            EXPECT_EQ(shade.g, shade.b);
        }
        EXPECT_EQ(ExpectReadableOnPlate(plate, "motivation " + std::to_string(level.motivation)), 2);
    }
}

// Every hint a player holds in the running game, opened with the driver's touches: the resume's
// trait lines, the details panel's traits and motivation at every level, the request card's
// motivation and the quest card's duration and chance. Each text reads on the plate it is
// drawn on, in every colour it takes (a good trait's green, a bad one's red, the grey of a
// neutral motivation, the ink of the quest's lines).
class HintColoursGameTest : public PartyGameFixture {
protected:
    int Held(const Node& target, const Image& hint) {
        const Rect at = target.WorldRect();
        Input::PointerDown(at.x + at.w / 2.0f, at.y + at.h / 2.0f);
        Frames(2);
        EXPECT_TRUE(hint.IsVisibleInHierarchy()) << hint.Name();
        const int measured = ExpectReadableOnPlate(hint, hint.Name());
        Input::PointerUp(at.x + at.w / 2.0f, at.y + at.h / 2.0f);
        Frames(2);
        return measured;
    }
    int Held(const std::string& target, const std::string& hint) {
        return Held(Scene::Get<Node>(target), Scene::Get<Image>(hint));
    }
    // Five Mages, of motivation 1 to 5, with a good trait and a bad one.
    std::vector<UnitData> Roster() const {
        std::vector<UnitData> roster;
        for (int motivation = 1; motivation <= 5; ++motivation) {
            roster.push_back(Hero("U" + std::to_string(motivation), "Hero " + std::to_string(motivation),
                                  UnitClass::Mage, {{AffinityType::Fire, 3}, {AffinityType::Earth, 2}}, motivation,
                                  {Trait::Strategist, Trait::Slow}));
        }
        return roster;
    }
    // The trait lines themselves, on their buttons.
    void LinesRead(const std::string& prefix, int lines) {
        for (int i = 1; i <= lines; ++i) {
            const std::string line = prefix + std::to_string(i);
            EXPECT_GE(ExpectReadableOnPlate(Scene::Get<Image>(line), line), 1);
        }
    }
};

TEST_F(HintColoursGameTest, TheResumesAndTheDetailsTraitsAndEveryMotivationLevelReadOnTheirPlates) {
    ResumeData resume;
    resume.UnitData = Hero("NEW", "Applicant", UnitClass::Rogue, {{AffinityType::Water, 2}}, 5,
                           {Trait::Specialist, Trait::Reckless});
    StartWith({.roster = Roster(), .deck = {resume, MageQuest()}});

    // The applicant's good and bad trait.
    for (const char* trait : {"Resume.trait1", "Resume.trait2"}) EXPECT_EQ(Held(trait, std::string(trait) + "Hint"), 1);
    LinesRead("Resume.trait", 2);

    // Every motivation level in the details, with the adventurer's good and bad trait.
    for (int motivation = 1; motivation <= 5; ++motivation) {
        SCOPED_TRACE(motivation);
        Tap("MainScreen.rosterButton");
        Tap("UnitsListPopup.row.U" + std::to_string(motivation));
        EXPECT_EQ(Held("UnitDetailsSingle.motivationIcon", "UnitDetailsSingle.motivationHint"), 2);
        for (const char* trait : {"UnitDetailsSingle.trait1", "UnitDetailsSingle.trait2"}) {
            EXPECT_EQ(Held(trait, std::string(trait) + "Hint"), 1);
        }
        LinesRead("UnitDetailsSingle.trait", 2);
        Tap("UnitDetailsSingle.closeButton");
        Tap("UnitsListPopup.closeButton");
        Run(0.5);
    }
}

// The neutral face on the request card, where the white used to be drawn on the cream: the
// screenshot shows its figure drawn in the grey, on the plate.
TEST_F(HintColoursGameTest, TheRequestCardsNeutralMotivationReadsOnItsPlate) {
    RequestData request;
    request.UnitDataId = "U2";
    request.Text = "May I rest today?";
    request.AcceptMessage = "Thanks!";
    request.RejectMessage = "Oh well.";
    StartWith({.roster = Roster(), .deck = {request, MageQuest()}});
    ASSERT_EQ(Text("RequestForm.nameText"), "Hero 2");
    EXPECT_EQ(Held("RequestForm.motivationIcon", "RequestForm.motivationHint"), 2);

    const Rect face = Scene::Get<Node>("RequestForm.motivationIcon").WorldRect();
    Input::PointerDown(face.x + face.w / 2.0f, face.y + face.h / 2.0f);
    Frames(2);
    const std::filesystem::path shot = dir / "neutral-motivation-hint.png";
    driver->Shot(shot);
    Input::PointerUp(face.x + face.w / 2.0f, face.y + face.h / 2.0f);
    Frames(2);
    PngPicture picture(shot);
    ASSERT_TRUE(picture.Ok());
    const Rect plate = Scene::Get<Node>("RequestForm.motivationHint").WorldRect();
    EXPECT_GT(picture.ShareNear(plate, Style::ParchmentLight, 24), 0.6) << "the plate is what the figure is on";
    const Label& figure = Scene::Get<Label>("RequestForm.motivationHintText");
    const Rect figureBox = figure.WorldRect();
    EXPECT_GT(picture.ShareNear(figureBox, Inks(figure)[0], 40), 0.02) << "the figure is drawn in its grey";
    EXPECT_EQ(picture.ShareNear(figureBox, Colors::White, 12), 0.0) << "no white is left in the figure";
}

// The quest card's lines, in the ink of the card: the days Slow adds and the chance Strategist
// adds.
TEST_F(HintColoursGameTest, TheQuestCardsLinesReadOnTheirPlates) {
    StartWith({.roster = Roster(), .deck = {MageQuest(), MageQuest("Escort the VIP")}});
    Tap("Quest.slot1");
    TapRow("U5");
    Tap("QuestUnitList.closeButton");
    const Quest& card = Card();
    EXPECT_EQ(Held(*card.durationPlate, Node::As<Image>(*card.durationHint)), 1);
    EXPECT_EQ(Held(*card.successPlate, Node::As<Image>(*card.explanation)), 1);
}
