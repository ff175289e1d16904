/*
 * Adds a card's two full-size layers, a shadowed paper sheet and a colour tint, and remembers both
 * for later use.
 */
#include "day/PaperCard.h"

#include "platform/Image.h"
#include "ui/Style.h"

namespace {
// The width of the sheet picture's border, in picture pixels.
constexpr float SheetBorder = 72.0f;
} // namespace

Image& PaperCard::AddSheet(const std::string& prefix, SheetFit fit) {
    background = &Add<Image>(prefix + ".background");
    background->Stretch();
    background->SetImage(CARD_PICTURE);
    if (fit == SheetFit::NineSliced) {
        // The same 72-pixel border on each side keeps the corners undistorted when the card's size
        // differs from the picture's.
        background->sliceLeft = background->sliceTop = background->sliceRight = background->sliceBottom = SheetBorder;
    }
    background->shadowColor = Style::Shadow;
    background->shadowOffset = Style::ShadowOffset;
    background->shadowBlur = Style::ShadowBlur;
    return *background;
}

Image& PaperCard::AddTint(const std::string& prefix) {
    tint = &Add<Image>(prefix + ".tint");
    tint->Stretch();
    tint->SetFill(Style::CardTint, Style::RadiusCard);
    // Starts invisible, so the tint shows once its alpha is raised.
    tint->alpha = 0.0f;
    return *tint;
}
