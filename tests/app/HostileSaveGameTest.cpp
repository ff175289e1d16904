#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "cards/PaperDecisionManager.h"
#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "progression/NewGamePlusPopup.h"
#include "quests/QuestCompleteChecker.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/PaperDecision.h"
#include "records/QuestCompleteTracker.h"
#include "records/TreasureChestData.h"
#include "ui/FadeTransition.h"

// Saves a player's system, a hand edit or an older build could leave, played as the player
// plays them: each is repaired at load (logged, the original kept beside it), the day's curtain
// lifts on a dealt card with the gold in range, and the next launch finds nothing to repair.
namespace {

UnitData Adventurer(const std::string& id) {
    UnitData unit;
    unit.Id = id;
    unit.Name = "Adventurer " + id;
    unit.Class = UnitClass::Warrior;
    unit.ImageFileName = "male3.png";
    unit.Level = 3;
    unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Fire, 2}};
    unit.Potential = 2;
    unit.HireCost = 200;
    return unit;
}

RequestData Errand(const std::string& text) {
    RequestData request;
    request.UnitDataId = "ASSISTANT";
    request.Text = text;
    return request;
}

QuestData Quest(const std::string& name, int difficulty) {
    QuestData quest;
    quest.JobName = name;
    quest.Difficulty = difficulty;
    quest.Time = 2;
    quest.PartyLimit = 2;
    quest.RewardGold = 300;
    quest.RewardExp = 4;
    return quest;
}

// Day 6 of a guild past its tutorial, two adventurers at home, two errands on the desk.
GameData Guild() {
    GameData data;
    data.tutorialComplete = true;
    data.day = 6;
    data.gold = 900;
    data.dailyBonusRewarded = true;
    data.units = std::vector<UnitData>{Adventurer("LANCE001"), Adventurer("MIRA0002")};
    data.achievementData = NewAchievementList();
    data.dayEndData = DayEndData{};
    data.paperDecisionData = std::vector<PaperDecision>{Errand("Shall we mend the roof?"), Errand("The well needs a rope.")};
    // A chest was just found: the next three rolls find none to cover the desk.
    data.treasureChestData = TreasureChestData{3, 0};
    return data;
}

std::string PictureOf(std::string_view part) {
    const auto* image = dynamic_cast<const Image*>(Scene::Find(part));
    return image == nullptr || image->GetSprite().IsEmpty() ? std::string("<none>") : image->GetSprite().Key();
}

} // namespace

class HostileSaveGameTest;

namespace {
struct Hostile {
    const char* name;
    std::function<void(GameData&)> damage;
    // What the repair line says.
    const char* repaired;
    // What the player sees of it, once the first card is up.
    std::function<void(HostileSaveGameTest&)> sees;
};
void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

} // namespace

class HostileSaveGameTest : public TestGame, public ::testing::WithParamInterface<Hostile> {
public:
    using TestGame::Run;
    using TestGame::Swipe;
    using TestGame::Text;
    using TestGame::Widget;

    void Save(const GameData& data) const {
        ASSERT_TRUE(FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data));
    }

    template <class Done>
    bool RunUntil(Done&& done, double limit = 20.0) {
        for (int i = 0; i < static_cast<int>(limit * 60.0) && !done(); ++i) Frames(1);
        return done();
    }

    // The curtain has lifted on a card the player can swipe.
    bool CardDealt() {
        return RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr && !FadeTransition::IsFadeInProgress(); });
    }

    // The gold the header shows once it has stopped counting.
    void ExpectGoldShownInRange() {
        Run(2.0);
        const std::string shown = Text("Header.goldText");
        ASSERT_FALSE(shown.empty());
        ASSERT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << shown;
        const long long gold = std::stoll(shown);
        EXPECT_GE(gold, 0);
        EXPECT_LE(gold, INT_MAX);
        EXPECT_EQ(gold, LoadUtility::GetGold());
    }

    // The lines that say the save file was repaired, and say `what`.
    static int RepairLines(const ScopedLogCapture& log, const std::string& what) {
        int found = 0;
        for (const auto& line : log.Lines()) {
            found += line.text.starts_with("Repaired the save file ") && line.text.find(what) != std::string::npos ? 1 : 0;
        }
        return found;
    }

    static int Errors(const ScopedLogCapture& log) {
        int errors = 0;
        for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
        return errors;
    }
};

namespace {
std::vector<Hostile> Hostiles() {
    return {
        {"MotivationRunOutOnTheRoster",
         [](GameData& d) {
             UnitData worn = Adventurer("LANCE001");
             worn.Motivation = 0;
             UnitData below = Adventurer("MIRA0002");
             below.Motivation = -4;
             d.units = std::vector<UnitData>{worn, below};
         },
         "adventurer LANCE001 Motivation 0 set to 1",
         [](HostileSaveGameTest&) {
             // The roster's rows show the lowest face.
             EXPECT_EQ(PictureOf("UnitsListPopup.row.LANCE001.motivation"), "motivation/frown.png");
             EXPECT_EQ(PictureOf("UnitsListPopup.row.MIRA0002.motivation"), "motivation/frown.png");
         }},
        {"AQuestOfNoDifficultyOnTheDesk",
         [](GameData& d) {
             d.paperDecisionData = std::vector<PaperDecision>{Quest("Slay the hydra", 9), Errand("The well needs a rope.")};
         },
         "dealt quest \"Slay the hydra\" Difficulty 9 set to 3",
         [](HostileSaveGameTest& test) {
             // The quest is on the desk, not left out of it.
             EXPECT_EQ(test.Text("Quest.titleText"), "Slay the hydra");
             EXPECT_EQ(PictureOf("Quest.difficultyIcon"), "difficulty/difficulty3.png");
         }},
        {"AnApplicantOfNoRarity",
         [](GameData& d) {
             ResumeData resume;
             resume.UnitData = Adventurer("NEWC0003");
             resume.UnitData.Potential = 9;
             d.paperDecisionData = std::vector<PaperDecision>{resume, Errand("The well needs a rope.")};
         },
         "applicant adventurer NEWC0003 Potential 9 set to 3",
         [](HostileSaveGameTest& test) {
             EXPECT_FALSE(test.Widget("Resume.rarity3").is_null());
             EXPECT_TRUE(test.Widget("Resume.rarity1").is_null());
         }},
        {"AnAdventurerTwiceOnTheRoster",
         [](GameData& d) {
             d.units = std::vector<UnitData>{Adventurer("LANCE001"), Adventurer("LANCE001")};
         },
         "adventurer LANCE001 was on the roster more than once; the later entry was dropped",
         [](HostileSaveGameTest& test) { EXPECT_EQ(test.Text("GuildStatusBand.rosterText"), "Roster 1/3"); }},
        {"TheStorePendingInARunUnderWay",
         [](GameData& d) {
             d.day = 17;
             d.newGamePlusStore = true;
         },
         "newGamePlusStore true set to false: the run is still under way (the day's deck is dealt, the highest day "
         "reached (0) is below the day (17))",
         [](HostileSaveGameTest& test) {
             EXPECT_FALSE(NewGamePlusPopup::IsActive());
             EXPECT_EQ(test.Text("Header.dayText"), "Day\n17");
             EXPECT_EQ(LoadUtility::GetUnitCount(), 2);
         }},
        {"AChestCooldownThatNeverEnds",
         [](GameData& d) { d.treasureChestData = TreasureChestData{INT_MAX, 0}; },
         "treasure chest Cooldown 2147483647 set to 3",
         [](HostileSaveGameTest&) { EXPECT_EQ(LoadUtility::GetTreasureData()->Cooldown, 3); }},
        {"AGoldRequestBelowZero",
         [](GameData& d) {
             RequestData request = Errand("Lend me some gold?");
             request.RequirementType = RequestRequirementType::Gold;
             request.RequirementAmount = INT_MIN;
             request.AcceptResultType = RequestRewardType::GoldUp;
             request.AcceptResultAmount = -500;
             d.paperDecisionData = std::vector<PaperDecision>{request, Errand("The well needs a rope.")};
         },
         "RequirementAmount -2147483648 set to 0",
         [](HostileSaveGameTest& test) {
             // Accepting takes no gold and brings none.
             test.Swipe(true);
             test.Run(1.0);
             EXPECT_EQ(LoadUtility::GetGold(), 900);
             EXPECT_EQ(LoadUtility::GetDayEndData()->RequestGold, 0);
         }},
        {"ChestGoldOfTheDayAtTheLargestInt",
         [](GameData& d) {
             d.dayEndData = DayEndData{-200, 0, 2147483600, 0, 0, 0, 0, false};
             d.paperDecisionData = std::vector<PaperDecision>{Errand("The well needs a rope.")};
         },
         "TreasureChestGold 2147483600 set to 1000000",
         [](HostileSaveGameTest& test) {
             // The evening's bill shows what a day can bring, and the fee is paid from gold in range.
             test.Swipe(false);
             ASSERT_TRUE(test.RunUntil([&] { return !test.Widget("DayEndPopup.treasureChestGold").is_null(); }, 30.0));
             EXPECT_EQ(test.Text("DayEndPopup.treasureChestGold"), "+" + std::to_string(MAX_DAY_CHEST_GOLD));
             EXPECT_EQ(test.Text("DayEndPopup.hiringGold"), "-200");
             ASSERT_TRUE(test.RunUntil([] { return LoadUtility::GetDay() == 7; }, 30.0));
             EXPECT_EQ(LoadUtility::GetGold(), 900 - DayEndPopup::GuildFeeForDay(6));
         }},
    };
}
} // namespace

TEST_P(HostileSaveGameTest, IsRepairedAtLoadAndTheDayGoesOn) {
    GameData hostile = Guild();
    GetParam().damage(hostile);
    Save(hostile);

    {
        ScopedLogCapture log;
        Start();
        ASSERT_TRUE(CardDealt()) << "the day's curtain never lifted on a card";
        EXPECT_EQ(Errors(log), 0);
        EXPECT_EQ(RepairLines(log, GetParam().repaired), 1) << "no repair line says: " << GetParam().repaired;
        EXPECT_GE(log.Count("as it was before it was repaired was kept as"), 1);
        ExpectGoldShownInRange();
    }
    {
        // The next launch: nothing left to repair, and the day is there again.
        ScopedLogCapture log;
        Relaunch();
        ASSERT_TRUE(CardDealt());
        EXPECT_EQ(log.Count("Repaired the save file "), 0);
        EXPECT_EQ(Errors(log), 0);
    }
    GetParam().sees(*this);
    ExpectGoldShownInRange();
}

INSTANTIATE_TEST_SUITE_P(Saves, HostileSaveGameTest, ::testing::ValuesIn(Hostiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A healthy run: day 17, gold, a roster, a quest under way, the second chance unused, its
// finished quest waiting to be shown, and the store's flag set. The run goes on: the quest is
// shown and pays, then the day's deck is dealt.
TEST_F(HostileSaveGameTest, ARunUnderWayFlaggedForTheStoreShowsItsQuestsAndPlaysOn) {
    GameData run = Guild();
    run.day = 17;
    run.paperDecisionData = std::nullopt;
        run.paperDecisionDataPutAway = true;
    run.newGamePlusStore = true;
    QuestCompleteTracker viewing;
    viewing.CompletedQuest = {Quest("Find the lost ring", 1)};
    viewing.CompletedQuest[0].Unit1Id = "LANCE001";
    viewing.CompletedQuest[0].IsSuccessful = true;
    viewing.CompletedQuest[0].SuccessChance = 100;
    run.questCompleteTracker = viewing;
    QuestData away = Quest("Escort the merchant", 2);
    away.Unit1Id = "MIRA0002";
    run.questsInProgress = std::vector<QuestData>{away};
    Save(run);

    ScopedLogCapture log;
    Start();
    ASSERT_TRUE(RunUntil([] { return QuestCompleteChecker::IsCompletedQuestBeingShown() && !FadeTransition::IsFadeInProgress(); }));
    EXPECT_FALSE(NewGamePlusPopup::IsActive());
    EXPECT_EQ(log.Count("newGamePlusStore true set to false"), 1);
    // The player taps through the report and its summary.
    for (int i = 0; i < 12 && QuestCompleteChecker::IsCompletedQuestBeingShown(); ++i) {
        for (const char* button : {"QuestCompleteChecker.questSummaryCloseButton", "QuestCompleteChecker.levelledSummaryCloseButton",
                                   "QuestCompleteChecker.continueButton", "QuestCompleteChecker.skipButton"}) {
            if (!Widget(button).is_null()) {
                Tap(button);
                break;
            }
        }
        Run(1.0);
    }
    ASSERT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
    EXPECT_EQ(LoadUtility::GetGold(), 900 + 300);
    ASSERT_TRUE(CardDealt());
    EXPECT_FALSE(NewGamePlusPopup::IsActive());
    EXPECT_EQ(LoadUtility::GetUnitCount(), 2);
    EXPECT_EQ(LoadUtility::GetQuestsInProgress().size(), 1u);
    EXPECT_EQ(Errors(log), 0);
}

// A run that did end (its deck put away, nothing left to show, the highest day raised to its
// own) still opens the store at the next launch.
TEST_F(HostileSaveGameTest, ARunThatEndedStillOpensTheStore) {
    GameData ended = Guild();
    ended.day = 17;
    ended.gold = 40;
    ended.paperDecisionData = std::nullopt;
        ended.paperDecisionDataPutAway = true;
    ended.newGamePlusStore = true;
    ended.gameOverChanceUsed = true;
    ended.tutorialGameOverComplete = true;
    auto list = NewAchievementList();
    list[static_cast<std::size_t>(Achievement::DayHighest)].Progress = 17;
    list[static_cast<std::size_t>(Achievement::GameOversCount)].Progress = 1;
    ended.achievementData = list;
    Save(ended);

    ScopedLogCapture log;
    Start();
    ASSERT_TRUE(RunUntil([] { return NewGamePlusPopup::IsActive(); }));
    EXPECT_EQ(log.Count("Repaired the save file "), 0);
}
