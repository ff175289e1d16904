#pragma once
#include <string_view>

#include "../app/TestGame.h"
#include "quests/QuestCompleteChecker.h"
#include "ui/Cutscene.h"

// A brand-new guild in the tutorial, played as a player plays it: swipes on the practice cards,
// taps on the named parts, and the assistant's lines read to their end with the continue button.
class TutorialGame : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        playsTutorial = true;
    }

public:
    // Launches on the (empty) folder and waits for the opening curtain to lift.
    void Launch() {
        Start();
        Run(2.0);
    }

    // Waits for the assistant to speak, then reads every line she says, a tap a line, until
    // she falls silent (scenes that follow one another at once count as one).
    void ReadDialogue() {
        driver->Until("Cutscene.continueButton", 10.0);
        for (int steps = 0, quiet = 0; quiet < 3 && steps < 300; ++steps) {
            if (!Cutscene::IsActive()) {
                ++quiet;
                Frames(1);
                continue;
            }
            quiet = 0;
            if (Widget("Cutscene.continueButton").is_null()) {
                Frames(1);
            } else {
                Tap("Cutscene.continueButton");
            }
        }
        ASSERT_FALSE(Cutscene::IsActive()) << "The assistant goes on talking";
    }
    bool Shown(std::string_view name) const { return !Widget(name).is_null(); }
    // The saved state less the guild's level and objectives, which start-up sets up on any
    // guild, for comparing with a brand-new game.
    GameData SavedWithoutGuild() const {
        GameData saved = SavedState();
        saved.guildData.reset();
        return saved;
    }

    // The first day's steps, each up to the point where the next one can begin.
    void HireTheAssistant() {
        Swipe(true);
        ReadDialogue();
    }
    void HireLance() {
        Swipe(true);
        ReadDialogue();  // the first adventurer; the top bar fades in
        ReadDialogue();  // next, quests
        ReadDialogue();  // the quest card has faded in
    }
    void SendLanceOnTheBoarHunt() {
        Tap("QuestTut.slot1");
        ReadDialogue();
        Tap("QuestUnitListTut.row.TUTORIALUNIT");
        Tap("QuestUnitListTut.quickStartButton");
        ReadDialogue();
    }
    void AnswerTheRequest(bool right) {
        Swipe(right);
        ReadDialogue();  // the reply, then motivation
    }
    void CloseTheMotivationPicture() {
        Run(1.2);
        Tap("MotivationTut.picture");
        ReadDialogue();
    }
    void PlayTheFirstDay() {
        HireTheAssistant();
        HireLance();
        SendLanceOnTheBoarHunt();
        AnswerTheRequest(true);
        CloseTheMotivationPicture();
    }
    // The boar hunt's return, seen through as a player does: every button the screen offers
    // tapped, the last step first.
    void SeeTheBoarHuntHome() {
        driver->Until("QuestCompleteChecker.screen", 15.0);
        for (int steps = 0; QuestCompleteChecker::IsCompletedQuestBeingShown() && steps < 2000; ++steps) {
            bool tapped = false;
            for (const char* button : {"QuestCompleteChecker.questSummaryCloseButton",
                                       "QuestCompleteChecker.levelledSummaryCloseButton",
                                       "QuestCompleteChecker.continueButton"}) {
                if (!tapped && Shown(button)) {
                    Tap(button);
                    tapped = true;
                }
            }
            if (!tapped) Frames(1);
        }
        ASSERT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
    }
    // The guild fee is paid, the boar hunt comes home and the second day's script runs to its end.
    void PlayTheSecondDay() {
        SeeTheBoarHuntHome();
        ReadDialogue();
        ReadDialogue();
    }
};
