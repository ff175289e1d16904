#pragma once
#include <string>

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"

// The guild hall's buttons: wax-red (primary) or wood (secondary), on a soft shadow.

// Gives `button` the plate of its kind: fill, gradient, outline and shadow.
void StyleButton(Button& button, bool primary);
// A button of that style with a caption label named name + "Text", which sinks while the
// button is held (ButtonCorrection).
Button& AddStyledButton(Node& parent, const std::string& name, const std::string& caption, bool primary);
// Lowers a button's caption so that its letters, not its line, sit in the middle of the plate:
// a line keeps room below for descenders, and our faces' capitals ride about 0.15 of the size
// above the line's middle. Call it once the caption is placed.
void CentreCaptionLetters(Label& caption);
