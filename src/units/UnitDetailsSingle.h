#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "platform/Toggle.h"
#include "records/UnitData.h"
#include "ui/ScreenPart.h"
#include "ui/TraitHintText.h"
#include "units/MotivationImageClickDetection.h"

// One adventurer's details: portrait, rarity, level and experience, affinities and traits, and
// the dismissal, which asks first unless the player switched the reminder off. An adventurer
// away on a quest, or the one whose request lies at the front of the deck, cannot be dismissed.
//
// Screen parts:
//   UnitDetailsSingle.screen            whole panel (hidden when closed); its dim swallows touches
//   UnitDetailsSingle.panel
//   UnitDetailsSingle.portrait          a touch shows it enlarged (UnitImageZoom)
//   UnitDetailsSingle.nameText, .classIcon, .motivationIcon, .levelText ("LEVEL 2")
//   UnitDetailsSingle.rarity1 ... .rarity3   one, two or three stars; only the unit's shows
//   UnitDetailsSingle.expText ("3/5"), .expBar with .expBarFill
//   UnitDetailsSingle.affinity1, .affinity2  element icons, with .affinity1Text ("x5 Water")
//   UnitDetailsSingle.trait1 ... .trait3     the traits (holding one shows its description in
//                                       .trait1Hint), .noTraitsText while there are none
//   UnitDetailsSingle.fireButton        "Dismiss"; disabled, with UnitDetailsSingle.fireHintText
//                                       saying why, while the adventurer cannot go
//   UnitDetailsSingle.closeButton       closes the panel; so does the back key
//   UnitDetailsSingle.fireWarning       the reminder: .fireWarningText,
//                                       .fireDoNotRemindToggle ("Don't ask again"),
//                                       .fireConfirmButton, .fireWarningCloseButton
class UnitDetailsSingle : public Manager<UnitDetailsSingle> {
    ScreenPart<Node> root_;

public:
    static const std::array<const char*, 20> FAREWELL_LINES;

    UnitDetailsSingle();
    ~UnitDetailsSingle();
    void Build(Node& parent);

    static void DisplayUnitDetails(const UnitData& unit);
    // Raised as a dismissed adventurer leaves, in the frame of the dismissal: the party screen
    // takes them out of its list and its parties (wired at start-up; the screen lies above).
    static inline std::function<void(const std::string& unitId)> unitLeft;
    static bool IsShown() { return current != nullptr && current->screen.visible; }

    void OnClickFireButton();
    void OpenFireUnitWarning();
    void CloseFireUnitWarning();
    void ToggleFireWarningDoNotRemind();
    void OnClickUnitImage();
    void ToggleVisibility(bool shown);
    // The dismissal itself: the farewell, and the adventurer gone from everywhere.
    RoutineHandle FireUnit();

    const std::optional<UnitData>& Unit() const { return unit_; }

    Node& screen;
    Image& panel;
    Image& portrait;
    Label& nameText;
    Image& classIcon;
    Image& motivationIcon;
    // Opened while the motivation face is held: UnitDetailsSingle.motivationHint with
    // .motivationHintCaption ("Quest success") over .motivationHintText
    // ("<color=#006400>+5%</color>").
    Image* motivationHint = nullptr;
    Label* motivationHintText = nullptr;
    Label* motivationHintCaption = nullptr;
    std::unique_ptr<MotivationImageClickDetection> motivationHold;
    Label& levelText;
    std::array<Node*, 3> rarity{};
    Label& expText;
    Image& expBarFill;
    std::array<Image*, 2> affinityIcons{};
    std::array<Label*, 2> affinityTexts{};
    std::array<std::unique_ptr<TraitHintText>, 3> traitSlots;
    Label& noTraitsText;
    Button& fireButton;
    Label& fireHintText;
    Button& closeButton;
    Image& fireWarningDim;
    Toggle& fireDoNotRemindToggle;
    Button& fireConfirmButton;
    Button& fireWarningCloseButton;

private:
    void SetupFireButton();
    Routine FireRoutine(UnitData unit);
    std::optional<UnitData> unit_;
    RoutineHandle firing_;
};

// The adventurer's portrait, enlarged over everything; a touch anywhere or the back key closes it.
//
// Screen parts: UnitImageZoom.screen (the dark layer, a touch closes), UnitImageZoom.image.
class UnitImageZoom : public Manager<UnitImageZoom> {
    ScreenPart<Image> root_;

public:
    UnitImageZoom();
    void Build(Node& parent);
    static void DisplayUnitImage(const UnitData& unit);
    static bool IsShown() { return current != nullptr && current->screen.visible; }
    void ToggleVisibility(bool shown) { screen.visible = shown; }

    Image& screen;
    Image& image;
};
