#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/Style.h"

// The pieces the list screens (roster, achievements, the store) are built of.

// A row of a scrolling list: a plate of light parchment with a thin edge, `height` tall.
void StyleListRow(Image& row, float height);
// A one-line left-aligned label in ink, placed by its top-left corner.
Label& AddRowLabel(Node& row, const std::string& name, Vec2 at, Vec2 size, float fontSize);
// A list screen's panel centred on the screen with its heading across the top.
Label& AddListPanelTitle(Image& panel, Vec2 size, const std::string& name, const std::string& text);
// The darkening behind a popup; it swallows every touch that misses the popup.
Image& AddPopupDim(Node& screen, const std::string& name, Color colour = Style::Dim);
