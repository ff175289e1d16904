/*
 * Shows one short message at a time over the screen. ShowToast stops the toast that is running,
 * picks the plate for the kind and starts ToastSequence, a routine that fades in, waits, fades out
 * and hides. CloseToast cuts that routine short. ShowToast, IsToastShowing and CloseToast work on
 * the current instance and do nothing, or answer false, while there is none. Both endings hide the
 * toast and clear isShowing, which must not stay set once the toast is gone.
 */
#include "ui/ToastMessage.h"

#include <algorithm>

#include "platform/Time.h"
#include "ui/GameLook.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

namespace {
constexpr Vec2 ToastSize{920.0f, 150.0f};
// Just below the header, where the eye already is.
constexpr float ToastTop = Style::HeaderHeight + Style::SpaceL;
} // namespace

ToastMessage::ToastMessage()
    : root_("ToastMessage.toast"),
      toast(*root_),
      background(toast.Add<Image>("ToastMessage.background")),
      label(toast.Add<Label>("ToastMessage.label")) {
    toast.Place({0.5f, 0.0f}, {0.0f, ToastTop}, ToastSize, {0.5f, 0.0f});
    toast.visible = false;

    background.Stretch();
    background.SetImage("ui/toast.png");
    // Read after SetImage: ShowToast may replace this picture with a plain fill and needs the
    // sprite to put the dark plate back.
    darkPlate_ = background.GetSprite();

    label.Stretch(Style::SpaceXL, Style::SpaceS, Style::SpaceXL, Style::SpaceS + 6.0f);
    label.fontSize = Style::FontBody;
    label.minFontSize = Style::FontCaption;
    label.bold = true;
    label.color = Colors::White;
}

// The routine uses this object's parts across its waits, so it must not outlive the object.
ToastMessage::~ToastMessage() { toastSequence.Stop(); }

void ToastMessage::Build(Node& parent) { root_.AttachTo(parent); }

std::string ToastMessage::FormatMessage(const std::string& message, ToastMessageType type) {
    switch (type) {
        case ToastMessageType::Negative: return "<color=" + GameLook::GetNegativeColorHex() + ">" + message + "</color>";
        case ToastMessageType::Positive: return "<color=" + GameLook::GetPositiveColorHex() + ">" + message + "</color>";
        case ToastMessageType::Neutral: return "<color=white>" + message + "</color>";
    }
    return message + "</color>";
}

void ToastMessage::ShowToast(const std::string& message, ToastMessageType type) {
    if (current == nullptr) return;
    ToastMessage& self = *current;
    // The old routine has to end first: left running, it would go on writing the opacity and later
    // hide the new message.
    self.toastSequence.Stop();

    const std::string text = FormatMessage(message, type);
    if (type == ToastMessageType::Negative) SoundEffect::PlaySound("error");

    // The game's own dark red and green need a light plate to be read; the neutral white
    // message sits on the dark one.
    const bool lightPlate = type == ToastMessageType::Negative || type == ToastMessageType::Positive;
    if (lightPlate) {
        self.background.SetFill(Style::ParchmentLight, ToastSize.y / 2.0f);
        self.background.outlineWidth = Style::OutlineCard;
        self.background.outlineColor = Style::Brass;
        self.background.shadowColor = Style::Shadow;
        self.background.shadowOffset = {0.0f, 6.0f};
        self.background.shadowBlur = 18.0f;
    } else {
        // Takes back the light plate's fill, outline and shadow, because one background serves all
        // toasts and would otherwise keep the look of an earlier one.
        self.background.SetSprite(self.darkPlate_);
        self.background.color = Colors::White;
        self.background.outlineWidth = 0.0f;
        self.background.shadowColor.reset();
    }

    self.isShowing = true;
    self.toast.visible = true;
    self.SetOpacity(0.0f);
    self.toastSequence = Routines::Start(self.ToastSequence(text));
}

bool ToastMessage::IsToastShowing() { return current != nullptr && current->isShowing; }

void ToastMessage::CloseToast() {
    if (current == nullptr) return;
    ToastMessage& self = *current;
    if (!self.isShowing || !self.toastSequence.IsRunning()) return;
    self.isShowing = false;
    self.toastSequence.Stop();
    self.Hide();
}

void ToastMessage::SetOpacity(float alpha) {
    background.alpha = alpha;
    label.alpha = alpha;
}

void ToastMessage::Hide() {
    toast.visible = false;
    SetOpacity(0.0f);
}

// Takes the text by value: the routine outlives the call in ShowToast, whose local string is gone
// by the time it resumes.
Routine ToastMessage::ToastSequence(std::string text) {
    label.SetText(std::move(text));

    double start = Time::Now();
    // Elapsed time drives the opacity, not a count of frames: 0.06 s into a 0.15 s fade gives 0.4.
    // With a fade time of zero the loop is skipped, so nothing is divided by zero.
    while (Time::Now() - start < fadeInTime) {
        SetOpacity(std::clamp(static_cast<float>((Time::Now() - start) / fadeInTime), 0.0f, 1.0f));
        co_await NextFrame();
    }
    SetOpacity(1.0f);

    co_await Seconds(showTime);

    start = Time::Now();
    while (Time::Now() - start < fadeOutTime) {
        SetOpacity(1.0f - std::clamp(static_cast<float>((Time::Now() - start) / fadeOutTime), 0.0f, 1.0f));
        co_await NextFrame();
    }
    // Until here isShowing has stayed true, so a toast that is fading out still counts as showing
    // and can still be closed.
    Hide();
    isShowing = false;
}

void ToastMessage::CloseAllToasts() {
    CloseToast();
    RequestReplyToast::CloseToast();
}
