/*
 * Keeps a fixed set of paper pieces under a hidden overlay and animates them with a routine.
 * Showing them scatters the pieces afresh, makes the overlay visible, moves them once a frame
 * until the time is up and hides it again. Each piece has its motion at the same index in a second
 * list, so the two lists must stay the same length.
 */
#include "ui/Confetti.h"

#include <cmath>
#include <cstdint>

#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/Style.h"

namespace {

// The paper colours of the celebration: brass, wax red, guild green, parchment, sky.
constexpr Color PieceColours[] = {
    {230, 184, 70, 255}, {196, 58, 44, 255}, {46, 140, 70, 255}, {252, 240, 210, 255}, {70, 130, 200, 255},
};

// The confetti's own little sequence of numbers: the scatter is the same every time, and it
// leaves the game's random draws alone.
class Scatterer {
public:
    // One step of a 64-bit generator that relies on unsigned wraparound. The top 24 bits, as many
    // as a float holds exactly, are divided by 16777215, so the result runs from 0 to 1 with both
    // ends possible.
    float Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>((state_ >> 40) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint64_t state_ = 0x5EEDC0FFEEULL;
};

} // namespace

Confetti::Confetti() : root_("Confetti.overlay"), overlay(*root_), caption(overlay.Add<Label>("Confetti.caption")) {
    overlay.Stretch();
    overlay.coversWindow = true;
    overlay.visible = false;

    caption.Place({0.5f, 0.3f}, {0.0f, 0.0f}, {900.0f, 120.0f});
    caption.fontSize = Style::FontTitle;
    caption.face = FontFace::Display;
    caption.color = Style::TextOnWood;
    caption.shadowColor = Style::Shadow;

    pieces_.reserve(PIECE_COUNT);
    for (int i = 0; i < PIECE_COUNT; ++i) {
        auto& piece = overlay.Add<Image>("Confetti.piece" + std::to_string(i));
        piece.SetImage("ui/confetti.png");
        // The five colours repeat, so piece 5 is brass like piece 0.
        piece.color = PieceColours[i % std::size(PieceColours)];
        pieces_.push_back(&piece);
    }
    Scatter();
}

void Confetti::Build(Node& parent) { root_.AttachTo(parent); }

void Confetti::Scatter() {
    Scatterer scatter;
    motions_.clear();
    for (Image* piece : pieces_) {
        const float size = scatter.Between(26.0f, 44.0f);
        piece->Place({0.0f, 0.0f}, {scatter.Between(20.0f, Scene::ReferenceWidth - 20.0f), scatter.Between(-600.0f, 200.0f)},
                     {size, size * 0.62f});
        piece->rotation = scatter.Between(0.0f, 360.0f);
        motions_.push_back({scatter.Between(380.0f, 620.0f), scatter.Between(30.0f, 90.0f),
                            scatter.Between(0.0f, 6.28f), scatter.Between(-240.0f, 240.0f)});
    }
}

void Confetti::Drift(float dt) {
    const float now = static_cast<float>(Time::Now());
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Image& piece = *pieces_[i];
        const Motion& motion = motions_[i];
        // Speeds are per second: at 500, a frame of 0.02 seconds lowers the piece by 10 units.
        piece.position.y += motion.speed * dt;
        piece.position.x = std::sin(now * 2.2f + motion.phase) * motion.sway;
        piece.rotation += motion.spin * dt;
    }
}

void Confetti::HideConfetti() {
    if (current != nullptr) current->overlay.visible = false;
}

Routine Confetti::ShowConfetti(float duration, std::string caption) {
    (void)caption; // the celebrations show no caption
    if (current == nullptr) co_return;
    co_await current->Show(duration);
}

// The overlay is made visible once, before the loop, so HideConfetti keeps it hidden although the
// loop runs on. A duration of zero hides it again without waiting for a frame.
Routine Confetti::Show(float duration) {
    caption.SetText("");
    Scatter();
    overlay.visible = true;
    const double start = Time::Now();
    while (Time::Now() - start < duration) {
        co_await NextFrame();
        Drift(Time::Delta());
    }
    overlay.visible = false;
}
