/*
 * Builds resume cards on the real main screen's deck and reads their nodes directly: text, sprite
 * keys, colours, visibility and alpha. A test makes a record with Applicant, turns it into a card
 * with Card, and reads the trait lines with ShownTraits. The interactive tests then send pointer
 * input or start a routine and advance frames or time by hand before looking again, since holds
 * and fades take effect only as the screen runs.
 */
#include <gtest/gtest.h>

#include "ui/ReadableInk.h"

#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "platform/GameError.h"
#include "units/Resume.h"

// The resume card on the main screen's deck area, without the deck: what it shows for a
// record, the trait hints, and the reveal of the real traits with its fades.
class ResumeCardTest : public ScreenFixture {
protected:
    // Both steps must be done before a test calls Card, which dereferences mainScreen and its
    // deck.
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
    }

    // The values feed expectations further down: the cost of 249 gives an investigation price of
    // 24, Potential 2 lights the second rarity display, and Earth before Water fixes which
    // affinity row each one takes.
    static ResumeData Applicant(std::vector<Trait> real, std::vector<Trait> claims) {
        ResumeData resume;
        UnitData& unit = resume.UnitData;
        unit.Id = "K7Q2M9XZ";
        unit.Name = "Brynhild";
        unit.Class = UnitClass::Mage;
        unit.Traits = std::move(real);
        unit.ImageFileName = "female12.png";
        unit.Level = 3;
        unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Water, 2}};
        unit.Potential = 2;
        unit.HireCost = 249;
        resume.FakeTraits = std::move(claims);
        return resume;
    }

    // The card is a child of the deck, and several can exist at once. The reference must not be
    // used after Destroy.
    Resume& Card(const ResumeData& resume) { return Resume::Create(*mainScreen->deck, resume); }

    // Hidden slots are skipped by their visibility, whatever text they hold. The strings keep
    // their colour markup and come in slot order, so comparisons also check the order.
    static std::vector<std::string> ShownTraits(const Resume& card) {
        std::vector<std::string> shown;
        for (const auto& slot : card.traitSlots) {
            if (slot->button.visible) shown.push_back(slot->label.Text());
        }
        return shown;
    }
};

TEST_F(ResumeCardTest, ShowsTheApplicantsPortraitNameRarityLevelClassAffinitiesAndCost) {
    Resume& card = Card(Applicant({Trait::Strong, Trait::Greedy}, {Trait::Greedy}));

    EXPECT_EQ(card.portrait->GetSprite().Key(), "portrait/female/female12.png");
    EXPECT_EQ(card.nameText->Text(), "Brynhild");
    EXPECT_EQ(card.costText->Text(), "249");
    EXPECT_EQ(card.levelText->Text(), "LVL\n3");
    EXPECT_EQ(card.classText->Text(), "Mage");
    EXPECT_EQ(card.classIcon->GetSprite().Key(), "class/mage.png");
    // Displays are indexed from 0 and Potential counts from 1, so Potential 2 shows index 1.
    EXPECT_FALSE(card.rarityDisplays[0]->visible);
    EXPECT_TRUE(card.rarityDisplays[1]->visible);
    EXPECT_FALSE(card.rarityDisplays[2]->visible);

    EXPECT_EQ(card.affinityTexts[0]->Text(), "x3");
    EXPECT_EQ(card.affinityNames[0]->Text(), "Earth");
    // The element's green is too light for text on parchment: a darker green says it.
    EXPECT_EQ(card.affinityTexts[0]->color, ReadableInk(Color{0, 255, 0, 255}));
    EXPECT_EQ(card.affinityNames[0]->color, ReadableInk(Color{0, 255, 0, 255}));
    // Red and blue stay at zero, so the darker ink is still a pure green.
    EXPECT_EQ(card.affinityTexts[0]->color.r, 0);
    EXPECT_EQ(card.affinityTexts[0]->color.b, 0);
    EXPECT_EQ(card.affinityIcons[0]->GetSprite().Key(), "affinity/earth.png");
    EXPECT_EQ(card.affinityTexts[1]->Text(), "x2");
    EXPECT_EQ(card.affinityNames[1]->Text(), "Water");
    // Blue is expected exactly as GetElementColor gives it, unlike the green above.
    EXPECT_EQ(card.affinityTexts[1]->color, (Color{0, 0, 255, 255}));

    // The darkening layer lies over everything but the drag's stamp, clear on a card at rest;
    // the stamp waits hidden for a drag.
    ASSERT_NE(card.tint, nullptr);
    // Both positions are counted from the end of the child list, so a child added after these two
    // would break the layering checked here.
    EXPECT_EQ(&card.Child(card.ChildCount() - 2), card.tint);
    ASSERT_EQ(&card.Child(card.ChildCount() - 1), card.swipeStamp);
    EXPECT_FALSE(card.swipeStamp->visible);
    EXPECT_FLOAT_EQ(card.tint->alpha, 0.0f);
}

TEST_F(ResumeCardTest, OnlyTheRarityOfTheApplicantShows) {
    for (int potential = 1; potential <= 3; ++potential) {
        ResumeData resume = Applicant({}, {});
        resume.UnitData.Potential = potential;
        Resume& card = Card(resume);
        for (int display = 1; display <= 3; ++display) {
            EXPECT_EQ(card.rarityDisplays[static_cast<std::size_t>(display - 1)]->visible, display == potential)
                << "potential " << potential << ", display " << display;
        }
        // Each pass removes its card, so the next one starts without the earlier cards on the
        // deck.
        card.Destroy();
    }
}

TEST_F(ResumeCardTest, ElementColoursAreBlueGreenRedAndAnUnknownElementIsAnError) {
    EXPECT_EQ(Resume::GetElementColor(AffinityType::Water), (Color{0, 0, 255, 255}));
    EXPECT_EQ(Resume::GetElementColor(AffinityType::Earth), (Color{0, 255, 0, 255}));
    EXPECT_EQ(Resume::GetElementColor(AffinityType::Fire), (Color{255, 0, 0, 255}));
    try {
        Resume::GetElementColor(static_cast<AffinityType>(7));
        FAIL() << "no error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Unknown affinity type: 7");
    }
    // A record with such an element is refused, and no half-made card stays on the deck.
    ResumeData odd = Applicant({Trait::Fast}, {});
    // Only the second affinity is spoiled; the first stays valid, so the card cannot be refused on
    // account of its first element.
    odd.UnitData.Affinities[1].Type = static_cast<AffinityType>(7);
    EXPECT_THROW(Card(odd), GameError);
    EXPECT_EQ(mainScreen->deck->FindChild("Resume.card"), nullptr);
}

TEST_F(ResumeCardTest, ClaimsCarryAQuestionMarkAndTheInvestigateButtonShowsItsCost) {
    Resume& card = Card(Applicant({Trait::Strong, Trait::Greedy}, {Trait::Greedy}));
    // Greedy is both real and claimed, yet it still gets the question mark, since the card may not
    // give away which claims are true before an investigation. Strong was never claimed and
    // follows without one.
    EXPECT_EQ(ShownTraits(card), (std::vector<std::string>{"<color=#8B0000>Greedy</color>?", "<color=#006400>Strong</color>"}));
    EXPECT_TRUE(card.investigateButton->visible);
    EXPECT_EQ(card.investigateCostText->Text(), "24");
    EXPECT_FALSE(card.discrepancyStamp->visible);
}

TEST_F(ResumeCardTest, WithoutClaimsThereIsNothingToInvestigate) {
    Resume& card = Card(Applicant({Trait::Fast}, {}));
    // The button depends on claims, not on real traits: this applicant has a real trait to show
    // but nothing that could prove false.
    EXPECT_FALSE(card.investigateButton->visible);
    EXPECT_EQ(ShownTraits(card), (std::vector<std::string>{"<color=#006400>Fast</color>"}));
}

TEST_F(ResumeCardTest, AnApplicantWithNoTraitsToShowSaysNone) {
    Resume& card = Card(Applicant({}, {}));
    EXPECT_TRUE(ShownTraits(card).empty());
    EXPECT_TRUE(card.noTraitsText->visible);
    EXPECT_FALSE(card.investigateButton->visible);

    // A claim counts as something to show even with an empty real list, so the "none" text depends
    // on the lines displayed and not on the real traits.
    Resume& claiming = Card(Applicant({}, {Trait::Fast}));
    EXPECT_FALSE(claiming.noTraitsText->visible);
}

TEST_F(ResumeCardTest, AnInvestigatedCardShowsTheRealTraitsAndTheStampOfWhatItFound) {
    ResumeData resume = Applicant({Trait::Slow}, {Trait::Fast, Trait::Strong});
    // Set before the card is made, so the card is built in its revealed state at once, with no
    // routine or fade. Neither Fast nor Strong is real, hence the stamp.
    resume.InvestigatePurchased = true;
    Resume& card = Card(resume);
    EXPECT_FALSE(card.investigateButton->visible);
    EXPECT_EQ(ShownTraits(card), (std::vector<std::string>{"<color=#8B0000>Slow</color>"}));
    // A bad trait carries a minus beside its dark red name.
    EXPECT_EQ(card.traitSlots[0]->sign->Text(), "\xE2\x88\x92");
    EXPECT_TRUE(card.discrepancyStamp->visible);
    EXPECT_EQ(card.discrepancyText->Text(), "Discrepancy detected!");
}

TEST_F(ResumeCardTest, HoldingATraitShowsItsDescriptionUntilReleased) {
    Resume& card = Card(Applicant({Trait::Strong}, {}));
    auto& slot = *card.traitSlots[0];
    EXPECT_FALSE(slot.hint.visible);
    // The line carries the mark of a part that explains itself when held; a press on the mark
    // is a press on the line.
    const Node* mark = slot.button.FindChild(slot.button.Name() + "HoldMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsVisibleInHierarchy());
    EXPECT_FALSE(mark->CatchesPointer());
    // Good or bad is said by a sign as well as by the colour.
    ASSERT_NE(slot.sign, nullptr);
    EXPECT_EQ(slot.sign->Text(), "+");
    const Vec2 at = slot.button.WorldRect().Centre();
    Input::PointerDown(at.x, at.y);
    // The press takes effect when a frame is run, so each change of the pointer is followed by one
    // before the hint is checked.
    Frames(1);
    EXPECT_TRUE(slot.hint.visible);
    EXPECT_EQ(slot.hintText.Text(), "<color=#006400>Questing only uses 1 motivation</color>");
    Input::PointerUp(at.x, at.y);
    Frames(1);
    EXPECT_FALSE(slot.hint.visible);
}

TEST_F(ResumeCardTest, RevealFadesTheClaimsOutAndTheRealTraitsIn) {
    Resume& card = Card(Applicant({Trait::Strong, Trait::Greedy}, {Trait::Greedy, Trait::Fast}));
    // The flag goes on the card's own record before the reveal starts; without it the trait rules
    // would go on listing the claims. The slots change from Greedy?, Fast?, Strong to Strong,
    // Greedy, so the third one ends up hidden.
    card.resumeData.InvestigatePurchased = true;
    Routines::Start(card.RevealRealTraits());
    // Checked before any time is run: the button must vanish as soon as the routine starts, not at
    // the end of the fade.
    EXPECT_FALSE(card.investigateButton->visible);

    // The wide bounds around one half leave room for frame steps. The old text must still be
    // there, as the labels may change only once the claims have faded out.
    Run(0.125);
    const float halfway = card.traitSlots[0]->button.alpha;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    EXPECT_EQ(card.traitSlots[0]->label.Text(), "<color=#8B0000>Greedy</color>?");

    // Out: the claims are gone and the real traits come in from transparent.
    Run(0.2);
    // At 0.325 seconds the swap has happened and the second fade has begun, so the new labels are
    // present while their alpha is still low.
    EXPECT_EQ(ShownTraits(card), (std::vector<std::string>{"<color=#006400>Strong</color>", "<color=#8B0000>Greedy</color>"}));
    EXPECT_LT(card.traitSlots[0]->button.alpha, 0.5f);
    EXPECT_TRUE(card.discrepancyStamp->visible);

    // By 0.625 seconds both fades are over. Every alpha must be back at full and both busy states
    // cleared, or the card would still count as occupied.
    Run(0.3);
    EXPECT_FLOAT_EQ(card.traitSlots[0]->button.alpha, 1.0f);
    EXPECT_FLOAT_EQ(card.traitSlots[1]->button.alpha, 1.0f);
    EXPECT_FLOAT_EQ(card.discrepancyStamp->alpha, 1.0f);
    EXPECT_FALSE(card.traitSlots[2]->button.visible);
    EXPECT_FALSE(card.IsFading());
    EXPECT_FALSE(card.IsRevealing());
}

TEST_F(ResumeCardTest, RevealOfAnApplicantWithoutTraitsLeavesTheListEmpty) {
    Resume& card = Card(Applicant({}, {Trait::Fast}));
    card.resumeData.InvestigatePurchased = true;
    Routines::Start(card.RevealRealTraits());
    // Long enough for both fades together. With no real traits, the "none" text takes the place of
    // the slots and must also end fully opaque.
    Run(0.6);
    EXPECT_TRUE(ShownTraits(card).empty());
    EXPECT_TRUE(card.noTraitsText->visible);
    EXPECT_FLOAT_EQ(card.noTraitsText->alpha, 1.0f);
    EXPECT_TRUE(card.discrepancyStamp->visible);
    EXPECT_FLOAT_EQ(card.discrepancyStamp->alpha, 1.0f);
}

TEST_F(ResumeCardTest, AGroupFadeIsIgnoredWhileAnotherRuns) {
    Resume& card = Card(Applicant({Trait::Strong}, {}));
    Node& slot = card.traitSlots[0]->button;
    card.FadeButtons({&slot}, 1.0f, 0.0f);
    Run(0.1);
    // This opposite fade arrives 0.1 seconds into the first and is dropped, not queued. Had it
    // been taken, the slot would end visible at alpha 1; instead the first fade runs to its end
    // and hides the slot. A caller that needs its fade to happen must wait for the running one.
    card.FadeButtons({&slot}, 0.0f, 1.0f);
    Run(0.3);
    EXPECT_FALSE(slot.visible);
    EXPECT_FLOAT_EQ(slot.alpha, 0.0f);
}
