/*
 * Supplies the shared building blocks of popup panels: one function draws the parchment look onto
 * an existing image, one adds a dim with an art-framed panel over it, and one adds text lines to a
 * panel.
 */
#include "ui/ParchmentPanel.h"

#include "ui/PopupDim.h"
#include "ui/Style.h"

void StyleParchmentPanel(Image& panel) {
    panel.SetFill(Style::Parchment, Style::RadiusPanel);
    panel.gradientBottom = Style::ParchmentShade;
    panel.outlineWidth = Style::OutlineCard;
    panel.outlineColor = Style::ParchmentEdge;
    panel.shadowColor = Style::Shadow;
    panel.shadowOffset = Style::ShadowOffset;
    panel.shadowBlur = Style::ShadowBlur;
}

Image& AddFramedPopupPanel(Node& screen, const std::string& manager, Vec2 size) {
    // Added before the panel, because later children are drawn above earlier ones.
    AddPopupDim(screen, manager + ".dim");

    auto& panel = screen.Add<Image>(manager + ".panel");
    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    panel.SetImage("ui/panel.png");
    // Borders of 80 on all four sides keep the frame's corners unstretched at whatever size is
    // asked for.
    panel.sliceLeft = panel.sliceTop = panel.sliceRight = panel.sliceBottom = 80.0f;
    // The wooden frame of the art is its own edge: no drawn shadow.
    panel.blocksInput = true;
    return panel;
}

Label& AddPanelText(Node& panel, const std::string& name, const std::string& text, float y, float height) {
    auto& label = panel.Add<Label>(name, text);
    label.StretchHorizontally(0.0f, y, height, 80.0f, 80.0f);
    return label;
}
