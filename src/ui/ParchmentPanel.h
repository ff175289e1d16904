#pragma once
#include <string>

#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/Label.h"

// Gives `panel` the look of a drawn parchment panel (the game-over notice, the reset warning):
// a rounded sheet shading towards its foot, with the card's outline and shadow.
void StyleParchmentPanel(Image& panel);

// A popup's darkening behind it, `<manager>.dim`, which swallows every touch meant for the
// screen below, and its panel in the wooden frame of the art, `<manager>.panel`, of `size`
// in the middle of the screen; both added to `screen`. Gives the panel.
Image& AddFramedPopupPanel(Node& screen, const std::string& manager, Vec2 size);

// A line of the popup's text across its panel, 80 units in from either edge, centred on `y`.
Label& AddPanelText(Node& panel, const std::string& name, const std::string& text, float y, float height);
