#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "cards/PaperCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Routine.h"
#include "records/ResumeData.h"
#include "ui/TraitHintText.h"
#include "ui/UnitImageCorrection.h"

// The resume card of an applicant: portrait, name, rarity, level, class, affinities, hiring
// cost and the claimed traits (a "?" marks a claim that may be false until investigated).
//
// Screen parts (below the card node "Resume.card"):
//   Resume.background            the parchment sheet
//   Resume.headingText           "Application" along the top edge
//   Resume.portrait              the applicant's portrait
//   Resume.levelBadge            brass medal on the portrait with Resume.levelText ("LVL\n3")
//   Resume.rarity                the stars under the portrait: Resume.rarity1, Resume.rarity2,
//                                Resume.rarity3, only the one of the applicant's rarity shown
//   Resume.nameText              the name
//   Resume.classIcon             the class icon, beside Resume.classText ("Mage")
//   Resume.costCaption           "Hiring cost", over Resume.costIcon (the coin) and
//                                Resume.costText (the cost)
//                                Resume.rosterAfterCaption, Resume.rosterAfterText (the roster
//                                after this hire, "2/3"; "Roster full" when there is no room)
//   Resume.affinity1Icon / Resume.affinity1Text ("x3") / Resume.affinity1Name ("Earth"),
//   Resume.affinity2Icon / Resume.affinity2Text / Resume.affinity2Name
//   Resume.trait1, Resume.trait2, Resume.trait3
//                                the trait lines (buttons; hold one for its description), with
//                                labels Resume.trait1Text ... and hints Resume.trait1Hint ...
//                                (text Resume.trait1HintText ...); unused lines are hidden
//   Resume.noTraitsText          "None", in place of the lines when no trait shows
//   Resume.investigateButton     pays to reveal the real traits; its caption
//                                Resume.investigateButtonText, the coin and
//                                Resume.investigateCostText (the cost)
//   Resume.discrepancyStamp      stamped on the card when an investigation found false claims,
//                                with Resume.discrepancyText ("Discrepancy detected!")
//   Resume.tint                  the darkening layer, over everything
class Resume : public PaperCard {
public:
    // Builds a resume card for `data` under `parent` (the deck area) and returns it.
    static Resume& Create(Node& parent, const ResumeData& data);

    explicit Resume(std::string name) : PaperCard(std::move(name)) {}
    ~Resume() override;

    void SetResumeData(const ResumeData& data);
    PaperDecision GetPaperData() const override { return resumeData; }
    SwipeManager& GetSwipeManager() const override;
    DecisionWords GetDecisionWords() const override { return {"Hire", "Pass"}; }
    // The roster may have changed with the card before: the count after a hire follows it.
    void OnDeckUpdated() override { ShowRosterAfterHire(); }
    void ShowRosterAfterHire();
    // The roster line follows the roster and its capacity whatever changed them while the card
    // lies on the desk (a guild level-up's new place, a bought slot, a dismissal), on the front
    // card and on the one behind it.
    void Update(float dt) override;

    // The card's record; GetResumeData returns a copy.
    const ResumeData& GetResumeData() const { return resumeData; }
    // A tenth of the hiring cost.
    int GetInvestigateCost() const;
    // The investigate button: pays, marks the applicant as investigated in the saved deck and
    // reveals the real traits. Only the card at the front of the deck can be investigated.
    void InvestigateButtonOnClick();
    // The portrait: opens the enlarged portrait once the roster screens show one.
    void OnClickUnitImage();
    // Opens the enlarged portrait of an adventurer (set by the roster screens).
    static inline std::function<void(const UnitData&)> displayUnitImage;

    // The element colours of the affinity texts: Water blue, Earth green, Fire red. Raises
    // "Unknown affinity type: " + the type for anything else.
    static Color GetElementColor(AffinityType type);

    // The claims fade out and the real traits fade in (0.25 s each way).
    Routine RevealRealTraits();
    // Fades the parts together from `start` to `end` opacity; a part that ends at 0 is hidden.
    // Ignored while another fade of this card is running.
    void FadeButtons(std::vector<Node*> parts, float start, float end);
    bool IsFading() const { return fade_.IsRunning(); }
    bool IsRevealing() const { return reveal_.IsRunning(); }

    ResumeData resumeData;

    // The parts, made by Create (the sheet and the tint are PaperCard's).
    Image* portrait = nullptr;
    Label* nameText = nullptr;
    Node* rarity = nullptr;
    std::array<Node*, 3> rarityDisplays{};
    Label* levelText = nullptr;
    Image* classIcon = nullptr;
    Label* classText = nullptr;
    std::array<Image*, 2> affinityIcons{};
    std::array<Label*, 2> affinityTexts{};
    std::array<Label*, 2> affinityNames{};
    Label* costText = nullptr;
    // On the cost plate's right: the roster as it will be after this hire ("2/3"), under
    // "Roster after" (or "Roster full" when there is no room).
    Label* rosterAfterCaption = nullptr;
    Label* rosterAfterText = nullptr;
    std::unique_ptr<UnitImageCorrection> portraitCorrection;
    std::array<std::unique_ptr<TraitHintText>, 3> traitSlots;
    Label* noTraitsText = nullptr;
    Button* investigateButton = nullptr;
    Label* investigateCostText = nullptr;
    Image* discrepancyStamp = nullptr;
    Label* discrepancyText = nullptr;

private:
    void Build() override;
    void SetupElementalText(std::size_t index, const Affinity& affinity);
    void SetupTraits();
    void ClearTraits();
    // Fills the first free trait line and shows it.
    Button& FillNextSlot(Trait trait, bool possiblyFalse);
    void ShowDiscrepancy(bool shown);
    Routine FadeParts(std::vector<Node*> parts, float start, float end, float duration);

    RoutineHandle reveal_;
    RoutineHandle fade_;
    // The roster count and capacity the roster line was last written for.
    int shownUnits_ = -1;
    int shownCapacity_ = -1;
};
