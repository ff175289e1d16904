#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "day/DayEndPopup.h"
#include "day/GameOver.h"
#include "records/Achievement.h"
#include "records/PaperDecision.h"

// The screens with the day-end screen and the game over, past the opening day overlay, on a
// guild of a given day and gold.
class DayEndFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Launch();
    }

    void TearDown() override {
        TestFrames::ResetClock();
        gameOver.reset();
        dayEnd.reset();
        ScreenFixture::TearDown();
    }

    // The screens made on the folder, as a launch of the game, and the opening overlay played.
    void Launch() {
        StartScreens();
        dayEnd = std::make_unique<DayEndPopup>();
        gameOver = std::make_unique<GameOver>();
        dayEnd->Build(mainScreen->Popups());
        gameOver->Build(mainScreen->Popups());
        Header::SetupHeader();
        FadeTransition::InitialDay();
        Run(1.5);
    }

    void Relaunch() {
        TestFrames::ResetClock();
        gameOver.reset();
        dayEnd.reset();
        StopScreens();
        Stop();
        Launch();
    }

    // The evening of `day` with `gold` in the chest and the day's deck used up.
    static void Evening(int day, int gold) {
        SaveUtility::SaveDay(day);
        SaveUtility::SetGold(gold);
        SaveUtility::SavePaperDecisions(std::vector<PaperDecision>{});
    }

    // A guild of this level (level 2 pays 30 gold each morning).
    static void GuildLevel(int level) {
        GuildData guild;
        guild.Level = level;
        guild.ObjectiveInfos = {{ObjectiveType::HireUnit, 1}};
        SaveUtility::SaveGuildData(guild);
    }

    static DayEndData SomeBreakdown() {
        DayEndData breakdown;
        breakdown.HiringGold = -120;
        breakdown.RequestGold = 40;
        breakdown.QuestRewardGold = 300;
        return breakdown;
    }

    // One frame of the day end as the player sees it, as the game holds it and as the save
    // file holds it.
    struct Sample {
        double time = 0.0;
        std::string amount;
        bool billShown = false;
        bool stampShown = false;
        int gold = 0;
        int day = 0;
        bool gameOver = false;
        GameData file;
    };

    Sample Look() const {
        return {Time::Now(),
                dayEnd->amountText.Text(),
                dayEnd->bill.IsVisibleInHierarchy(),
                dayEnd->stamp.IsVisibleInHierarchy(),
                LoadUtility::GetGold(),
                LoadUtility::GetDay(),
                GameOver::IsShown(),
                FileState()};
    }

    // Frames over `seconds`, looked at after each one.
    std::vector<Sample> Watch(double seconds) {
        std::vector<Sample> samples;
        const int frames = static_cast<int>(seconds / TestFrames::Step + 0.5);
        for (int i = 0; i < frames; ++i) {
            TestFrames::RunFrame(scene.get());
            samples.push_back(Look());
        }
        return samples;
    }

    // Frames until `done` holds (tested after each frame), at most `limit` seconds; the game
    // time they took.
    template <class Done>
    double RunUntil(Done&& done, double limit = 10.0) {
        const double start = Time::Now();
        while (!done() && Time::Now() - start < limit) TestFrames::RunFrame(scene.get());
        EXPECT_TRUE(done()) << "still waiting after " << limit << " s";
        return Time::Now() - start;
    }

    std::unique_ptr<DayEndPopup> dayEnd;
    std::unique_ptr<GameOver> gameOver;
};
