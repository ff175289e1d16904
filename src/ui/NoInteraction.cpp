/*
 * Blocks touches with an invisible layer over the whole window and turns a tap on it into closing
 * both kinds of toast.
 */
#include "ui/NoInteraction.h"

#include "ui/RequestReplyToast.h"
#include "ui/ToastMessage.h"

NoInteraction::NoInteraction() : root_("NoInteraction.layer"), layer(*root_) {
    layer.Stretch();
    layer.coversWindow = true;
    layer.blocksInput = true;
    layer.visible = false;
    layer.onClick = [this] { OnClickNoInteraction(); };
}

void NoInteraction::Build(Node& parent) { root_.AttachTo(parent); }

void NoInteraction::ToggleVisibility(bool shown) {
    // Without a layer the request is dropped silently, and IsShown then answers false.
    if (current != nullptr) current->layer.visible = shown;
}

bool NoInteraction::IsShown() { return current != nullptr && current->layer.visible; }

void NoInteraction::OnClickNoInteraction() {
    ToastMessage::CloseToast();
    RequestReplyToast::CloseToast();
}
