#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HomecomingQuest.h"
#include "TestGame.h"
#include "app/StateInvariants.h"
#include "core/FileDataHandler.h"
#include "quests/QuestCompleteChecker.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/QuestCompleteTracker.h"
#include "records/RecordJson.h"

// Quests coming home survive the game being killed at any instant of the viewing. The real
// game runs as a child process through a whole viewing (three quests, level-ups, both
// summaries) and ends itself (SIGKILL: no quit save) at each of its saves. The save file must
// then hold one of three whole states: the morning before anything was shown, the viewing
// stored with the quests taken out of the list under way and nothing applied, or every result
// applied once. Then the game is started again on that file and the viewing watched to its
// end: the guild must be exactly as after an uninterrupted viewing of the same seed.
namespace {

constexpr int START_GOLD = 400;
constexpr std::uint64_t SEED = 9;

UnitData Traveller(int i) {
    UnitData unit;
    unit.Id = TravellerId(i);
    unit.Name = "Traveller " + std::to_string(i);
    unit.Class = static_cast<UnitClass>(i % 4);
    unit.ImageFileName = "female" + std::to_string(i + 1) + ".png";
    unit.Level = 1 + i % 2;
    unit.Experience = 1;
    unit.Affinities = {{AffinityType::Earth, 2}, {AffinityType::Water, 1}};
    unit.Potential = 1 + i % 3;
    unit.Motivation = 4;
    return unit;
}

std::vector<QuestData> Journeys() {
    return {Journey("Goblin Cave", true, {0, 1}, 150, 9), Journey("Haunted Mill", false, {2}, 500, 9),
            Journey("Bandit Camp", true, {3, 4}, 220, 14)};
}

// Watches every reveal to its end and closes both summaries.
std::string Script() {
    std::string script = "until QuestCompleteChecker.skipButton\n";
    for (int i = 0; i < 3; ++i) script += "until QuestCompleteChecker.continueButton\nwait 2\ntap QuestCompleteChecker.continueButton\n";
    script += "until QuestCompleteChecker.levelledSummaryCloseButton\nwait 0.5\ntap QuestCompleteChecker.levelledSummaryCloseButton\n";
    script += "wait 0.5\ntap QuestCompleteChecker.questSummaryCloseButton\nwait 1\nquit\n";
    return script;
}

class QuestResolutionCrashTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        std::ofstream(dir / "viewing.txt") << Script();
    }

    std::filesystem::path Data() const { return dir / "data"; }

    void PrepareMorning() const {
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        GameData morning;
        morning.tutorialComplete = true;
        morning.day = 5;
        morning.gold = START_GOLD;
        morning.unitCapacity = 10;
        std::vector<UnitData> roster;
        for (int i = 0; i < 5; ++i) roster.push_back(Traveller(i));
        morning.units = roster;
        morning.questsInProgress = Journeys();
        morning.dayEndData = DayEndData{};
        // A guild at level 1 with its objectives, as every game has one from its first start: a
        // morning without one would draw them at start-up, and a game killed after that first
        // save would meet a later morning with different draws.
        GuildData guild;
        guild.Level = 1;
        guild.ObjectiveInfos = {{ObjectiveType::HireUnit, 5}, {ObjectiveType::EarnGold, 2000}};
        morning.guildData = guild;
        ASSERT_TRUE(FileDataHandler(Data(), "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(morning));
    }

    std::vector<std::string> Arguments() const {
        return {"--headless", "--seed", std::to_string(SEED), "--data-dir", Data().string(), "--content-dir",
                GUILDHALL_CONTENT_DIR, "--script", (dir / "viewing.txt").string()};
    }

    GameData Saved() const { return FileDataHandler::ReadSaveText(ReadWhole(Data() / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT); }

    // The parts of the state a viewing changes.
    struct Outcome {
        RecordList<UnitData> units;
        RecordList<QuestData> questsInProgress;
        RecordList<AchievementData> achievements;
        std::optional<DayEndData> dayEnd;
        int gold = 0;
        bool operator==(const Outcome&) const = default;
    };
    static Outcome OutcomeOf(const GameData& state) {
        return {state.units, state.questsInProgress, state.achievementData, state.dayEndData, state.gold};
    }

    // Which whole state the file holds; a failure when it is none.
    std::string WholeStateOf(const GameData& saved, const GameData& morning, const Outcome& applied) {
        for (const auto& fault : StateInvariantFaults(saved)) ADD_FAILURE() << fault;
        const auto tracker = saved.questCompleteTracker;
        if (!tracker) {
            if (OutcomeOf(saved) == OutcomeOf(morning)) return "morning";
            EXPECT_EQ(OutcomeOf(saved), applied) << "neither the morning nor the applied results";
            return "applied";
        }
        // Stored, nothing applied yet: the quests are out of the list, the guild unchanged.
        EXPECT_TRUE(saved.questsInProgress.empty());
        EXPECT_EQ(saved.units, morning.units);
        EXPECT_EQ(saved.gold, morning.gold);
        EXPECT_EQ(saved.achievementData, morning.achievementData);
        EXPECT_EQ(tracker->CompletedQuest, Journeys());
        EXPECT_GE(tracker->QuestViewedIndex, 0);
        EXPECT_LE(tracker->QuestViewedIndex, 3);
        return "viewed " + std::to_string(tracker->QuestViewedIndex);
    }

    // The game started again on the folder, the rest of the viewing watched through.
    void Resume() {
        const auto saved = dir;
        dir = Data();
        Start(SEED);
        for (int guard = 0; guard < 200 && QuestCompleteChecker::IsCompletedQuestBeingShown(); ++guard) {
            Frames(1);
            for (const char* button : {"QuestCompleteChecker.questSummaryCloseButton",
                                       "QuestCompleteChecker.levelledSummaryCloseButton",
                                       "QuestCompleteChecker.continueButton", "QuestCompleteChecker.skipButton"}) {
                if (!Widget(button).is_null()) {
                    Tap(button);
                    break;
                }
            }
        }
        EXPECT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
        // As long after the close as the uninterrupted run: the objective check that the close
        // starts has the same time to act in both.
        Frames(60);
        Quit();
        Stop();
        dir = saved;
    }
};

} // namespace

TEST_F(QuestResolutionCrashTest, AViewingKilledAtAnyInstantResumesAndAppliesEverythingOnce) {
    PrepareMorning();
    const GameData morning = Saved();
    const ChildResult whole = RunGuildhall(Arguments(), dir);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const Outcome applied = OutcomeOf(Saved());
    ASSERT_FALSE(Saved().questCompleteTracker.has_value());
    ASSERT_NE(applied.gold, morning.gold);  // the viewing was closed and paid

    // Killed at each of its saves, as it is handed to the writer and once it is on disk.
    std::map<std::string, int> written;
    std::string order;
    const long long saves = KillAtEverySave(Arguments(), dir, [this] { PrepareMorning(); }, [&](long long save, KillPoint point) {
        const std::string state = WholeStateOf(Saved(), morning, applied);
        if (point == KillPoint::Written) {
            ++written[state];
            order += state + "; ";
        }
        if (HasFailure()) {
            ADD_FAILURE() << "killed at " << Describe(save, point) << " in state " << state;
            return;
        }
        Resume();
        EXPECT_EQ(OutcomeOf(Saved()), applied) << "resumed from " << state;
        EXPECT_FALSE(Saved().questCompleteTracker.has_value());
    });
    ASSERT_FALSE(HasFailure());

    std::string spread;
    for (const auto& [state, count] : written) spread += state + ": " + std::to_string(count) + "; ";
    RecordProperty("states_after_kills", spread);
    std::printf("states the %lld saves left: %s\n", saves, order.c_str());
    // Every whole state of the viewing is some save's: the stored viewing at each quest shown,
    // and the results applied.
    for (int viewed = 0; viewed <= 3; ++viewed) {
        EXPECT_EQ(written.count("viewed " + std::to_string(viewed)), 1u) << "viewed " << viewed << "; " << spread;
    }
    EXPECT_EQ(written.count("applied"), 1u) << spread;
}
