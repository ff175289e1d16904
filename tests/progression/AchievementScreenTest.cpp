#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../day/RunEndFixture.h"
#include "core/SaveUtility.h"
#include "day/UtilGeneral.h"
#include "platform/Scene.h"
#include "progression/AchievementInfoSystem.h"
#include "progression/AchievementNotification.h"
#include "progression/AchievementPopup.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"

// The achievements screen and the banner through the whole game.
class AchievementScreenTest : public RunEndFixture {
protected:
    void StartWith(std::vector<std::pair<Achievement, int>> progress, std::vector<Achievement> complete = {},
                   HeadlessOptions screen = {}) {
        GameData data = Evening(3, 500);
        data.paperDecisionData.reset();
        auto list = NewAchievementList();
        for (const auto& [achievement, value] : progress) list[static_cast<std::size_t>(achievement)].Progress = value;
        for (const auto achievement : complete) list[static_cast<std::size_t>(achievement)].IsComplete = true;
        data.achievementData = list;
        Save(data);
        Start(SEED, screen);
        RunUntil([] { return !FadeTransition::IsFadeInProgress(); });
    }
    static std::string Row(Achievement achievement) { return "AchievementPopup.row." + GetAchievementEnumName(achievement); }
};

TEST_F(AchievementScreenTest, RowsShowNameProgressAndBar) {
    StartWith({{Achievement::DayHighest, 10}, {Achievement::GuildLevel, 3}, {Achievement::UnitsHiredHighest, 9999},
               {Achievement::HireAllClasses, 1}},
              {Achievement::UnitsHiredHighest, Achievement::HireAllClasses});
    Tap("MainScreen.achievementsButton");
    ASSERT_TRUE(AchievementPopup::IsActive());
    EXPECT_EQ(AchievementPopup::current->Rows().size(), 29u);

    struct Case {
        Achievement achievement;
        std::string name;
        std::string progress;
        float bar;
    };
    const std::vector<Case> cases{
        {Achievement::DayHighest, "Highscore", "10/25", 0.4f},
        {Achievement::GuildLevel, "Guild Master", "3/5", 0.6f},
        {Achievement::GoldEarnedTotal, "Wealth", "0/1000", 0.0f},
        {Achievement::UnitsHiredHighest, "Hiring Frenzy 21", "<i>COMPLETE!!!</i>", 1.0f},
        {Achievement::HireAllClasses, "Jack-of-All-Trades", "<i>COMPLETE!!!</i>", 1.0f},
    };
    for (const auto& c : cases) {
        const std::string row = Row(c.achievement);
        EXPECT_EQ(Text(row + ".name"), c.name) << row;
        EXPECT_EQ(Text(row + ".progress"), c.progress) << row;
        EXPECT_FLOAT_EQ(Scene::Get<Image>(row + ".barFill").anchorMax.x, c.bar) << row;
    }
    // The records a run sets only as it ends say so; the others are as the catalogue words them.
    const std::pair<Achievement, std::string> descriptions[] = {
        {Achievement::DayHighest, "Highest total day reached in one game (counted when a run ends)"},
        {Achievement::HighestLevelUnit, "Highest level achieved by one adventurer (counted when a run ends)"},
        {Achievement::UnitsHiredHighest, "Highest number of adventurers hired in one game (counted when a run ends)"},
        {Achievement::GuildLevel, AchievementInfoSystem::GetAchievementInfo(Achievement::GuildLevel)->Description},
    };
    for (const auto& [achievement, description] : descriptions) {
        EXPECT_EQ(Text(Row(achievement) + ".description"), description) << Row(achievement);
    }
    EXPECT_EQ(Scene::Get<Image>(Row(Achievement::HireAllClasses) + ".barFill").color, (Color{255, 235, 4, 255}));

    // Closest to the next checkpoint on top; the complete ones last, the smallest progress first.
    const auto& rows = AchievementPopup::current->Rows();
    EXPECT_EQ(rows[0]->GetAchievement(), Achievement::GuildLevel);
    EXPECT_EQ(rows[1]->GetAchievement(), Achievement::DayHighest);
    EXPECT_EQ(rows[27]->GetAchievement(), Achievement::HireAllClasses);
    EXPECT_EQ(rows[28]->GetAchievement(), Achievement::UnitsHiredHighest);

    // Progress made while closed shows at the next opening; the back key closes the screen.
    driver->Back();
    EXPECT_FALSE(AchievementPopup::IsActive());
    SaveUtility::SetValueToAchievementData(Achievement::GuildLevel, 5);
    Tap("MainScreen.achievementsButton");
    EXPECT_EQ(Text(Row(Achievement::GuildLevel) + ".name"), "Guild Master 2");
    EXPECT_EQ(Text(Row(Achievement::GuildLevel) + ".progress"), "5/10");
    Tap("AchievementPopup.closeButton");
    EXPECT_FALSE(AchievementPopup::IsActive());
}

TEST_F(AchievementScreenTest, BannerShowsEveryCheckpointCrossedAndGoes) {
    StartWith({});
    // Every banner text, in the order the banners were put up.
    std::vector<std::string> shown;
    // The installed callback is kept and called first, because it puts up the text that the
    // wrapper then reads; replacing it outright would leave no banner.
    auto banner = SaveUtility::current->achievementCheckPointReached;
    SaveUtility::current->achievementCheckPointReached = [&](Achievement achievement, int checkPoint) {
        banner(achievement, checkPoint);
        shown.push_back(Text("AchievementNotification.text"));
    };
    // One gain of 3000 passes both 1000 and 2500, and both callbacks have run by the time
    // AddToGold returns.
    Header::AddToGold(3000, false, "");
    EXPECT_EQ(shown, (std::vector<std::string>{"Wealth 1000", "Wealth 2500"}));
    EXPECT_EQ(Text("AchievementNotification.text"), "Wealth 2500") << "the later banner's text stays";
    EXPECT_TRUE(AchievementNotification::IsShowing());
    EXPECT_EQ(UtilGeneral::GetAchievementProgress(Achievement::GoldEarnedTotal), 3000);
    EXPECT_EQ(UtilGeneral::GetAchivementPoints(), 2);

    Run(1.5);
    EXPECT_TRUE(AchievementNotification::IsShowing());
    RunUntil([] { return !AchievementNotification::IsShowing(); }, 2.0);
}

// The banner hides nothing the player needs: on the hall, the roster and the quest board, at
// phone shapes and the tall reference screen, it covers none of the day, the gold (its box
// allows for a long figure and its change), the roster count, the objective or a screen's
// title; its two lines lie within its plate, and a tap goes through it to the bar's button
// beneath. The gold's own box keeps clear of the status band.
TEST_F(AchievementScreenTest, TheBannerCoversNoneOfTheHeaderObjectiveOrTitles) {
    const auto rectOf = [this](const std::string& name) {
        const auto widget = Widget(name);
        return Rect{widget["x"].get<float>(), widget["y"].get<float>(), widget["w"].get<float>(), widget["h"].get<float>()};
    };
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
    };
    const std::vector<std::string> header{"Header.dayText", "Header.goldText", "GuildStatusBand.rosterText"};
    const struct Screen {
        const char* name;
        const char* open;
        const char* close;
        std::vector<std::string> kept;
    } screens[] = {
        {"hall", nullptr, nullptr, {"Objective.panel"}},
        {"roster", "MainScreen.rosterButton", "UnitsListPopup.closeButton", {"UnitsListPopup.title", "UnitsListPopup.capacityText"}},
        {"quest board", "MainScreen.questsButton", "QuestListPopup.closeButton", {"QuestListPopup.titleText"}},
    };
    for (const auto& shape : {HeadlessOptions{390, 844}, HeadlessOptions{360, 800}, HeadlessOptions{1080, 1920}}) {
        const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        Stop();
        StartWith({}, {}, shape);
        int gold = 1000;
        for (const auto& screen : screens) {
            // The next screen opens with a tap through the banner still showing over the bar.
            if (screen.open != nullptr) {
                ASSERT_TRUE(AchievementNotification::IsShowing()) << where << " " << screen.name;
                Tap(screen.open);
            }
            Run(0.5);
            Header::AddToGold(gold, false, "");
            gold *= 5;
            ASSERT_TRUE(AchievementNotification::IsShowing()) << where << " " << screen.name;
            Run(Header::COUNT_DELAY + 0.1);
            const Rect banner = rectOf("AchievementNotification.banner");
            for (const char* line : {"AchievementNotification.title", "AchievementNotification.text"}) {
                const Rect r = rectOf(line);
                EXPECT_GE(r.y, banner.y) << where << " " << line;
                EXPECT_LE(r.Bottom(), banner.Bottom()) << where << " " << line;
            }
            // The gold and its change, counting, keep clear of the band beside them.
            EXPECT_FALSE(overlaps(rectOf("Header.goldText"), rectOf("GuildStatusBand.band"))) << where;
            std::vector<std::string> kept = header;
            kept.insert(kept.end(), screen.kept.begin(), screen.kept.end());
            for (const auto& part : kept) {
                ASSERT_FALSE(Widget(part).is_null()) << where << " " << screen.name << ": " << part;
                EXPECT_FALSE(overlaps(banner, rectOf(part))) << where << " " << screen.name << ": the banner covers " << part;
            }
            if (screen.close != nullptr) Tap(screen.close);
            Run(0.5);
        }
        RunUntil([] { return !AchievementNotification::IsShowing(); }, 4.0);
    }
}
