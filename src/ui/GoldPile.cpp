#include "ui/GoldPile.h"

#include "platform/Time.h"
#include "ui/GameLook.h"
#include "ui/Style.h"

namespace {
constexpr Vec2 PileSize{400.0f, 400.0f};
} // namespace

void StyleGoldPile(Image& pile, Label& figure) {
    pile.Place({0.5f, 0.5f}, {0.0f, -70.0f}, PileSize);
    pile.SetImage(GameLook::GetGoldCurrencySprite());
    pile.preserveAspect = true;
    figure.Place({0.5f, 1.0f}, {0.0f, Style::SpaceM}, {800.0f, 120.0f}, {0.5f, 0.0f});
    figure.fontSize = Style::FontTitle;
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
        const float t = seconds > 0.0f ? static_cast<float>(Time::Now() - start) / seconds : 1.0f;
        if (t >= 1.0f) break;
        node.alpha = from * (1.0f - t);
    }
    node.alpha = 0.0f;
}
