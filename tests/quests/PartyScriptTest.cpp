/*
 * Runs the game's executable as a child process on a prepared save and steers it with a script
 * file. The script staffs a quest, takes a picture, prints the widgets and sends the party off.
 * The test then checks three results in turn: the printed widgets, the picture and the save file.
 * Widgets and picture show the party screen still open, while the save shows the state after
 * sending.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../app/ChildProcess.h"
#include "../app/PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "day/UtilGeneral.h"
#include "records/Achievement.h"
#include "ui/Style.h"

// A party made and sent through the real executable with a driver script, as an outside test
// would: the screen parts by their names, the picture of the party screen, and the save file.
class PartyScriptTest : public ::testing::Test {
protected:
    // The process number in the folder name keeps test processes running side by side apart. A
    // folder left by an earlier process with the same number is cleared first.
    void SetUp() override {
        work = std::filesystem::temp_directory_path() / ("guildhall-party-script-" + std::to_string(::getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    static UnitData Hero(const std::string& id, const std::string& name, UnitClass unitClass, std::vector<Affinity> affinities) {
        UnitData unit;
        unit.Id = id;
        unit.Name = name;
        unit.Class = unitClass;
        // The portrait number comes from the length of the identifier: WAR1 gives male8.png and
        // FIRE2 gives male9.png. Identifiers of equal length would share a portrait.
        unit.ImageFileName = "male" + std::to_string(4 + id.size()) + ".png";
        unit.Level = 3;
        unit.Affinities = std::move(affinities);
        unit.Potential = 2;
        unit.Motivation = 4;
        unit.HireCost = 150;
        return unit;
    }

    std::filesystem::path work;
};

TEST_F(PartyScriptTest, APartyIsMadeAndSentByNameAndTheScreenIsDrawnAsParchment) {
    QuestData quest;
    quest.JobName = "Slay the dragon";
    quest.RewardGold = 240;
    quest.RewardExp = 5;
    quest.PartyLimit = 2;
    quest.Difficulty = 1;
    quest.Time = 2;
    // Neither hero meets the quest alone: Aric is the Warrior but has no Fire, and Beth brings
    // Fire 2 but is a Mage.
    quest.ReqWarrior = true;
    quest.ReqFire = 2;
    // A second card that nobody touches, to show that sending the party removes just the first.
    QuestData next = quest;
    next.JobName = "Protect the village";
    GameData data;
    data.tutorialComplete = true;
    data.day = 4;
    data.dailyBonusRewarded = true;
    data.gold = 700;
    data.units = std::vector<UnitData>{
        Hero("WAR1", "Aric", UnitClass::Warrior, {{AffinityType::Earth, 1}}),
        Hero("FIRE2", "Beth", UnitClass::Mage, {{AffinityType::Fire, 2}})};
    data.achievementData = NewAchievementList();
    data.paperDecisionData = std::vector<PaperDecision>{quest, next};
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data));

    const auto script = work / "script.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the child starts. The picture and the widget list come before the quick start
    // button, which closes the screen they describe. The rows are tapped in the order in which the
    // slots should fill.
    std::ofstream(script) << "wait 2\n"
                             "tap Quest.slot2\n"
                             "until QuestUnitList.screen 5\n"
                             "tap QuestUnitList.row.WAR1\n"
                             "tap QuestUnitList.row.FIRE2\n"
                             "shot party.png\n"
                             "widgets\n"
                             "tap QuestUnitList.quickStartButton\n"
                             "wait 1.5\n"
                             "quit\n";
    // The fixed seed makes the run repeatable. The script names its picture without a folder, and
    // it is read back from the work folder given here.
    const ChildResult result = RunGuildhall({"--headless", "--data-dir", (work / "data").string(), "--content-dir",
                                             GUILDHALL_CONTENT_DIR, "--seed", "99", "--script", script.string()},
                                            work);
    ASSERT_EQ(result.status, 0) << result.err;

    std::map<std::string, nlohmann::json> widgets;
    std::istringstream lines(result.out);
    // Each printed line is one widget as JSON. They are kept by name, and a later line with the
    // same name replaces the earlier one.
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        auto widget = nlohmann::json::parse(line);
        widgets[widget["name"].get<std::string>()] = widget;
    }
    // Both met: 100 + 10, +5 each for motivation 4: 100%.
    ASSERT_TRUE(widgets.contains("QuestUnitList.successChanceText")) << result.out;
    // The sum is 100 + 10 + 5 + 5 = 120, which is cut to 100.
    EXPECT_EQ(widgets.at("QuestUnitList.successChanceText")["text"], "100%");
    EXPECT_EQ(widgets.at("QuestUnitList.slot1Name")["text"], "Aric");
    EXPECT_EQ(widgets.at("QuestUnitList.slot2Name")["text"], "Beth");
    // The quest takes two, so a third slot must not be on the screen at all.
    EXPECT_FALSE(widgets.contains("QuestUnitList.slot3"));
    EXPECT_EQ(widgets.at("QuestUnitList.row.WAR1.assignedText")["text"], "ASSIGNED");
    EXPECT_EQ(widgets.at("Quest.successChanceText")["text"], "Success Chance 100%");

    // A missing widget makes the lookup throw, which fails the test instead of measuring an empty
    // area.
    auto rectOf = [&widgets](const std::string& name) {
        const auto& w = widgets.at(name);
        return Rect{w["x"].get<float>(), w["y"].get<float>(), w["w"].get<float>(), w["h"].get<float>()};
    };
    PngPicture party(work / "party.png");
    ASSERT_TRUE(party.Ok());
    // The screen is a parchment panel over the dimmed hall, with the chance in its colour.
    const Rect panel = rectOf("QuestUnitList.panel");
    EXPECT_GT(panel.w, 800.0f);
    // The share stays well below 1 because rows, slots and text cover much of the panel.
    EXPECT_GT(party.ShareNear(panel, Style::Parchment, 60), 0.4);
    // Letters fill little of their box, so 2 percent of it in the colour for 100 is enough to
    // prove the text was drawn.
    EXPECT_GT(party.ShareNear(rectOf("QuestUnitList.successChanceText"), UtilGeneral::GetTextColorFor100Scale(100), 40),
              0.02);
    // The assigned rows are shaded over; their portraits still show through.
    EXPECT_LT(party.ShareNear(rectOf("QuestUnitList.row.WAR1"), Style::ParchmentLight, 30), 0.3);

    // The save is read with the same scrambling setting it was written with above.
    const GameData saved =
        FileDataHandler::ReadSaveText(ReadWhole(work / "data" / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
    const auto quests = saved.questsInProgress;
    ASSERT_EQ(quests.size(), 1u);
    // The party is stored in the order of the taps.
    EXPECT_EQ(quests[0].GetUnitIds(), (std::vector<std::string>{"WAR1", "FIRE2"}));
    // At a chance of 100 the outcome does not depend on the seed.
    EXPECT_TRUE(quests[0].IsSuccessful);
    EXPECT_EQ(saved.paperDecisionData, std::vector<PaperDecision>{next});
}
