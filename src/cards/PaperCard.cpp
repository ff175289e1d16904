/*
 * Gives a card its sheet, its darkening layer and the stamp that names the coming decision. Later
 * children lie on top, so AddSheet has to run before the card's own parts are added and AddTint
 * after them. AddTint stores the stamp and its label, which ShowSwipeStamp later hands to
 * PaintStamp with the card's own words. The two static functions use no card members, so another
 * node can carry the same stamp.
 */
#include "cards/PaperCard.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/GameLook.h"
#include "ui/Style.h"

namespace {
// The width of the sheet picture's border, in picture pixels.
constexpr float SheetBorder = 72.0f;
// The drag's stamp sits across the top of the sheet, turned a little like a hand stamp.
constexpr Vec2 StampSize{600.0f, 150.0f};
// Measured down from the card's top edge: at 150 high, the stamp spans 175 to 325 before it is
// turned.
constexpr float StampCentreY = 250.0f;
constexpr float StampTurn = 8.0f;
} // namespace

Image& PaperCard::AddSheet(const std::string& prefix, SheetFit fit) {
    background = &Add<Image>(prefix + ".background");
    background->Stretch();
    background->SetImage(CARD_PICTURE);
    if (fit == SheetFit::NineSliced) {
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
    tint->alpha = 0.0f;

    // A sibling of the tint rather than its child, so the tint's changing alpha does not fade the
    // stamp.
    swipeStamp = &AddStamp(*this, prefix, swipeStampText);
    return *tint;
}

void PaperCard::ShowSwipeStamp(bool accept, float strength) {
    // A card whose AddTint has not run has no stamp, and the call does nothing.
    if (swipeStamp == nullptr || swipeStampText == nullptr) return;
    PaintStamp(*swipeStamp, *swipeStampText, accept, strength, GetDecisionWords());
}

Image& PaperCard::AddStamp(Node& card, const std::string& prefix, Label*& text) {
    auto& stamp = card.Add<Image>(prefix + ".swipeStamp");
    stamp.Place({0.5f, 0.0f}, {0.0f, StampCentreY}, StampSize);
    stamp.SetFill(Style::ParchmentLight.WithAlpha(0.92f), Style::RadiusSmall);
    stamp.outlineWidth = 10.0f;
    text = &stamp.Add<Label>(prefix + ".swipeStampText", "");
    text->Stretch(Style::SpaceM, 0.0f, Style::SpaceM, 0.0f);
    text->face = FontFace::Display;
    text->fontSize = Style::FontTitle;
    text->minFontSize = Style::FontBody;
    text->bold = true;
    text->wrap = false;
    stamp.visible = false;
    return stamp;
}

void PaperCard::PaintStamp(Image& stamp, Label& text, bool accept, float strength, const DecisionWords& words) {
    stamp.visible = strength > 0.0f;
    // A hidden stamp keeps its last colour, word and alpha; the next positive strength sets them
    // all again.
    if (!stamp.visible) return;
    const Color ink = accept ? GameLook::GetPositiveColor() : GameLook::GetNegativeColor();
    stamp.alpha = strength;
    stamp.outlineColor = ink;
    // Leaning towards where the card goes.
    stamp.rotation = accept ? StampTurn : -StampTurn;
    text.color = ink;
    text.SetText(accept ? words.accept : words.reject);
}
