#pragma once
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// Now and then, after a swipe, the assistant finds a treasure chest: it covers the screen, she
// says so, and a tap on it pays its gold. A regular chest (100 to 149 gold) comes at most once
// a day and only to a guild with at least twice the day's fee; any other is golden (twice a
// fresh 100 to 149). After a chest the next three rolls are skipped; the counters are saved, so
// they carry over days and restarts. A found chest is saved as found until its tap pays it, in
// the same frame as the gold, so a game closed in between shows it again and pays it once.
//
// Screen parts:
//   TreasureChest.panel          full-screen layer that takes every touch; hidden when idle
//   TreasureChest.background     the dark tint over the game
//   TreasureChest.glow           the light behind the chest
//   TreasureChest.regularChest   the wooden chest (a button)
//   TreasureChest.goldenChest    the golden chest (a button)
//   TreasureChest.clickHint      the tapping hand: TreasureChest.handRest, TreasureChest.handPress
//   TreasureChest.goldPile       the coins paid, with TreasureChest.goldText ("+120 Gold!") on
//                                its sign, TreasureChest.goldTextPlate
class TreasureChest : public Manager<TreasureChest> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    static constexpr float FOUND_WAIT = 1.0f;
    static constexpr float HAND_STEP = 1.0f;
    static constexpr float AWARD_HOLD = 1.15f;
    static constexpr float AWARD_FADE = 0.75f;
    static constexpr float CONFETTI_TIME = 1.5f;

    TreasureChest();
    ~TreasureChest();
    void Build(Node& parent);

    // After a swipe that leaves another card: skips a roll while the cooldown lasts, otherwise
    // may find a chest.
    static void RollForTreasureChest();
    // A chest found in a game that was closed before its tap: it shows again once the opening
    // curtain has lifted.
    static void ResumeFoundChest();
    // Whether a roll finds a chest, for a uniform draw in [0, 1]: above 0.95 for a guild with
    // more than twice the fee, above 0.75 otherwise.
    static bool FindsChest(int gold, int fee, float draw);
    // Whether a found chest is golden: always below twice the fee, else when the draw is at most
    // 0.5 or a regular chest was given today.
    static bool IsGoldenChest(int gold, int fee, int regularChestsToday, float draw);
    // While the chest panel is shown.
    static bool IsActive() { return current != nullptr && current->panel.visible; }

    void OnClickRegular();
    void OnClickGolden();
    void ToggleVisibility(bool shown);

    // The chest sequence: found, the assistant's line, the chest to tap.
    Routine ChestSequence();
    Routine HandHint();
    Routine Award(int gold);

    Node& panel;
    Image& background;
    Image& glow;
    Button& regularChest;
    Button& goldenChest;
    Node& clickHint;
    Image& handRest;
    Image& handPress;
    Image& goldPile;
    Label& goldText;

private:
    // Whether the chest is golden; a regular one is counted for the day.
    static bool DecideGolden();
    void StartAward(int gold);
    Routine ResumeWhenClear();
    // The back key opens the chest on show, as its tap would.
    Routine WatchBackKey();
    void StopConfetti();

    RoutineHandle sequence_;
    RoutineHandle hand_;
    RoutineHandle backKey_;
    RoutineHandle confetti_;
};
