#include <gtest/gtest.h>

#include "ui/ReadableInk.h"

#include "../ScreenFixture.h"
#include "progression/Objective.h"

// The objective panel's figures, and the panel hidden (as on the tutorial's first day).
class ObjectivePanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
        GuildData guild;
        guild.Level = 3;
        guild.ObjectiveInfos = {{ObjectiveType::SpendGold, 1000}, {ObjectiveType::PaperDecision, 4}};
        SaveUtility::SaveGuildData(guild);
        Objective::ToggleVisibility(true);
        // The opening curtain has gone: checks wait for nothing.
        fade->fadeInProgress = false;
    }
    int Progress() const { return LoadUtility::GetGuildData()->ObjectiveProgress; }
};

TEST_F(ObjectivePanelTest, ThePercentageIsRedUntilMetAndGreenOnceMet) {
    Objective::UpdateProgress(ObjectiveType::SpendGold, 999);
    Run(0.5);
    EXPECT_EQ(objective->objectiveText.Text(), "Spend 1000 gold");
    EXPECT_EQ(objective->progressText.Text(), "99%");
    EXPECT_EQ(objective->progressText.color, ReadableInk(Color::FromFloats(1, 0, 0, 1)));
    EXPECT_FLOAT_EQ(objective->progressText.alpha, 1.0f);

    // Met, and the completion check has not run yet.
    Objective::UpdateProgress(ObjectiveType::SpendGold, 500);
    Frames(1);
    EXPECT_EQ(objective->progressText.Text(), "100%");
    EXPECT_EQ(objective->progressText.color, ReadableInk(Color::FromFloats(0, 0.5f, 0, 1)));
    EXPECT_EQ(Progress(), 1499);

    // The check meets it and drops the excess.
    Objective::StartCheckForCompleteObjective();
    Frames(1);
    EXPECT_EQ(objective->objectiveText.Text(), "TASK COMPLETE!!");
    Run(0.7);
    EXPECT_EQ(objective->objectiveText.Text(), "Accept/Reject 4 times");
    EXPECT_EQ(Progress(), 0);
    EXPECT_EQ(LoadUtility::GetGuildData()->CurrentObjectiveIndex, 1);
}

TEST_F(ObjectivePanelTest, AHiddenPanelCountsNothingAndChecksNothing) {
    Objective::UpdateProgress(ObjectiveType::SpendGold, 1000);
    Objective::ToggleVisibility(false);
    Objective::UpdateProgress(ObjectiveType::SpendGold, 1000);
    Objective::StartCheckForCompleteObjective();
    Run(1.0);
    EXPECT_EQ(Progress(), 1000);
    EXPECT_EQ(LoadUtility::GetGuildData()->CurrentObjectiveIndex, 0);
}

TEST_F(ObjectivePanelTest, OneCheckMeetsOneObjectiveHoweverManyAreStarted) {
    GuildData guild = *LoadUtility::GetGuildData();
    guild.ObjectiveInfos = {{ObjectiveType::SpendGold, 10}, {ObjectiveType::SpendGold, 10}, {ObjectiveType::SpendGold, 10}};
    SaveUtility::SaveGuildData(guild);
    Objective::UpdateProgress(ObjectiveType::SpendGold, 50);
    // A dialogue keeps both checks waiting; when it closes only the first meets the objective.
    cutscene->active = true;
    Objective::StartCheckForCompleteObjective();
    Objective::StartCheckForCompleteObjective();
    Run(0.2);
    EXPECT_EQ(LoadUtility::GetGuildData()->CurrentObjectiveIndex, 0);
    cutscene->active = false;
    Run(0.2);
    EXPECT_EQ(LoadUtility::GetGuildData()->CurrentObjectiveIndex, 1);
    EXPECT_EQ(Progress(), 0);
}
