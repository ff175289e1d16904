#pragma once
#include <functional>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// The day overlay: a full-screen curtain with "Day <n>" that opens the game and covers the
// change from one day to the next. One of the persistent singletons.
//
// States: idle -> fading in (curtain closing, the new day set up behind it) -> holding
// (0.75 s) -> fading out -> idle. The game starts in the holding state, fully covered.
// When the curtain has lifted, the daily bonus is paid if due.
//
// Screen parts:
//   FadeTransition.overlay     the curtain; its alpha is the fade (1 when made)
//   FadeTransition.text        "Day 5", centred
//   FadeTransition.ornament    a brass rule under it
//   FadeTransition.skipHint    a small "Tap to skip" line
//   FadeTransition.skipButton  the whole screen while the curtain's children show: a tap skips
// The overlay's children (text, ornament, hint, skip button) show during a transition only,
// so an idle curtain blocks nothing.
class FadeTransition : public PersistentManager<FadeTransition> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr float HOLD_DURATION = 0.75f;

    FadeTransition();
    ~FadeTransition();
    // Hangs the curtain into the scene; it must be the topmost part.
    void Build(Node& parent);

    // The start-up curtain (GameStartTransitionDay).
    static void InitialDay();
    // Starts the change to the next day (FadeIn).
    static void TransitionDay();
    // A transition is running; false when there is no overlay at all.
    static bool IsFadeInProgress();

    void OnClickSkip();
    // Ends the transition at once and pays the daily bonus if due.
    void SkipFade();
    void GameStartTransitionDay();
    Routine FadeIn();
    Routine FadeOut();

    // Steps of screens that join the day change: the day-end screen hides behind the closed
    // curtain, and the tutorial's second day begins when the curtain lifts on day 2.
    static inline std::function<void()> hideDayEndScreen;
    static inline std::function<void()> startTutorialDay2;
    // The day cycle's own steps, which lie above the screens: the new day set up behind the
    // closing curtain, and the daily bonus when it has lifted (wired at start-up).
    static inline std::function<void()> setupNewDay;
    static inline std::function<void()> awardDailyGold;

    bool isNextDaySetup = true;
    bool fadeInProgress = true;
    bool skipFade = false;
    bool initialTransitionPlayed = false;

    Image& overlay;
    Label& text;
    Label& skipHint;
    Button& skipButton;
    RoutineHandle fadeOutRoutine;
    RoutineHandle fadeInRoutine;

private:
    void ShowChildren(bool shown);
    void ShowStoredDay();
};
