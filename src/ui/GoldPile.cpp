/*
 * Lays out a gold pile with its amount on a rounded sign, and fades a node out over time. The two
 * functions are independent; FadeAway keeps a reference across frames, so its node must outlive
 * the routine.
 */
#include "ui/GoldPile.h"

#include "platform/Time.h"
#include "ui/GameLook.h"
#include "ui/Style.h"

namespace {
constexpr Vec2 PileSize{400.0f, 400.0f};
constexpr Vec2 FigureSize{560.0f, 130.0f};
} // namespace

void StyleGoldPile(Image& pile, Label& figure) {
    pile.Place({0.5f, 0.5f}, {0.0f, -70.0f}, PileSize);
    pile.SetImage(GameLook::GetGoldCurrencySprite());
    pile.preserveAspect = true;
    // The brass figure on a dark wooden sign: it reads the same over the chest's dim, a card
    // or the hall's wood.
    auto& plate = pile.Add<Image>(figure.Name() + "Plate");
    // Taking the figure's place among the pile's children puts the plate behind the number, which
    // needs the figure to be a child of the pile too.
    plate.SetSiblingIndex(figure.SiblingIndex());
    plate.Place({0.5f, 1.0f}, {0.0f, Style::SpaceM}, FigureSize, {0.5f, 0.0f});
    plate.SetFill(Style::WoodDark, FigureSize.y / 2.0f);
    plate.outlineWidth = 4.0f;
    plate.outlineColor = Style::BrassDark;
    figure.Place({0.5f, 1.0f}, {0.0f, Style::SpaceM}, FigureSize, {0.5f, 0.0f});
    figure.fontSize = Style::FontTitle;
    figure.minFontSize = Style::FontHeading;
    figure.face = FontFace::Display;
    figure.bold = true;
    figure.color = Style::Brass;
    figure.shadowColor = Style::Shadow;
    figure.wrap = false;
}

Routine FadeAway(Node& node, float seconds) {
    const float from = node.alpha;
    const double start = Time::Now();
    for (;;) {
        co_await NextFrame();
        // Progress follows the clock, not a frame count: from 0.8 over 2 seconds, t is 0.25 after
        // 0.5 s and the opacity 0.6. Zero or negative seconds skip the division and end the fade
        // after one frame.
        const float t = seconds > 0.0f ? static_cast<float>(Time::Now() - start) / seconds : 1.0f;
        if (t >= 1.0f) break;
        node.alpha = from * (1.0f - t);
    }
    node.alpha = 0.0f;
}
