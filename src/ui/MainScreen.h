#pragma once
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Scene.h"

// The guild hall's main screen: the wooden background, the header strip at the top, the deck
// of the day in the middle and the bar of buttons at the bottom, and the layers the popups and
// overlays hang in, so that every screen is drawn in the same order:
//
//   Backdrop:  MainScreen.background          the wood, stretched over the whole window
//              MainScreen.headerBand          the beam behind the header, window-wide
//              MainScreen.bottomBand          the beam behind the bottom bar, window-wide
//   Root:      MainScreen.screen              the main screen
//                MainScreen.headerArea        Header.Build goes here
//                PaperDecisionManager.deck    the cards of the day (empty until dealt)
//                PaperDecisionManager.remainingText   cards left today
//                MainScreen.bottomBar         MainScreen.rosterButton, MainScreen.questsButton,
//                                             MainScreen.settingsButton
//                                             (each button's caption: its name + "Text")
//              MainScreen.popups              SettingsPopup.Build and the other popups
//              MainScreen.overlays            NoInteraction, ToastMessage, Confetti, SaveFailureBanner
//                                             (in this order)
//              MainScreen.top                 FadeTransition.Build (above everything)
//
// The roster and quest buttons stay hidden until their screens exist; those screens show them
// and set their onClick.
class MainScreen : public Manager<MainScreen> {
public:
    MainScreen() = default;
    // Builds the screen into the scene. Only once.
    void Build(Scene& scene);

    Node& HeaderArea() const { return *headerArea; }
    Node& Popups() const { return *popups; }
    Node& Overlays() const { return *overlays; }
    Node& Top() const { return *top; }

    Image* background = nullptr;
    Node* screen = nullptr;
    Node* headerArea = nullptr;
    Node* deck = nullptr;
    Label* remainingText = nullptr;
    Node* bottomBar = nullptr;
    Button* rosterButton = nullptr;
    Button* questsButton = nullptr;
    Button* settingsButton = nullptr;
    Node* popups = nullptr;
    Node* overlays = nullptr;
    Node* top = nullptr;
};
