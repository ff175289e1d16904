#pragma once
#include <string>

#include "platform/Color.h"
#include "ui/Style.h"

// Text that everyone can read: at least 4.5 : 1 against what it is written on. A colour that
// means something (an element, a success chance) may be too light for text on parchment; its
// text then takes a darker shade of the same hue, while icons and plates keep the colour.

// The contrast ratio of two colours, 1 ... 21 (relative luminance, as for the web's text).
double ContrastRatio(Color a, Color b);
// `ink` itself when it reads at 4.5 : 1 on `paper`, else the lightest darker shade of it that
// does (the same hue, every channel scaled down evenly).
Color ReadableInk(Color ink, Color paper = Style::ParchmentShade);
// The same for text on dark wood: `ink` itself when it reads at 4.5 : 1 on `wood`, else the
// darkest lighter tint of it that does (the same hue, mixed evenly towards white).
Color ReadableLightInk(Color ink, Color wood);
// The same rich text with its light named colours ("red", "green", "blue", "yellow") written as their readable
// shades on parchment, so that an element's name, or a word the assistant stresses, reads as
// well as its icon.
std::string ReadableColourTags(const std::string& text);
