#include "ui/QuitConfirmation.h"

#include "ui/ParchmentPanel.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {
constexpr Vec2 PanelSize{800.0f, 480.0f};
constexpr Vec2 AnswerSize{280.0f, 120.0f};

// A screen is open while any shown part of it takes touches (its dim, its buttons); an empty
// frame of a closed screen left shown does not count.
bool TakesTouches(const Node& node) {
    if (!node.visible || node.IsDestroyed()) return false;
    if (node.CatchesPointer()) return true;
    for (const auto& child : node.Children()) {
        if (TakesTouches(*child)) return true;
    }
    return false;
}
} // namespace

QuitConfirmation::QuitConfirmation()
    : root_("QuitConfirmation.screen"),
      screen(*root_),
      panel(AddFramedPopupPanel(screen, "QuitConfirmation", PanelSize)),
      titleText(AddPanelText(panel, "QuitConfirmation.titleText", "Quit the game?", 150.0f, 110.0f)),
      yesButton(AddStyledButton(panel, "QuitConfirmation.yesButton", "Yes", true)),
      noButton(AddStyledButton(panel, "QuitConfirmation.noButton", "No", false)) {
    screen.Stretch();
    screen.visible = false;
    titleText.face = FontFace::Display;
    titleText.fontSize = Style::FontHeading + 8.0f;
    titleText.bold = true;
    titleText.color = Style::Ink;
    titleText.wrap = false;
    noButton.Place({0.5f, 0.0f}, {-Style::SpaceM / 2.0f, 300.0f}, AnswerSize, {1.0f, 0.0f});
    yesButton.Place({0.5f, 0.0f}, {Style::SpaceM / 2.0f, 300.0f}, AnswerSize, {0.0f, 0.0f});
    yesButton.onClick = [this] { OnClickYes(); };
    noButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        Close();
    };
    screen.onBack = [this] { Close(); };
}

void QuitConfirmation::Build(Node& parent, Node& mainScreen, const Node& popups) {
    root_.AttachTo(parent);
    popups_ = &popups;
    mainScreen.onBack = [this] { OnBackOnMainScreen(); };
}

void QuitConfirmation::OnBackOnMainScreen() {
    if (!quitGame || IsOpen()) return;
    // Screens that read the back key themselves (the party screen, the quests coming home, the
    // tutorial) are open too: the key is theirs.
    if (popups_ != nullptr) {
        for (const auto& child : popups_->Children()) {
            if (child.get() != &screen && TakesTouches(*child)) return;
        }
    }
    Open();
}

void QuitConfirmation::Open() { screen.visible = true; }

void QuitConfirmation::Close() { screen.visible = false; }

void QuitConfirmation::OnClickYes() {
    SoundEffect::PlaySound("button");
    Close();
    if (quitGame) quitGame();
}
