#pragma once
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Node.h"
#include "ui/ScreenPart.h"

// The "How to play" page the settings' Help button opens: a short guide to swiping, hiring,
// requests, quests, motivation and the guild fee. It closes with its button or the back key.
//
// Screen parts:
//   HelpPopup.screen        the whole page (hidden when closed)
//   HelpPopup.dim           darkening behind the page; swallows touches
//   HelpPopup.panel         the parchment page
//   HelpPopup.title         "How to play"
//   HelpPopup.<topic>Heading, HelpPopup.<topic>Text   one section per topic: swiping, hiring,
//                           requests, quests, motivation, fee
//   HelpPopup.closeButton   closes the page (caption HelpPopup.closeButtonText)
class HelpPopup : public Manager<HelpPopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    HelpPopup();
    // Hangs the page into the popup layer, above the settings.
    void Build(Node& parent);

    // Opens the page (class-level, on `current`; nothing without one).
    static void Open();
    void OpenPopup();
    void ClosePopup();
    bool IsOpen() const { return screen.visible; }

    Node& screen;
    Image& panel;
    Button& closeButton;
};
