/*
 * Shows one speech toast at a time and runs its fades and blinking as a routine. ShowToast works
 * out the outcome's look, stops the previous sequence, fills the parts and starts ToastSequence,
 * which hides the toast when it finishes. CloseToast cuts that short. The whole toast fades
 * through one alpha while the reward has its own, so the icon can blink without the text.
 * isShowing is true from ShowToast until either ending and must be cleared by both.
 */
#include "ui/RequestReplyToast.h"

#include <algorithm>

#include "platform/GameError.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/ArrowBadge.h"
#include "ui/GameLook.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

namespace {

// The plaque hangs just under the header, over the band and the head of the next card: clear
// of the card's buttons (investigate, the traits, the party), which sit lower on the sheet.
constexpr Vec2 ToastSize{1040.0f, 270.0f};
constexpr float ToastTop = Style::HeaderHeight + 4.0f;
constexpr float PortraitSize = 210.0f;
constexpr float TextLeft = 300.0f;
constexpr float RewardWidth = 150.0f;
// 1040 - 300 - 150 - 60 leaves 530 for the name and the message.
constexpr float TextWidth = ToastSize.x - TextLeft - RewardWidth - 60.0f;
constexpr float IconSize = 112.0f;
constexpr float BadgeSize = 62.0f;

// The outcome's arrow lies over the icon's lower corner.
Node& AddArrow(Node& parent, const std::string& name, Color colour, bool pointsDown) {
    auto& badge = AddArrowBadge(parent, name, colour, pointsDown, BadgeSize);
    // The icon is centred in the reward column, so its right edge is at (150 + 112) / 2 = 131. The
    // badge starts 34 left of that edge and 40 above the icon's bottom, at (97, 72), and sticks
    // out past the corner.
    badge.Place({0.0f, 0.0f}, {(RewardWidth + IconSize) / 2.0f - 34.0f, IconSize - 40.0f}, {BadgeSize, BadgeSize},
                {0.0f, 0.0f});
    return badge;
}

Label& AddText(Node& parent, const std::string& name, float size, Color colour) {
    auto& label = parent.Add<Label>(name);
    label.fontSize = size;
    label.color = colour;
    label.hAlign = HAlign::Left;
    return label;
}

} // namespace

// The references bind in the order the header declares them, so toast and reward must be declared
// before the parts added under them.
RequestReplyToast::RequestReplyToast()
    : root_("RequestReplyToast.toast"),
      toast(*root_),
      panel(toast.Add<Image>("RequestReplyToast.panel")),
      portrait(toast.Add<Image>("RequestReplyToast.portrait")),
      nameText(AddText(toast, "RequestReplyToast.nameText", Style::FontHeading - 6.0f, Style::WaxRedDark)),
      messageText(AddText(toast, "RequestReplyToast.messageText", Style::FontBody, Style::Ink)),
      reward(toast.Add<Node>("RequestReplyToast.reward")),
      rewardIcon(reward.Add<Image>("RequestReplyToast.rewardIcon")),
      upArrow(AddArrow(reward, "RequestReplyToast.upArrow", GameLook::GetPositiveColor(), false)),
      downArrow(AddArrow(reward, "RequestReplyToast.downArrow", GameLook::GetNegativeColor(), true)),
      rewardText(reward.Add<Label>("RequestReplyToast.rewardText")) {
    toast.Place({0.5f, 0.0f}, {0.0f, ToastTop}, ToastSize, {0.5f, 0.0f});
    toast.visible = false;

    // The wooden frame of the guild's notice boards around a parchment face.
    panel.Stretch();
    panel.SetImage("ui/panel.png");
    panel.sliceLeft = panel.sliceTop = panel.sliceRight = panel.sliceBottom = 64.0f;
    panel.sliceScale = 0.62f;
    panel.shadowColor = Style::Shadow;
    panel.shadowOffset = Style::ShadowOffset;
    panel.shadowBlur = Style::ShadowBlur;

    portrait.Place({0.0f, 0.5f}, {40.0f, 0.0f}, {PortraitSize, PortraitSize}, {0.0f, 0.5f});
    portrait.preserveAspect = true;

    // The name takes the rows from 30 to 92 and the message those from 96 to 240, inside the
    // plaque's height of 270.
    nameText.Place({0.0f, 0.0f}, {TextLeft, 30.0f}, {TextWidth, 62.0f}, {0.0f, 0.0f});
    nameText.face = FontFace::Display;
    nameText.bold = true;
    // A long name stays on one line and shrinks, down to the body size, so it cannot run into the
    // message below.
    nameText.wrap = false;
    nameText.minFontSize = Style::FontBody;

    messageText.Place({0.0f, 0.0f}, {TextLeft, 96.0f}, {TextWidth, 144.0f}, {0.0f, 0.0f});
    messageText.vAlign = VAlign::Top;
    messageText.minFontSize = Style::FontCaption;
    messageText.lineSpacing = 0.95f;

    // The height of 176 holds the 112 icon at the top and the 52 caption at the bottom, with 12
    // between them.
    reward.Place({1.0f, 0.5f}, {-62.0f, 0.0f}, {RewardWidth, IconSize + 64.0f}, {1.0f, 0.5f});
    rewardIcon.Place({0.5f, 0.0f}, {0.0f, 0.0f}, {IconSize, IconSize}, {0.5f, 0.0f});
    rewardIcon.preserveAspect = true;
    // The arrow badge lies over the icon's lower corner: it is drawn after it.
    upArrow.BringToFront();
    downArrow.BringToFront();
    rewardText.Place({0.5f, 1.0f}, {0.0f, 0.0f}, {RewardWidth + 20.0f, 52.0f}, {0.5f, 1.0f});
    rewardText.fontSize = Style::FontCaption;
    rewardText.bold = true;
    rewardText.wrap = false;
    rewardText.minFontSize = 22.0f;
    reward.visible = false;
}

// The sequence touches this object's nodes after each wait, so it must not outlive them.
RequestReplyToast::~RequestReplyToast() { toastSequence.Stop(); }

void RequestReplyToast::Build(Node& parent) { root_.AttachTo(parent); }

// Does nothing when the toast already hangs somewhere, so a parent given through Build wins.
// Without a scene it stays unattached and the next ShowToast tries again.
void RequestReplyToast::EnsurePlaced() {
    if (root_.IsAttached() || Scene::current == nullptr) return;
    if (Node* overlays = Scene::Find("MainScreen.overlays")) {
        root_.AttachTo(*overlays);
    } else {
        root_.AttachTo(Scene::current->Root());
    }
}

RequestReplyToast::RewardLook RequestReplyToast::GetRewardLook(RequestRewardType requestRewardType,
                                                               AffinityType affinityType) {
    const std::string gold = GameLook::GetGoldCurrencySprite();
    const std::string motivationUp = GameLook::GetMotivationPositiveSprite();
    const std::string motivationDown = GameLook::GetMotivationNegativeSprite();
    // There is no default case: a value outside the listed ones falls through to the throw below.
    // An empty look, as for None, has no icon, and callers take that as no outcome.
    switch (requestRewardType) {
        case RequestRewardType::None: return {};
        case RequestRewardType::GoldUp: return {gold, true, false, "Gold", "positive"};
        case RequestRewardType::GoldDown: return {gold, false, true, "Gold", "negative"};
        case RequestRewardType::MotivationUp: return {motivationUp, true, false, "Motivation", "positive"};
        case RequestRewardType::MotivationDown: return {motivationDown, false, true, "Motivation", "negative"};
        case RequestRewardType::MotivationUpAll: return {motivationUp, true, false, "Everyone", "positive"};
        case RequestRewardType::MotivationDownAll: return {motivationDown, false, true, "Everyone", "negative"};
        // The one outcome that uses affinityType, for both its icon and its caption.
        case RequestRewardType::StatUp:
            return {GameLook::GetAffinitySprite(affinityType), true, false, GetAffinityTypeName(affinityType),
                    "positive"};
    }
    throw GameError("Request Reward Result Type " + std::to_string(static_cast<int>(requestRewardType)) +
                    " not yet implemented?");
}

std::string RequestReplyToast::RewardCaption(const std::string& word, std::optional<int> change) {
    if (!change) return word;
    // std::to_string writes the minus itself, so just the plus is added. A change of 0 still
    // counts as given and reads "0 Gold"; an absent one leaves the bare word.
    return (*change > 0 ? "+" : "") + std::to_string(*change) + " " + word;
}

void RequestReplyToast::ShowToast(const std::string& message, const UnitData& unit,
                                  RequestRewardType requestRewardType, AffinityType affinityType,
                                  std::optional<int> change) {
    // Without a toast object the call is silently dropped, so callers need not check first.
    if (current == nullptr) return;
    RequestReplyToast& self = *current;
    // Everything that can fail is worked out before the toast changes.
    RewardLook look = GetRewardLook(requestRewardType, affinityType);
    // No outcome means no caption either, even when a change was passed.
    if (!look.icon.empty()) look.caption = RewardCaption(look.caption, change);
    const std::string portraitPath = GameLook::GetUnitImageAsSprite(unit);

    // The old sequence has to end first, or it would go on changing the alphas and hide the new
    // line when its own time ran out.
    self.toastSequence.Stop();
    self.EnsurePlaced();
    self.messageText.SetText(message);
    self.nameText.SetText(unit.Name);
    self.portrait.SetImage(portraitPath);
    self.isShowing = true;
    self.ApplyLook(look);

    if (!look.sound.empty()) SoundEffect::PlaySound(look.sound);
    self.toastSequence = Routines::Start(self.ToastSequence());
}

// Ends without a fade. The sequence is stopped before hiding so that it cannot make the toast
// visible again.
void RequestReplyToast::CloseToast() {
    if (current == nullptr || !current->isShowing) return;
    RequestReplyToast& self = *current;
    self.isShowing = false;
    self.toastSequence.Stop();
    self.Hide();
}

void RequestReplyToast::ApplyLook(const RewardLook& look) {
    const bool shown = !look.icon.empty();
    reward.visible = shown;
    upArrow.visible = shown && look.up;
    downArrow.visible = shown && look.down;
    // Clears what the previous toast left, since the same parts are used again for each line.
    if (!shown) {
        rewardIcon.SetImage("");
        rewardText.SetText("");
        return;
    }
    rewardIcon.SetImage(look.icon);
    rewardText.SetText(look.caption);
    rewardText.color = look.down ? GameLook::GetNegativeColor() : GameLook::GetPositiveColor();
}

void RequestReplyToast::SetOpacity(float alpha) { toast.alpha = alpha; }

// Resets both alphas along with the visibility, so that the next toast starts from nothing.
void RequestReplyToast::Hide() {
    toast.visible = false;
    SetOpacity(0.0f);
    reward.alpha = 0.0f;
}

Routine RequestReplyToast::ToastSequence() {
    reward.alpha = 0.0f;
    toast.visible = true;
    SetOpacity(0.0f);

    // Fade in, a step of the frame time each frame.
    float opacity = 0.0f;
    // Steps by elapsed time, so the fade lasts equally long at any frame rate. With a fade of 0.15
    // s and frames of 0.06 s the opacity goes 0.4, 0.8, then is capped at 1.
    while (opacity < 1.0f) {
        co_await NextFrame();
        opacity = std::min(1.0f, opacity + Time::Delta() / fadeInTime);
        SetOpacity(opacity);
    }

    // Shown, with the outcome icon blinking.
    const double shownUntil = Time::Now() + showTime;
    // Each round is a hidden half and a shown half. With 1.5 s and 0.25 s halves that makes about
    // three blinks.
    while (Time::Now() < shownUntil) {
        reward.alpha = 0.0f;
        co_await Seconds(blinkTime);
        // When the time runs out during the hidden half, the second wait is skipped and the
        // fade-out begins at once.
        if (Time::Now() >= shownUntil) break;
        reward.alpha = 1.0f;
        co_await Seconds(blinkTime);
    }
    // The loop can end on a hidden half; the icon is put back so that it fades out together with
    // the rest.
    reward.alpha = 1.0f;

    while (opacity > 0.0f) {
        co_await NextFrame();
        opacity = std::max(0.0f, opacity - Time::Delta() / fadeOutTime);
        SetOpacity(opacity);
    }
    Hide();
    // Cleared last, so the toast counts as showing through its fade-out.
    isShowing = false;
}
