#pragma once
#include <array>
#include <string>

#include "core/GuildFeeRules.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "records/DayEndData.h"
#include "ui/ScreenPart.h"

// The day-end screen: when the day's deck is used up the hall darkens, the guild's bill comes
// in with the fee, the amount owed counts down while the gold is taken, and the bill is either
// stamped as paid (the next day follows) or the guild is out of business (the game over).
// The fee rises every five days.
//
// The screen stays up, tinted and stamped, until the next day's curtain has covered it.
//
// From the moment the fee is taken until the bill is done (about 2.6 s when paid, 1.4 s when
// not), the changes wait in memory and reach the save file together at the end: the fee with
// the cleared day and the night, or the fee with the game over. A game killed meanwhile finds
// the evening as it was and charges the fee once. The quit save still writes at once.
//
// Screen parts:
//   DayEndPopup.screen      group over the whole screen holding the parts below
//   DayEndPopup.tint        full-screen dark tint that takes every touch; its alpha fades 0 -> 1
//   DayEndPopup.bill        the bill, a parchment sheet in the middle of the screen
//   DayEndPopup.titleText   the bill's heading, "Guild Fee"
//   DayEndPopup.dayText     "Day 4" under the heading
//   DayEndPopup.breakdown   the day's gold, one row per source, above the fee: each row a
//                           caption (DayEndPopup.hiringCaption, ...) and a signed amount
//                           (DayEndPopup.hiringGold, investigateGold, requestGold,
//                           questRewardGold, treasureChestGold, guildLevelGold)
//   DayEndPopup.dueText     "Amount due"
//   DayEndPopup.goldIcon    the coin beside the amount
//   DayEndPopup.amountText  the amount owed, counted down while the gold is taken
//   DayEndPopup.stamp       the "Paid" stamp on the bill
//   DayEndPopup.stampText   under the stamp: what was paid ("50 gold")
//   DayEndPopup.footerText  the treasury's line at the foot of the bill
class DayEndPopup : public Manager<DayEndPopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    // Timing, seconds of game time.
    static constexpr float TINT_FADE_DURATION = 0.5f;
    static constexpr float AFTER_TINT_WAIT = 0.1f;
    static constexpr float AFTER_PAGE_TURN_WAIT = 0.15f;
    static constexpr float BEFORE_DEDUCT_WAIT = 0.5f;
    static constexpr float BEFORE_STAMP_WAIT = 0.2f;
    static constexpr float AFTER_STAMP_WAIT = 1.0f;

    DayEndPopup();
    ~DayEndPopup();
    // Hangs the screen into the scene, above the main screen and below the toasts and the
    // day curtain.
    void Build(Node& parent);

    // The fee of a day, and the fee for the stored day (core/GuildFeeRules.h).
    static int GuildFeeForDay(int day) { return GuildFeeRules::ForDay(day); }
    static int GetGuildFee() { return GuildFeeRules::Tonight(); }

    // Hides every part, then starts the day-end sequence. Called when the deck is used up
    // (also when a restarted game finds it used up) and by the tutorial's day end.
    static void InitDayEnd();
    // Hides every part (the next day's curtain has covered the screen, or the game over starts).
    static void HideAll();

    // The two ends of the gold deduction on their own, for the screens: the paid end (the
    // daily-bonus flag cleared, then the next day) and the unpaid end (the game over).
    void NextDaySequence();
    void GameOverSequence();
    // Shows or hides every part.
    void ToggleVisibility(bool shown);

    // The whole day-end sequence, and its second half that takes the gold.
    Routine StartAnimation();
    Routine AnimateGoldDeduct();

    // The running day-end sequence, if any.
    bool IsRunning() const { return sequence_.IsRunning(); }

    Image& tint;
    Image& bill;
    Label& titleText;
    Label& dayText;
    Label& dueText;
    Image& goldIcon;
    Label& amountText;
    Image& stamp;
    Label& stampText;
    Label& footerText;
    Node& breakdown;

    // A signed amount as the bill shows it: "+120", "-205", "0".
    static std::string SignedGold(int amount);
    // Fills the breakdown from the day's record (all zero without one).
    void ShowBreakdown(const DayEndData& data);

private:
    // A wait of the bill; at the fast pace half as long, and over at once after a tap.
    Routine Pause(float seconds);

    RoutineHandle sequence_;
    // A tap asked the evening to finish at once (fast pace only).
    bool hurry_ = false;
    // The amounts of the breakdown's rows, in the order they are shown.
    std::array<Label*, 6> breakdownGold_{};
};
