#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/PaperCard.h"
#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "quests/PartySlot.h"
#include "records/QuestData.h"
#include "records/UnitData.h"
#include "ui/GenericHintText.h"

// The quest card: a notice under the guild's seal with the quest's title, difficulty, duration,
// gold and experience, what it asks of a party, the four party slots, and the success chance of
// the assigned party with the lines that explain it. Whenever the party changes the card works
// out again, from the quest and the party alone (QuestRules), the chance, the days the party's
// traits add or take, and which requirements are met.
//
// Screen parts (below the card node "Quest.card"):
//   Quest.background          the parchment sheet
//   Quest.seal                the guild's wax seal at the head of the notice
//   Quest.titleText           the quest's title
//   Quest.difficulty          plate with Quest.difficultyCaption ("Difficulty") and
//                             Quest.difficultyIcon (one, two or three skulls)
//   Quest.duration            plate with Quest.durationCaption ("Duration") and Quest.durationText
//                             ("2 Days", "1 Day"; green when the party makes it longer, red when
//                             shorter). Hold it to see the party's duration lines in
//                             Quest.durationHint / Quest.durationHintText (only when there are any)
//   Quest.gold                plate with Quest.goldCaption ("Reward"), Quest.goldIcon (the coin)
//                             and Quest.goldText (the gold; the party's gold once assigned)
//   Quest.exp                 plate with Quest.expCaption ("Experience") and Quest.expText ("5 EXP")
//   Quest.requirementsHeading "Requirements", beside Quest.partyLimitText ("Up to 3 adventurers")
//   Quest.classReq1 ... Quest.classReq4
//                             the classes asked for, in the order Warrior, Archer, Mage, Rogue:
//                             Quest.classReqNIcon (tinted green when the party has the class, red
//                             when it has not) over Quest.classReqNText ("Mage"); unused ones hidden.
//                             Quest.anyClassText ("Any class") when the quest asks for none
//   Quest.element1, Quest.element2
//                             the elements asked for, in the order Earth, Fire, Water:
//                             Quest.elementNIcon, Quest.elementNText ("x2": what the party still
//                             lacks; empty once met), Quest.elementNName ("Earth") and
//                             Quest.elementNTick (shown once met); an unused second one hidden
//   Quest.partyHeading        "Party"
//   Quest.slot1 ... Quest.slot4
//                             the party slots (buttons), slot 1 always, slot N while the party
//                             limit is at least N: Quest.slotNText ("+" while empty),
//                             Quest.slotNPortrait, Quest.slotNShade and Quest.slotNName (a filled slot)
//   Quest.partyHintText       how a party is made, while the party is empty
//   Quest.success             plate with Quest.successChanceText ("Success Chance 0%", in the colour
//                             of the chance) and Quest.traitCountText ("3 Traits Active (Click
//                             and hold here to view)"). Hold it to see the lines in
//                             Quest.explanation / Quest.explanationText (only when there are any)
//   Quest.tint                the darkening layer, over everything
class Quest : public PaperCard {
public:
    // Builds a quest card for `data` under `parent` (the deck area) and returns it. A record the
    // card cannot show (an unknown difficulty) raises its error and leaves no card behind.
    static Quest& Create(Node& parent, const QuestData& data);

    explicit Quest(std::string name) : PaperCard(std::move(name)) {}

    // Binds the record with an empty party (the record's slots are emptied too): fills the
    // title, difficulty, gold and experience, shows the slots the party limit offers and the
    // classes asked for, then works out the party (UpdateUI). Raises "Unknown difficulty: " +
    // the value for a difficulty other than 1, 2 or 3.
    void SetQuestData(const QuestData& data);
    PaperDecision GetPaperData() const override { return questData; }
    SwipeManager& GetSwipeManager() const override;
    DecisionWords GetDecisionWords() const override { return {"Send party", "Pass"}; }

    // ---- The party
    // The party screen's entry point, called whenever the party changes: stores the four slots
    // (none for an empty one), writes their identifiers into the record (no value for an empty
    // slot) and works the card out again. Slots beyond the party limit are ignored.
    void SetUnits(std::optional<UnitData> unit1, std::optional<UnitData> unit2, std::optional<UnitData> unit3,
                  std::optional<UnitData> unit4);
    void SetParty(const std::array<std::optional<UnitData>, 4>& slots);
    // The adventurer has left the guild: their slot is emptied, the card works itself out again
    // and shows the gold of who is left. Returns whether they were in the party.
    bool RemoveUnitFromParty(const std::string& unitId);
    // Recomputes and redraws everything that depends on the party, in this order: the slots,
    // the class marks, the element displays, the success chance, the duration.
    void UpdateUI();
    // The card's record. withTimeModifier first fixes the party's duration into it (never below
    // one day), withGoldModifier then the party's gold; both change the card's record, and
    // acceptance asks for both at once. With neither it is only read.
    QuestData GetQuestData(bool withTimeModifier, bool withGoldModifier);
    // The quest's gold with the gold traits of the adventurers named in the record's slots, as
    // the roster holds them now.
    int GetGoldWithUnitTraits() const;
    // Shows the party's gold (the party screen calls it when it closes).
    void UpdateGoldText();
    // The assigned adventurers in slot order, empty slots left out.
    std::vector<UnitData> GetAllUnits() const;
    // A tap on a party slot: the button sound, then the party screen.
    void OnClickButton(int slotNum);

    // ---- Read back by the party screen, which mirrors the requirement area
    // The class marks shown, in order.
    std::vector<const Image*> GetAllClassImages() const;
    // The two element icons' pictures (package paths), "" for an unused display.
    std::array<std::string, 2> GetAffinitySprites() const;
    std::array<std::string, 2> GetAffinityValueText() const;
    std::string GetAffinity1Text() const;
    std::string GetAffinity2Text() const;
    std::string GetSuccessText() const;
    // The success scale's colour for the chance shown (its text is a readable shade of it).
    Color GetSuccessColor() const;

    // How the party limit reads: "Up to 3 adventurers", "Up to 1 adventurer" (a limit of 0 still
    // offers one slot).
    static std::string GetPartyLimitText(int partyLimit);
    // The class marks' tints: the party has the class, or has not.
    static constexpr Color ClassMetTint{0, 255, 0, 255};    // #00FF00
    static constexpr Color ClassMissingTint{255, 0, 0, 255}; // #FF0000

    // The record shown; its unit identifiers and success chance follow the party.
    QuestData questData;
    // Days the party's traits add (positive) or take (negative); 0 for an empty party.
    int timeModifier = 0;
    std::array<std::optional<UnitData>, 4> units;

    // One party slot on the card.
    using Slot = PartySlot;
    // One element display.
    struct ElementDisplay {
        Node* box = nullptr;
        Image* icon = nullptr;
        Label* value = nullptr;
        Label* name = nullptr;
        Node* tick = nullptr;
    };

    // The parts, made by Create (the sheet and the tint are PaperCard's).
    Label* titleText = nullptr;
    Image* difficultyIcon = nullptr;
    Node* durationPlate = nullptr;
    Label* durationText = nullptr;
    Node* durationHint = nullptr;
    Label* durationHintText = nullptr;
    Label* goldText = nullptr;
    Label* expText = nullptr;
    Label* partyLimitText = nullptr;
    Node* classRow = nullptr;
    std::array<Image*, 4> classImages{};
    std::array<Label*, 4> classTexts{};
    Label* anyClassText = nullptr;
    std::array<ElementDisplay, 2> elements{};
    std::array<Slot, 4> slots{};
    Label* partyHintText = nullptr;
    Node* successPlate = nullptr;
    Label* successChanceText = nullptr;
    Label* traitCountText = nullptr;
    Node* explanation = nullptr;
    Label* explanationText = nullptr;

private:
    Color successColour_;
    // The plates that explain themselves while held.
    std::unique_ptr<GenericHintText> durationHoldHint_;
    std::unique_ptr<GenericHintText> successHoldHint_;
    // The marks of the plates that explain themselves while held.
    Image* successMark_ = nullptr;
    Image* durationMark_ = nullptr;
    void Build() override;
    void BuildInfoRow();
    void BuildRequirements();
    void BuildParty();
    void BuildSuccess();
    void SetupClassImages();
    void ShowSlots();
    void UpdateUnits();
    void UpdateClassReqImages();
    void UpdateStatRequirement();
    void UpdateSuccessChance();
    void UpdateTimeText();
    void SetAffinityToNextEmpty(AffinityType type, int remainder);
    void LayOutRequirements();
    std::vector<UnitData> Party() const;
};
