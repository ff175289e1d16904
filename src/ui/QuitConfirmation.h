#pragma once
#include <functional>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "ui/ScreenPart.h"

// On a desktop the back key (Escape) with nothing open on the main screen asks whether to
// quit; Yes quits the way closing the window does (the game is saved on the way out), No or
// the back key again closes the question. Where the game cannot quit by itself (the browser
// page, the headless game) `quitGame` is not set and the back key on the bare main screen does
// nothing, as before.
//
// Screen parts:
//   QuitConfirmation.screen     the whole question (hidden when closed)
//   QuitConfirmation.dim        darkening behind the panel; swallows touches
//   QuitConfirmation.panel      the panel
//   QuitConfirmation.titleText  "Quit the game?"
//   QuitConfirmation.yesButton  quits (caption QuitConfirmation.yesButtonText "Yes")
//   QuitConfirmation.noButton   closes the question (caption QuitConfirmation.noButtonText "No")
class QuitConfirmation : public Manager<QuitConfirmation> {
    ScreenPart<Node> root_;

public:
    QuitConfirmation();
    // Hangs the question into the popup layer and gives the bare main screen (`mainScreen`,
    // below every popup) the back key; `popups` is the layer whose shown screens count as open.
    void Build(Node& parent, Node& mainScreen, const Node& popups);

    // Asks, when the game can quit and nothing else is open.
    void OnBackOnMainScreen();
    void Open();
    void Close();
    void OnClickYes();
    bool IsOpen() const { return screen.visible; }

    // Quits the game through its usual way out (set by the window; empty elsewhere).
    static inline std::function<void()> quitGame;

    Node& screen;
    Image& panel;
    Label& titleText;
    Button& yesButton;
    Button& noButton;

private:
    const Node* popups_ = nullptr;
};
