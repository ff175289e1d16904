// The simulated player's first two days: the tutorial, played through its practice pieces with
// the same touches a player uses.
#include <cstdio>
#include <functional>
#include <string>

#include "app/Autoplay.h"
#include "app/HeadlessDriver.h"
#include "core/LoadUtility.h"
#include "platform/Time.h"
#include "tutorial/Tutorial.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"

namespace {
// Far above the longest wait of the tutorial (the reply toast, the fades, the night).
constexpr double LONGEST_TUTORIAL_STEP = 60.0;
} // namespace

void Autoplay::TutorialShot(const std::string& step) {
    // Without a folder for the pictures nothing is taken and the number stays. Otherwise the names
    // count up with two digits, as in tutorial01-assistant.png, so they sort in the order of play.
    if (shots_.empty()) return;
    char number[8];
    std::snprintf(number, sizeof number, "%02d", ++tutorialShots_);
    driver_.Shot(shots_ / ("tutorial" + std::string(number) + "-" + step + ".png"));
}

// Taps through one stretch of dialogue and returns once it has been over for three checks in a
// row. A dialogue must come: if no continue button shows within LONGEST_TUTORIAL_STEP, this throws
// with `what` in the message.
void Autoplay::ReadDialogue(const std::string& what) {
    const auto waitFor = [this, &what](const std::function<bool()>& done) {
        const double end = Time::Now() + LONGEST_TUTORIAL_STEP;
        while (!done()) {
            if (Time::Now() > end) throw AutoplayFailure("the tutorial: still waiting for " + what);
            Frames(1);
        }
    };
    const auto continueShown = [] {
        return Cutscene::IsActive() && Cutscene::current->continueButton.IsVisibleInHierarchy();
    };
    waitFor(continueShown);
    // Scenes that follow one another at once are read as one.
    for (int quiet = 0; quiet < 3;) {
        // A scene that starts again after one or two quiet checks sets the count back to 0 and is
        // read in the same call; the third quiet check ends the reading.
        if (!Cutscene::IsActive()) {
            ++quiet;
            Frames(1);
            continue;
        }
        quiet = 0;
        // The scene may close by itself while its button is hidden, so either event ends this
        // wait. The button is then tested again, because only one of the two leaves something to
        // tap.
        waitFor([&] { return continueShown() || !Cutscene::IsActive(); });
        if (continueShown()) {
            driver_.Tap("Cutscene.continueButton");
            ThrowOnGameError();
        }
    }
}

void Autoplay::PlayTutorial() {
    const auto waitFor = [this](const std::function<bool()>& done, const std::string& what) {
        // Each wait has its own full limit, so a long tutorial does not use up the time of its
        // later steps.
        const double end = Time::Now() + LONGEST_TUTORIAL_STEP;
        while (!done()) {
            if (Time::Now() > end) throw AutoplayFailure("the tutorial: still waiting for " + what);
            Frames(1);
        }
    };
    const Tutorial& tutorial = *Tutorial::current;
    waitFor([] { return !FadeTransition::IsFadeInProgress(); }, "the first morning");

    TutorialShot("assistant");
    driver_.Swipe(1);
    ReadDialogue("the assistant's introduction");

    TutorialShot("first-applicant");
    driver_.Swipe(1);
    ReadDialogue("the first adventurer");
    // Each call needs a dialogue of its own. If two of these scenes followed one another without
    // the quiet gap, one call would read both and the next would time out.
    ReadDialogue("the quests");
    ReadDialogue("the quest card");

    TutorialShot("first-quest");
    driver_.Tap("QuestTut.slot1");
    ReadDialogue("the requirements");
    TutorialShot("party");
    driver_.Tap("QuestUnitListTut.row.TUTORIALUNIT");
    driver_.Tap("QuestUnitListTut.quickStartButton");
    ThrowOnGameError();
    // The practice quest is started by direct taps here, so it is added to the day's count by
    // hand, before the evening is played.
    ++questsStartedToday_;
    ReadDialogue("the requests");

    TutorialShot("first-request");
    driver_.Swipe(1);
    ReadDialogue("the motivation");
    // Being visible is not enough: the picture is photographed and tapped only once it is fully
    // opaque.
    waitFor([&] { return tutorial.motivationTut.visible && tutorial.motivationTut.alpha == 1.0f; },
            "the motivation picture");
    TutorialShot("motivation");
    driver_.Tap("MotivationTut.picture");
    ReadDialogue("the guild fee");
    CheckState("the tutorial's first day");

    // The first evening is paid as every other; the second morning begins with the boar hunt's
    // return and the objectives.
    Evening();
    // Either the returning party or a dialogue may come first. The return is watched only if it is
    // under way, and the dialogue is left to the next call.
    waitFor([] { return QuestsComingHome() || Cutscene::IsActive(); }, "the boar hunt to come home");
    if (QuestsComingHome()) WatchQuestsComeHome();
    ReadDialogue("the second morning");
    TutorialShot("objectives");
    ReadDialogue("the objectives");
    // The completion flag is read only after the tutorial has stopped running, so it is judged in
    // its final state.
    waitFor([] { return !Tutorial::IsRunning(); }, "the end of the tutorial");
    if (!LoadUtility::GetTutorialComplete()) throw AutoplayFailure("the tutorial ended without being marked complete");
    TutorialShot("handed-over");
    CheckState("the tutorial");
}
