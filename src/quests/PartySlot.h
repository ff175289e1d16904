#pragma once
#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "records/UnitData.h"

// One party slot, as the quest card and the party screen draw it: a parchment button showing a
// large "+" while empty, and the adventurer's portrait, darkened a little, with the name on a
// dark band over its foot once filled.
//
// Screen parts, for a slot named S: S (the button), S + "Text" ("+"), S + "Portrait",
// S + "Shade" (the band) and S + "Name"; a screen with names of its own gives them all.
struct PartySlot {
    struct Names {
        std::string button, plus, portrait, shade, name;
        // The usual names of a slot named `slotName`.
        static Names Of(const std::string& slotName);
    };

    Button* button = nullptr;
    Label* plus = nullptr;
    Image* portrait = nullptr;
    Image* shade = nullptr;
    Label* name = nullptr;

    // A square slot `size` across under `parent`, placed at (0, top) from its top-left; the
    // caller sets its x and its tap.
    static PartySlot Add(Node& parent, const std::string& slotName, float top, float size);
    static PartySlot Add(Node& parent, const Names& names, float top, float size);
    // Draws the adventurer in the slot, or the empty slot. A hidden slot is left alone.
    void Draw(const std::optional<UnitData>& unit);
};
