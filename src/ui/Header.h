#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// The strip at the top of the main screen with the day and the gold, and the one entry for
// every change of gold the player sees: AddToGold decides whether a payment can be made,
// tells whoever listens of the gold spent or earned (the gold objectives, wired at start-up),
// counts the gold achievement, stores the new amount and counts the shown gold to it.
//
// Screen parts:
//   Header.panel           the strip (clear: the main screen draws the beam behind it)
//   Header.dayText         "Day\n12" on the left
//   Header.goldIcon        the coin beside the gold
//   Header.goldText        the gold (during a change: "150  <color=#FF0000>-200</color>")
//   Header.goldSourceText  small label under the gold naming the source; hidden when idle
class Header : public Manager<Header> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    // Seconds the gold takes to count to its new value.
    static constexpr float COUNT_DURATION = 1.25f;
    // Seconds before the count (and the source label's fade) begins.
    static constexpr float COUNT_DELAY = 0.2f;

    Header();
    ~Header();
    // Hangs the strip into the top of the main screen.
    void Build(Node& parent);

    // Shows the stored day and gold (start-up and every new day).
    static void SetupHeader();
    void LoadText();

    // Changes the gold by `amount`. A payment the gold cannot cover is refused with the
    // "Not enough gold" toast (result false) unless allowNegative, which clamps the gold at 0.
    static bool AddToGold(int amount, bool allowNegative, const std::string& goldSource = "");
    // Raised by AddToGold for every change it makes, before the new amount is stored: the gold
    // spent (0 or more; a charge clamped at 0 spends nothing and raises neither) or earned
    // (more than 0). The header lies beneath the rules that count gold, so they listen here.
    static inline std::function<void(int spent)> onGoldSpent;
    static inline std::function<void(int earned)> onGoldEarned;

    // Stops the running count and counts from the shown number to the stored gold.
    static void StartGoldChangeAnimation(int amount);

    Routine GoldChangeAnimation(int amount);
    Routine GoldSourceFade(int amount);

    Image& panel;
    Label& dayText;
    Image& goldIcon;
    Label& goldText;
    Label& goldSourceText;
    RoutineHandle goldChangeAnimation;

private:
    static Header& Current();
    // The newest source-label fade; older ones still run but leave the label alone.
    unsigned sourceFadeSerial_ = 0;
    std::vector<RoutineHandle> sourceFades_;
};
