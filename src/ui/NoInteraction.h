#pragma once
#include "platform/Manager.h"
#include "platform/Node.h"
#include "ui/ScreenPart.h"

// A transparent full-screen layer that swallows every touch while an animation runs (the day
// end's count-down shows it); a tap on it closes any toast.
//
// Screen parts:
//   NoInteraction.layer   the blocking layer, hidden when idle
class NoInteraction : public Manager<NoInteraction> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    NoInteraction();
    void Build(Node& parent);

    static void ToggleVisibility(bool shown);
    static bool IsShown();
    void OnClickNoInteraction();

    Node& layer;
};
