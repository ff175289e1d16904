#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestGame.h"
#include "app/PhoneManners.h"
#include "cards/PaperDecisionManager.h"
#include "platform/Preferences.h"
#include "ui/Cutscene.h"
#include "ui/SettingsPopup.h"

// What a phone's page is told by the game as a player plays: when to keep the screen awake,
// when to buzz, when to ask the device to keep the storage.
class PhoneMannersTest : public TestGame {
protected:
    void Watch() {
        manners = std::make_unique<PhoneManners>(PhoneManners::Device{
            [this](bool on) { awake.push_back(on); }, [this] { ++buzzes; }, [this] { ++storageAsks; }});
        game->Observe(manners.get());
    }
    void TearDown() override {
        if (game) game->Observe(nullptr);
        TestGame::TearDown();
    }
    bool Awake() const { return !awake.empty() && awake.back(); }

    std::unique_ptr<PhoneManners> manners;
    std::vector<bool> awake;
    int buzzes = 0;
    int storageAsks = 0;
};

TEST_F(PhoneMannersTest, TheScreenStaysAwakeWhileTheCurtainRunsOrTheAssistantSpeaksAndSleepsAtTheDesk) {
    // The tutorial's first morning: awake for the opening curtain, free to sleep once the
    // assistant's card rests and nothing runs.
    playsTutorial = true;
    Start();
    Watch();
    Frames(1);
    EXPECT_TRUE(Awake());
    Run(3.0);
    ASSERT_FALSE(Widget("HireAssistant.card").is_null());
    EXPECT_FALSE(PhoneManners::SomethingRunsToWatch());
    EXPECT_FALSE(Awake());

    // Hired, she speaks: awake again while she does.
    Swipe(true);
    bool sawDialogue = false;
    for (int frame = 0; frame < 600 && !sawDialogue; ++frame) {
        Frames(1);
        sawDialogue = Cutscene::IsActive();
    }
    ASSERT_TRUE(sawDialogue);
    EXPECT_TRUE(Awake()) << "the screen may sleep while the assistant speaks";
    // Told only when it changes.
    for (std::size_t i = 1; i < awake.size(); ++i) EXPECT_NE(awake[i], awake[i - 1]) << "call " << i;
}

TEST_F(PhoneMannersTest, EveryDecidedCardBuzzesOnceUnlessSwitchedOffAndTheFirstAsksToKeepTheStorage) {
    // The stored switch (none: a new player) and the buzzes of two decided cards.
    const struct {
        std::optional<int> vibrationOff;
        int buzzes;
    } cases[] = {{std::nullopt, 2}, {0, 2}, {1, 0}, {7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vibrationOff ? std::to_string(*c.vibrationOff) : "none");
        Start();
        if (c.vibrationOff) Preferences::current->SetInt(SettingsPopup::PREF_VibrationOff, *c.vibrationOff);
        buzzes = storageAsks = 0;
        Watch();
        Run(3.0);
        const int remaining = std::stoi(Text("PaperDecisionManager.remainingText"));
        EXPECT_EQ(buzzes, 0) << "nothing is decided yet";
        EXPECT_EQ(storageAsks, 0);
        for (int card = 0; card < 2; ++card) {
            Swipe(false);
            Run(1.5);
        }
        EXPECT_EQ(Text("PaperDecisionManager.remainingText"), std::to_string(remaining - 2));
        EXPECT_EQ(buzzes, c.buzzes);
        EXPECT_EQ(storageAsks, 1);
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}
