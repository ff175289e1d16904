#pragma once
#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "records/Trait.h"

// A trait line of a card: a button whose label names the trait in its colour, green for a
// good trait and dark red for a bad one, with a "?" after a claim that may be false; holding
// it shows the trait's description in the hint, releasing it hides the hint again. A sign at
// the line's left says good or bad without the colour, and a small mark says it can be held.
//
// The widget does not own its parts: the card builds them and keeps this beside them.
class TraitHintText {
public:
    TraitHintText(Button& button, Label& label, Node& hint, Label& hintText);
    TraitHintText(const TraitHintText&) = delete;
    TraitHintText& operator=(const TraitHintText&) = delete;

    // Keeps the trait, writes the label and the hint's text, and hides the hint.
    void SetupTraitInfo(const TraitInfo& traitInfo, bool isPossibleFakeTrait);
    // Forgets the trait (the slot is free again) and empties the texts.
    void ClearTraitInfo();
    const std::optional<TraitInfo>& GetTraitInfo() const { return traitInfo_; }
    void ToggleHintText(bool shown);

    // "<color=#006400>Strong</color>" and, for a possible false claim, a "?" after the tag.
    static std::string LabelText(const TraitInfo& traitInfo, bool isPossibleFakeTrait);
    // The description in the trait's colour.
    static std::string HintText(const TraitInfo& traitInfo);

    Button& button;
    Label& label;
    Node& hint;
    Label& hintText;
    // "+" for a good trait, a minus for a bad one, at the line's left (name + "Sign").
    Label* sign = nullptr;

private:
    std::optional<TraitInfo> traitInfo_;
};
