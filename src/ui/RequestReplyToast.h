#pragma once
#include <optional>
#include <string>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "records/RequestData.h"
#include "records/UnitData.h"
#include "ui/ScreenPart.h"

// The speech toast: an adventurer (or the assistant) answers in a framed bubble with their
// portrait, their name and the line they say, and, when the answer changed something, the
// outcome's icon with an arrow up or down and a word for what changed. It fades in, shows
// for a moment while the outcome icon blinks, and fades out. A request's reply, a new
// adventurer's greeting and a party's send-off all speak through it.
//
// Screen parts (under the overlay layer; hidden while no speech toast shows):
//   RequestReplyToast.toast         the whole toast
//   RequestReplyToast.panel         the framed plaque
//   RequestReplyToast.portrait      the speaker's portrait medallion
//   RequestReplyToast.nameText      the speaker's name
//   RequestReplyToast.messageText   the line said
//   RequestReplyToast.reward        the outcome: RequestReplyToast.rewardIcon (gold, motivation
//                                   or element icon), RequestReplyToast.upArrow or
//                                   RequestReplyToast.downArrow over its corner, and
//                                   RequestReplyToast.rewardText ("Gold", "Motivation",
//                                   "Everyone", or the element) under it; hidden for no outcome
class RequestReplyToast : public Manager<RequestReplyToast> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    RequestReplyToast();
    ~RequestReplyToast();
    // Hangs the toast into the overlay layer. Without it the toast hangs itself into the
    // scene's overlays (or its root) the first time it shows.
    void Build(Node& parent);

    // Shows `message` said by `unit`, with the outcome of `requestRewardType` (`None`: no
    // icon, no arrow, no sound). For `StatUp` the icon is the element `affinityType`. A toast
    // already showing is replaced: its sequence starts again with the new line. A `change`
    // is written, signed, before the outcome's word ("+120 Gold", "-1 Motivation").
    static void ShowToast(const std::string& message, const UnitData& unit, RequestRewardType requestRewardType,
                          AffinityType affinityType, std::optional<int> change = std::nullopt);
    // The outcome's word with the change before it, signed: "+120 Gold"; the word alone
    // without a change.
    static std::string RewardCaption(const std::string& word, std::optional<int> change);
    // False when there is no speech toast at all.
    static bool IsToastShowing() { return current != nullptr && current->isShowing; }
    // Ends a showing speech toast at once; nothing happens when none shows.
    static void CloseToast();

    // How an outcome is shown: the icon's package path (empty: none), the arrow, the word
    // under the icon and the sound cue (empty: none).
    struct RewardLook {
        std::string icon;
        bool up = false;
        bool down = false;
        std::string caption;
        std::string sound;

        bool operator==(const RewardLook&) const = default;
    };
    // Raises "Request Reward Result Type " + the number + " not yet implemented?" for a type
    // outside the enumeration, and "Unknown Affinity Type: " + the number for a `StatUp` of an
    // unknown element.
    static RewardLook GetRewardLook(RequestRewardType requestRewardType, AffinityType affinityType);

    // Timing, seconds.
    float fadeInTime = 0.15f;
    float showTime = 1.5f;
    float fadeOutTime = 0.1f;
    // The outcome icon blinks while the toast is shown: this long hidden, then this long shown.
    float blinkTime = 0.25f;

    Node& toast;
    Image& panel;
    Image& portrait;
    Label& nameText;
    Label& messageText;
    Node& reward;
    Image& rewardIcon;
    Node& upArrow;
    Node& downArrow;
    Label& rewardText;

    bool isShowing = false;
    RoutineHandle toastSequence;

private:
    void EnsurePlaced();
    void ApplyLook(const RewardLook& look);
    void SetOpacity(float alpha);
    void Hide();
    Routine ToastSequence();
};
