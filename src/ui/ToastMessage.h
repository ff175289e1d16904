#pragma once
#include <string>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// The one-line message that fades in over the screen, stays briefly and fades out, coloured by
// its kind. A new toast replaces the one showing.
//
// Screen parts:
//   ToastMessage.toast       group holding the two parts below; hidden while no toast shows
//   ToastMessage.background  the dark rounded plate
//   ToastMessage.label       the message (rich text)
enum class ToastMessageType { Neutral = 0, Positive = 1, Negative = 2 };

class ToastMessage : public Manager<ToastMessage> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    ToastMessage();
    ~ToastMessage();
    // Hangs the toast into the scene (an overlay layer above the screens).
    void Build(Node& parent);

    static void ShowToast(const std::string& message, ToastMessageType type);
    static bool IsToastShowing();
    // Ends a showing toast at once; nothing happens when none shows.
    static void CloseToast();
    // Closes this toast and the adventurer's speech toast at once (the player touched the cards).
    static void CloseAllToasts();

    // The text the label gets for a message of a kind (the colour tags around it).
    static std::string FormatMessage(const std::string& message, ToastMessageType type);

    // Timing of one toast, seconds.
    float fadeInTime = 0.15f;
    float showTime = 0.85f;
    float fadeOutTime = 0.1f;

    Node& toast;
    Image& background;
    Label& label;
    bool isShowing = false;
    RoutineHandle toastSequence;

private:
    Routine ToastSequence(std::string text);
    void SetOpacity(float alpha);
    void Hide();

    Sprite darkPlate_; // read once: toasts come often
};
