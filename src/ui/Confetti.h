#pragma once
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// The celebration overlay: paper confetti drifting down over the screen for a while.
//
// Screen parts:
//   Confetti.overlay   full-screen group, hidden when idle; lets touches through
//   Confetti.caption   caption label (emptied when shown; the celebrations show none)
//   Confetti.piece0 ... Confetti.piece<N-1>   the confetti pieces
class Confetti : public Manager<Confetti> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    static constexpr int PIECE_COUNT = 36;

    Confetti();
    void Build(Node& parent);

    // Shows the overlay for `duration` seconds, then hides it. The caller runs (or awaits) the
    // routine: `co_await Confetti::ShowConfetti(1.5f, "")`. The caption is not displayed.
    static Routine ShowConfetti(float duration, std::string caption);
    bool IsShowing() const { return overlay.visible; }
    // Hides the overlay at once: for a celebration whose routine was stopped before its end.
    static void HideConfetti();

    Node& overlay;
    Label& caption;

private:
    Routine Show(float duration);
    void Scatter();
    void Drift(float dt);

    std::vector<Image*> pieces_;
    struct Motion { float speed; float sway; float phase; float spin; };
    std::vector<Motion> motions_;
};
