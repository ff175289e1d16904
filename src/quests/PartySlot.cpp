/*
 * Builds a slot once and redraws it as adventurers come and go. Add hangs a button under the
 * parent and the other four parts under that button. The struct it returns holds plain pointers to
 * them, so copies point at the same parts and are of use only while the button lives. Draw then
 * switches between the plus and the filled parts through their visible flags, without making new
 * ones.
 */
#include "quests/PartySlot.h"

#include "cards/PaperCardParts.h"
#include "ui/GameLook.h"
#include "ui/Style.h"

PartySlot::Names PartySlot::Names::Of(const std::string& slotName) {
    // The braces fill Names by position, so this order must match its fields: button, plus,
    // portrait, shade, name.
    return {slotName, slotName + "Text", slotName + "Portrait", slotName + "Shade", slotName + "Name"};
}

PartySlot PartySlot::Add(Node& parent, const std::string& slotName, float top, float size) {
    return Add(parent, Names::Of(slotName), top, size);
}

PartySlot PartySlot::Add(Node& parent, const Names& names, float top, float size) {
    PartySlot slot;
    auto& button = parent.Add<Button>(names.button);
    button.Place({0.0f, 0.0f}, {0.0f, top}, {size, size}, {0.0f, 0.0f});
    button.SetFill(Style::ParchmentLight, Style::RadiusButton);
    button.gradientBottom = Style::Parchment;
    button.outlineWidth = 4.0f;
    button.outlineColor = Style::ParchmentEdge;
    button.shadowColor = Style::Shadow.WithAlpha(0.25f);
    button.shadowOffset = {0.0f, 4.0f};
    button.shadowBlur = 8.0f;
    button.pressedScale = 0.94f;
    slot.button = &button;

    slot.portrait = &button.Add<Image>(names.portrait);
    slot.portrait->Stretch(6.0f, 6.0f, 6.0f, 6.0f);
    slot.portrait->preserveAspect = true;

    // The name sits on a dark band over the lower part of the portrait.
    slot.shade = &button.Add<Image>(names.shade);
    // Anchors are shares of the button, with y running down: on a slot of 140 the band starts at
    // 0.6 x 140 = 84 and, with the inset of 6, ends at 134.
    slot.shade->anchorMin = {0.0f, 0.6f};
    slot.shade->anchorMax = {1.0f, 1.0f};
    slot.shade->offsetMin = {6.0f, 0.0f};
    slot.shade->offsetMax = {-6.0f, -6.0f};
    slot.shade->SetFill(Color{0, 0, 0, 140}, Style::RadiusSmall);

    slot.name = &PaperCardParts::AddLabel(button, names.name, "", Style::FontCaption, Colors::White);
    slot.name->anchorMin = {0.025f, 0.6f};
    slot.name->anchorMax = {0.975f, 0.975f};
    slot.name->offsetMin = {0.0f, 0.0f};
    slot.name->offsetMax = {0.0f, 0.0f};
    slot.name->bold = true;
    slot.name->minFontSize = 18.0f;

    slot.plus = &PaperCardParts::AddLabel(button, names.plus, "+", Style::FontTitle, Colors::Black);
    slot.plus->Stretch(0.0f, 0.0f, 0.0f, 8.0f);
    slot.plus->face = FontFace::Display;
    return slot;
}

void PartySlot::Draw(const std::optional<UnitData>& unit) {
    if (!button->visible) return;
    const bool filled = unit.has_value();
    plus->visible = !filled;
    portrait->visible = filled;
    shade->visible = filled;
    name->visible = filled;
    if (filled) {
        portrait->SetImage(GameLook::GetUnitImageAsSprite(*unit));
        // The darkening tint of a filled slot, so the name reads over the portrait.
        portrait->color = Color{215, 215, 215, 255};
        name->SetText(unit->Name);
    } else {
        // Clearing the image, tint and name leaves nothing of the last adventurer in the hidden
        // parts.
        portrait->SetImage("");
        portrait->color = Colors::White;
        name->SetText("");
    }
}
