#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/GenericHintText.h"
#include "quests/UnitHoldButton.h"
#include "records/QuestData.h"
#include "records/UnitData.h"

// One adventurer's row on the party screen: portrait with the motivation face, name, level,
// class, the two affinities and whether the adventurer's traits raise or lower a quest's
// chance. A tap on the row puts the adventurer into the party. Three overlays lie over the row
// and take its taps while shown: "ASSIGNED" (a tap takes the adventurer off the party again;
// it warns when the quest will leave the adventurer fatigued), "ON A QUEST" and "FATIGUED".
//
// The row takes the width its list gives it: the affinities and the success indicator keep to
// its right edge, the name takes the room left of them.
//
// Screen parts, for a row named P = "QuestUnitList.row.<adventurer Id>":
//   P.portrait, P.motivationIcon, P.nameText, P.levelText ("LVL 3"), P.classIcon,
//   P.classText ("Mage"), P.affinity1Icon / P.affinity1Text, P.affinity2Icon / P.affinity2Text,
//   P.successText ("Success", empty when the traits do not touch the chance) with P.successUp
//   or P.successDown; holding P.successHold (over the marker) opens P.successHint, whose
//   P.successHintText names the traits and how far they move a quest's chance; the overlays P.assigned (button, caption P.assignedText),
//   P.inQuest (P.inQuestText) and P.fatigued (P.fatiguedText).
class QuestUnitRow : public Button {
public:
    static constexpr float HEIGHT = 200.0f;
    static constexpr const char* ASSIGNED_TEXT = "ASSIGNED";

    // The row of `unit`, named after its identifier, filled.
    explicit QuestUnitRow(const UnitData& unit);
    // The same row under another name (the tutorial's practice party screen draws one).
    QuestUnitRow(const UnitData& unit, std::string name);
    ~QuestUnitRow() override;

    // The row's name for an adventurer.
    static std::string NameFor(const std::string& unitId) { return "QuestUnitList.row." + unitId; }

    void SetUnitData(const UnitData& unit);
    const UnitData& GetUnitData() const { return unitData; }

    void ToggleAll(bool status);
    // Shown, the overlay reads "ASSIGNED", with a warning in the negative colour on a second
    // line when the front quest will cost the adventurer all their motivation.
    void ToggleAssigned(bool status);
    // Showing it hides the fatigued overlay.
    void ToggleInQuest(bool status);
    void ToggleIsFatigued(bool status);
    bool IsAssigned() const { return assigned->visible; }
    bool IsInQuest() const { return inQuest->visible; }
    bool IsFatigued() const { return fatigued->visible; }
    // The assigned overlay's tap.
    void RemoveUnitFromQuest();

    // The text of the assigned overlay for this adventurer on `quest`: "ASSIGNED", or with the
    // fatigue warning when motivation - cost is 0 or less (cost 1 with Strong, otherwise the
    // quest's difficulty; never for a Resilient adventurer).
    static std::string AssignedText(const UnitData& unit, const QuestData& quest);
    // The sum of the trait values that move a quest's success chance (+ up, - down, 0 none).
    static int SuccessTraitSum(const UnitData& unit);
    // What the success marker means for this adventurer: one line per trait that moves a
    // quest's chance, its name in the trait's colour and its description ("Lone Wolf: +20%
    // success when questing alone"); empty when no trait does.
    static std::string SuccessHintText(const UnitData& unit);

    // The row's tap (set by the party screen).
    std::function<void(const UnitData&)> onTap;
    // A long press on any row opens that adventurer's details, once the roster screens set it
    // (the tap that ends the press is then not taken as a tap). While unset a long press is an
    // ordinary tap.
    static inline std::function<void(const UnitData&)> onLongPress;
    // Whether a long press on this row opens the details (the tutorial's practice row does not).
    bool longPressOpensDetails = true;
    // The long-press detector, with its delay and hold time.
    UnitHoldButton hold;

    void Update(float dt) override;

    UnitData unitData;

    Image* portrait = nullptr;
    Image* motivationIcon = nullptr;
    Label* nameText = nullptr;
    Label* levelText = nullptr;
    Image* classIcon = nullptr;
    Label* classText = nullptr;
    std::array<Image*, 2> affinityIcons{};
    std::array<Label*, 2> affinityTexts{};
    Label* successText = nullptr;
    Image* successUp = nullptr;
    Image* successDown = nullptr;
    Node* successHold = nullptr;
    Image* successHint = nullptr;
    Label* successHintText = nullptr;
    Button* assigned = nullptr;
    Label* assignedText = nullptr;
    Image* inQuest = nullptr;
    Image* fatigued = nullptr;

private:
    void Build();
    void OnClick();
    Image& AddBlockingOverlay(const std::string& part, const std::string& caption, Color shade);

    std::unique_ptr<GenericHintText> successHoldHint_;
    // When the finger came down on the success marker: a short touch there is a tap on the row.
    double successPressedAt_ = 0.0;
};
