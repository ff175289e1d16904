#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "TutorialFixture.h"
#include "../app/PngPicture.h"
#include "core/LoadUtility.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialRecords.h"

namespace {

class TutorialSkip : public TutorialGame {
public:
    // A brand-new guild in an emptied folder.
    void LaunchFresh() {
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Launch();
    }
    void SkipFromTheFirstCard() {
        Tap("Tutorial.skipButton");
        Tap("Tutorial.skipConfirmButton");
    }
    void SkipFromTheSettings() {
        Tap("MainScreen.settingsButton");
        Tap("SettingsPopup.skipTutorialButton");
        Tap("SettingsPopup.skipTutorialConfirmButton");
    }
    void PlayTheRestAfterTheAssistant() {
        HireLance();
        SendLanceOnTheBoarHunt();
        AnswerTheRequest(true);
        CloseTheMotivationPicture();
        PlayTheSecondDay();
    }
    // The steps before a skip from the settings.
    void HireLanceAfterTheAssistant() {
        HireTheAssistant();
        HireLance();
    }
    void SendLanceAfterHiring() {
        HireLanceAfterTheAssistant();
        SendLanceOnTheBoarHunt();
    }
    void ReachTheMotivationPicture() {
        SendLanceAfterHiring();
        AnswerTheRequest(false);
        Run(1.2);
    }
    // After a skip: the first day's bill is paid, the boar hunt comes home and the hall opens.
    void SeeTheSkipThrough() {
        driver->Until("DayEndPopup.bill", 10.0);
        SeeTheBoarHuntHome();
        Run(3.0);
    }
    // The guild as the played tutorial leaves it, the second day's deck aside (dealt alike).
    GameData PlayedTutorial() {
        LaunchFresh();
        PlayTheFirstDay();
        PlayTheSecondDay();
        return SavedState();
    }
    void ExpectTheHandedOverHall() {
        for (const char* part : {"Header.goldText", "Objective.panel", "PaperDecisionManager.deck", "MainScreen.settingsButton",
                                 "MainScreen.rosterButton", "MainScreen.questsButton", "MainScreen.achievementsButton"}) {
            EXPECT_TRUE(Shown(part)) << part;
        }
        for (const char* part : {"Tutorial.layer", "HireAssistant.card", "Cutscene.overlay"}) EXPECT_FALSE(Shown(part)) << part;
        EXPECT_FALSE(Tutorial::IsRunning());
    }
};

TEST_F(TutorialSkip, ASkipAtAnyStepLeavesTheGuildOnTheSecondMorningAsThePlayedTutorialDoes) {
    const GameData played = PlayedTutorial();
    ASSERT_TRUE(played.tutorialComplete);

    struct Case {
        const char* route;
        void (TutorialSkip::*before)();
        void (TutorialSkip::*skip)();
    };
    const Case cases[] = {
        {"the first card's button", nullptr, &TutorialSkip::SkipFromTheFirstCard},
        {"the settings on the first card", nullptr, &TutorialSkip::SkipFromTheSettings},
        {"the settings with Lance hired", &TutorialSkip::HireLanceAfterTheAssistant, &TutorialSkip::SkipFromTheSettings},
        {"the settings with the boar hunt under way", &TutorialSkip::SendLanceAfterHiring, &TutorialSkip::SkipFromTheSettings},
        {"the settings at the motivation picture", &TutorialSkip::ReachTheMotivationPicture, &TutorialSkip::SkipFromTheSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        LaunchFresh();
        if (c.before != nullptr) (this->*c.before)();
        (this->*c.skip)();
        // Marked complete at once, so that closing the game now keeps the skip.
        EXPECT_TRUE(LoadUtility::GetTutorialComplete());
        SeeTheSkipThrough();

        GameData skipped = SavedState();
        EXPECT_EQ(skipped.day, 2);
        EXPECT_EQ(skipped.gold, 1000 - 50 + 200);
        ASSERT_EQ(skipped.units.size(), 1u);
        EXPECT_EQ(skipped.units[0].Id, TutorialRecords::TUTORIAL_UNIT_ID);
        EXPECT_TRUE(skipped.questsInProgress.empty());
        EXPECT_TRUE(skipped.paperDecisionData.has_value()) << "the second day's deck is dealt";
        EXPECT_EQ(skipped, played);
        ExpectTheHandedOverHall();

        // The next launch goes on with the second day.
        Relaunch();
        Run(2.0);
        EXPECT_EQ(LoadUtility::GetDay(), 2);
        EXPECT_FALSE(Shown("HireAssistant.card"));
        EXPECT_TRUE(Shown("PaperDecisionManager.deck"));
    }
}
TEST_F(TutorialSkip, CancellingEitherConfirmationLeavesTheTutorialWhereItWas) {
    Launch();
    // The first card's skip, asked for and called off.
    ASSERT_TRUE(Shown("Tutorial.skipButton"));
    EXPECT_EQ(Text("Tutorial.skipButtonText"), "Skip the tutorial");
    Tap("Tutorial.skipButton");
    EXPECT_TRUE(Shown("Tutorial.skipWarning"));
    EXPECT_EQ(Text("Tutorial.skipWarningTitle"), "Skip the tutorial?");
    Tap("Tutorial.skipCancelButton");
    EXPECT_FALSE(Shown("Tutorial.skipDim"));
    // The settings' skip stands in for the reset while the tutorial runs; called off too.
    Tap("MainScreen.settingsButton");
    EXPECT_TRUE(Shown("SettingsPopup.skipTutorialButton"));
    EXPECT_FALSE(Shown("SettingsPopup.resetButton"));
    Tap("SettingsPopup.skipTutorialButton");
    EXPECT_TRUE(Shown("SettingsPopup.skipTutorialWarning"));
    Tap("SettingsPopup.skipTutorialCancelButton");
    EXPECT_FALSE(Shown("SettingsPopup.skipTutorialDim"));
    EXPECT_TRUE(Shown("SettingsPopup.panel"));
    Tap("SettingsPopup.closeButton");

    EXPECT_EQ(SavedWithoutGuild(), GameData());
    EXPECT_TRUE(Tutorial::IsRunning());
    EXPECT_TRUE(Shown("HireAssistant.card"));
    // The tutorial goes on as ever; the first card's skip leaves with the first card.
    HireTheAssistant();
    EXPECT_FALSE(Shown("Tutorial.skipButton"));
    EXPECT_TRUE(Shown("HireTut.card"));

    // Once the tutorial is over, the settings offer the reset again and no skip.
    PlayTheRestAfterTheAssistant();
    Tap("MainScreen.settingsButton");
    EXPECT_TRUE(Shown("SettingsPopup.resetButton"));
    EXPECT_FALSE(Shown("SettingsPopup.skipTutorialButton"));
}

TEST_F(TutorialSkip, ASkipOutlivesAQuitBeforeTheNightAndTheFeeIsChargedOnce) {
    Launch();
    SkipFromTheFirstCard();
    Frames(2);
    Relaunch();
    Run(2.0);
    // Not the tutorial again: the first day ends where it stood, with Lance on the boar hunt.
    EXPECT_FALSE(Shown("HireAssistant.card"));
    EXPECT_TRUE(LoadUtility::GetTutorialComplete());
    EXPECT_EQ(LoadUtility::GetDay(), 1);
    EXPECT_EQ(LoadUtility::GetQuestsInProgress(), std::vector<QuestData>{TutorialRecords::TutorialQuest()});
    SeeTheSkipThrough();
    const GameData day2 = SavedState();
    EXPECT_EQ(day2.day, 2);
    EXPECT_EQ(day2.gold, 1000 - 50 + 200);
    ASSERT_EQ(day2.units.size(), 1u);
    EXPECT_TRUE(Shown("PaperDecisionManager.deck"));
    EXPECT_TRUE(Shown("Objective.panel"));
}

TEST_F(TutorialSkip, TheSkipButtonsAndTheirConfirmationsArePainted) {
    Launch();
    const std::filesystem::path folder = dir / "shots";
    std::filesystem::create_directories(folder);
    const auto shot = [&](const char* file) {
        driver->Shot(folder / file);
        const PngPicture picture(folder / file);
        EXPECT_TRUE(picture.Ok()) << file;
    };
    shot("skip-first-card.png");
    Tap("Tutorial.skipButton");
    shot("skip-first-card-confirm.png");
    Tap("Tutorial.skipCancelButton");
    Tap("MainScreen.settingsButton");
    shot("skip-settings.png");
    Tap("SettingsPopup.skipTutorialButton");
    shot("skip-settings-confirm.png");
    if (const char* keep = std::getenv("GUILDHALL_KEEP_SHOTS")) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

} // namespace
