/*
 * Shared building blocks for list screens and popups: each function styles a node it is given or
 * adds a child and returns it for further changes. Sizes and positions are fixed here or passed
 * in, not measured from the content.
 */
#include "ui/ListRow.h"

#include "ui/ParchmentPanel.h"

void StyleListRow(Image& row, float height) {
    row.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {900.0f, height}, {0.0f, 0.0f});
    row.SetFill(Style::ParchmentLight, Style::RadiusSmall);
    row.outlineWidth = 2.0f;
    row.outlineColor = Style::ParchmentEdge;
}

Label& AddRowLabel(Node& row, const std::string& name, Vec2 at, Vec2 size, float fontSize) {
    auto& label = row.Add<Label>(name);
    label.Place({0.0f, 0.0f}, at, size, {0.0f, 0.0f});
    label.hAlign = HAlign::Left;
    label.fontSize = fontSize;
    label.minFontSize = Style::FontCaption;
    label.color = Style::Ink;
    // On a single line, a long text can only shrink, from fontSize down to the caption size set
    // above.
    label.wrap = false;
    return label;
}

Image& AddPopupDim(Node& screen, const std::string& name, Color colour) {
    auto& dim = screen.Add<Image>(name);
    dim.Stretch();
    dim.coversWindow = true;
    dim.SetFill(colour);
    dim.blocksInput = true;
    return dim;
}

// Places and styles the panel as well, so a caller's own changes to its look belong after this
// call.
Label& AddListPanelTitle(Image& panel, Vec2 size, const std::string& name, const std::string& text) {
    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    StyleParchmentPanel(panel);
    auto& title = panel.Add<Label>(name, text);
    title.StretchHorizontally(0.0f, 70.0f, 96.0f, Style::SpaceL, Style::SpaceL);
    title.face = FontFace::Display;
    title.fontSize = Style::FontHeading;
    title.bold = true;
    title.color = Style::Ink;
    return title;
}
