/*
 * Drives the curtain through two chained routines: FadeIn sets up the new day and raises the
 * overlay's alpha to 1, then starts FadeOut, which holds, lowers it to 0 and finishes in SkipFade.
 * The game's start enters directly at FadeOut, since the overlay is made opaque. SkipFade is the
 * common ending for full and skipped transitions, so the gold and tutorial hooks run from there.
 * Taps and routines communicate through the flags isNextDaySetup, fadeInProgress and skipFade.
 */
#include "ui/FadeTransition.h"

#include "core/LoadUtility.h"
#include "platform/Time.h"
#include "ui/Pace.h"
#include "ui/Style.h"

FadeTransition::FadeTransition()
    : root_("FadeTransition.overlay"),
      overlay(*root_),
      text(overlay.Add<Label>("FadeTransition.text")),
      skipHint([this]() -> Label& {
          // A brass rule under the day's number.
          auto& ornament = overlay.Add<Image>("FadeTransition.ornament");
          // Added inside this initialiser so that the ornament becomes a child of the overlay
          // between the text and the hint.
          ornament.Place({0.5f, 0.5f}, {0.0f, 90.0f}, {360.0f, 6.0f});
          ornament.SetFill(Style::Brass, 3.0f);
          return overlay.Add<Label>("FadeTransition.skipHint", "Tap to skip");
      }()),
      skipButton(overlay.Add<Button>("FadeTransition.skipButton")) {
    overlay.Stretch();
    overlay.coversWindow = true;
    overlay.SetFill(Style::WoodDark);
    overlay.gradientBottom = Color{24, 15, 9, 255};
    // The screen stays covered while the game starts.
    overlay.alpha = 1.0f;

    text.Place({0.5f, 0.5f}, {0.0f, -40.0f}, {1000.0f, 200.0f});
    text.fontSize = Style::FontTitle + 36.0f;
    text.face = FontFace::Display;
    text.bold = true;
    text.color = Style::TextOnWood;
    text.shadowColor = Style::Shadow;
    text.wrap = false;

    skipHint.Place({0.5f, 1.0f}, {0.0f, -Style::SpaceXL * 2.0f}, {800.0f, 60.0f});
    skipHint.fontSize = Style::FontSmall;
    skipHint.color = Style::TextOnWoodSoft;

    // Invisible, over the whole screen: a tap anywhere skips, and nothing below is touched.
    skipButton.Stretch();
    skipButton.SetFill(Colors::Clear);
    skipButton.pressedScale = 1.0f;
    skipButton.onClick = [this] { OnClickSkip(); };
    // The curtain is a moment between days, not a screen to leave: the back key waits.
    skipButton.onBack = [] {};

    ShowChildren(false);
}

FadeTransition::~FadeTransition() {
    // Both routines work on this object's members, so neither may resume after it is gone.
    fadeInRoutine.Stop();
    fadeOutRoutine.Stop();
}

void FadeTransition::Build(Node& parent) { root_.AttachTo(parent); }

void FadeTransition::InitialDay() {
    if (current != nullptr) current->GameStartTransitionDay();
}

void FadeTransition::TransitionDay() {
    if (current == nullptr) return;
    current->fadeInRoutine = Routines::Start(current->FadeIn());
}

bool FadeTransition::IsFadeInProgress() { return current != nullptr && current->fadeInProgress; }

void FadeTransition::ShowChildren(bool shown) {
    // The full-screen skip button is one of these children, so hiding them also stops the curtain
    // from taking taps.
    for (const auto& child : overlay.Children()) child->visible = shown;
}

void FadeTransition::ShowStoredDay() { text.SetText("Day " + std::to_string(LoadUtility::GetDay())); }

void FadeTransition::OnClickSkip() {
    // While the new day is still being set up the transition ends at once; otherwise the tap is
    // only noted, and FadeOut acts on it when it starts, after the curtain has closed.
    if (!isNextDaySetup && fadeInProgress) {
        SkipFade();
    } else {
        skipFade = true;
    }
}

void FadeTransition::SkipFade() {
    fadeInProgress = false;
    skipFade = false;
    fadeOutRoutine.Stop();
    overlay.alpha = 0.0f;
    ShowChildren(false);

    if (awardDailyGold) awardDailyGold();

    // Runs after the gold hook, and only with the tutorial unfinished on stored day 2; on day 3
    // nothing starts.
    if (startTutorialDay2 && !LoadUtility::GetTutorialComplete() && LoadUtility::GetDay() == 2) startTutorialDay2();
}

void FadeTransition::GameStartTransitionDay() {
    if (initialTransitionPlayed) return;
    ShowStoredDay();
    ShowChildren(true);
    fadeOutRoutine = Routines::Start(FadeOut());
    initialTransitionPlayed = true;
}

Routine FadeTransition::FadeIn() {
    isNextDaySetup = false;
    fadeInProgress = true;
    ShowChildren(true);
    ShowStoredDay();

    if (setupNewDay) setupNewDay();

    isNextDaySetup = true;
    overlay.alpha = 0.0f;

    while (overlay.alpha < 1.0f) {
        // If Pace leaves the 0.5 s unchanged, a frame of 0.1 s adds 0.2, closing the curtain in
        // about five frames. The last step may overshoot, hence the exact 1 set after the loop.
        overlay.alpha += Time::Delta() / Pace::Seconds(FADE_DURATION);
        co_await NextFrame();
    }
    overlay.alpha = 1.0f;
    // Called only at full opacity, so the player does not see the screen vanish.
    if (hideDayEndScreen) hideDayEndScreen();
    fadeOutRoutine = Routines::Start(FadeOut());
}

Routine FadeTransition::FadeOut() {
    if (skipFade) {
        SkipFade();
        co_return;
    }
    co_await Seconds(Pace::Seconds(HOLD_DURATION));

    // Read again because setupNewDay ran after FadeIn wrote the label; a day changed there appears
    // from here on.
    ShowStoredDay();
    overlay.alpha = 1.0f;
    for (;;) {
        if (overlay.alpha > 0.0f) {
            overlay.alpha -= Time::Delta() / Pace::Seconds(FADE_DURATION);
            co_await NextFrame();
        } else {
            SkipFade();
            co_return;
        }
    }
}
