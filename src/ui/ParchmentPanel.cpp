#include "ui/ParchmentPanel.h"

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
