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

    swipeStamp = &Add<Image>(prefix + ".swipeStamp");
    swipeStamp->Place({0.5f, 0.0f}, {0.0f, StampCentreY}, StampSize);
    swipeStamp->SetFill(Style::ParchmentLight.WithAlpha(0.92f), Style::RadiusSmall);
    swipeStamp->outlineWidth = 10.0f;
    swipeStampText = &swipeStamp->Add<Label>(prefix + ".swipeStampText", "");
    swipeStampText->Stretch(Style::SpaceM, 0.0f, Style::SpaceM, 0.0f);
    swipeStampText->face = FontFace::Display;
    swipeStampText->fontSize = Style::FontTitle;
    swipeStampText->minFontSize = Style::FontBody;
    swipeStampText->bold = true;
    swipeStampText->wrap = false;
    swipeStamp->visible = false;
    return *tint;
}

void PaperCard::ShowSwipeStamp(bool accept, float strength) {
    if (swipeStamp == nullptr) return;
    swipeStamp->visible = strength > 0.0f;
    if (!swipeStamp->visible) return;
    const DecisionWords words = GetDecisionWords();
    const Color ink = accept ? GameLook::GetPositiveColor() : GameLook::GetNegativeColor();
    swipeStamp->alpha = strength;
    swipeStamp->outlineColor = ink;
    // Leaning towards where the card goes.
    swipeStamp->rotation = accept ? StampTurn : -StampTurn;
    swipeStampText->color = ink;
    swipeStampText->SetText(accept ? words.accept : words.reject);
}
