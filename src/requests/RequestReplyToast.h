#pragma once
#include "platform/Manager.h"

// The adventurer's speech toast (a reply with a portrait and an outcome icon). For now only
// the part the other toasts rely on is here: whether one shows, and closing it at once when
// the player touches the cards. Showing a reply joins this class with the request card.
class RequestReplyToast : public Manager<RequestReplyToast> {
public:
    RequestReplyToast() = default;

    // False when there is no speech toast at all.
    static bool IsToastShowing() { return current != nullptr && current->isShowing; }
    // Ends a showing speech toast at once; nothing happens when none shows.
    static void CloseToast();

    bool isShowing = false;
};
