#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "ChildProcess.h"
#include "PngPicture.h"
#include "app/StateInvariants.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "day/GameOver.h"
#include "records/GuildData.h"
#include "records/PaperDecision.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/RuleSettings.h"
#include "records/UnitData.h"

// The game playing itself for days on end through the real executable: every evening is
// printed, nothing ever raises a game error, and the save file it leaves is sound.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        for (auto& c : name) {
            if (c == '/') c = '_';
        }
        work = std::filesystem::temp_directory_path() / ("guildhall-autoplay-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    ChildResult Autoplay(int days, std::uint64_t seed, std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--autoplay",    std::to_string(days),  "--seed", std::to_string(seed),
                                      "--data-dir",    (work / "data").string(),
                                      "--content-dir", GUILDHALL_CONTENT_DIR};
        args.insert(args.end(), more.begin(), more.end());
        return RunGuildhall(args, work);
    }

    GameData SavedState() const {
        return FileDataHandler::ReadSaveText(ReadWhole(work / "data" / "data.game"), SCRAMBLE_SAVE_BY_DEFAULT);
    }

    // What the autoplay printed, line by line.
    struct Evening {
        int day = 0;
        int gold = 0;
        int roster = 0;
        int fee = 0;
        int questsStarted = 0;
        int succeeded = 0;
        int failed = 0;
        int level = 0;
    };
    struct Played {
        std::vector<Evening> evenings;
        int gameOvers = 0;       // unpaid evenings
        int secondChances = 0;
        int runsEnded = 0;
        std::vector<int> runStartCapacities;
        std::vector<std::string> unread;
        std::vector<std::string> faults;  // lines out of the order play must follow
        int nextDay = 0;                  // the day after the last line
    };
    static Played Read(const std::string& out, int firstDay = 1) {
        static const std::regex evening(
            R"(day (\d+) gold (\d+) roster (\d+) fee (\d+) quests started (\d+) succeeded (\d+) failed (\d+) level (\d+))");
        static const std::regex over(R"(day (\d+) game over: the fee (\d+) was not covered)");
        static const std::regex chance(R"(day (\d+) second chance: gold (\d+))");
        static const std::regex ended(R"(run (\d+) ended on day (\d+))");
        static const std::regex begins(R"(run (\d+) begins: gold (\d+) roster (\d+) capacity (\d+) perks (\S+))");
        Played played;
        int day = firstDay;
        int run = 1;
        int overDay = 0;
        int capacity = Rules().STARTING_UNIT_CAPACITY;
        int level = 1;
        std::istringstream lines(out);
        std::string line;
        const auto fault = [&](const std::string& why) { played.faults.push_back(line + ": " + why); };
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_match(line, m, evening)) {
                played.evenings.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                                           std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]), std::stoi(m[8])});
                const Evening& e = played.evenings.back();
                if (overDay != 0) fault("an evening before the game over was played through");
                if (e.day != day) fault("expected day " + std::to_string(day));
                if (e.fee != DayEndPopup::GuildFeeForDay(e.day)) fault("the wrong fee");
                // Each level gained brings one more place on the roster.
                if (e.roster > capacity + e.level - 1) fault("more adventurers than places");
                // The guild level never falls within a run.
                if (e.level < std::max(level, 1)) fault("the guild level fell");
                level = e.level;
                ++day;
            } else if (std::regex_match(line, m, over)) {
                ++played.gameOvers;
                if (std::stoi(m[1]) != day) fault("expected day " + std::to_string(day));
                if (std::stoi(m[2]) != DayEndPopup::GuildFeeForDay(day)) fault("the wrong fee");
                overDay = day;
            } else if (std::regex_match(line, m, chance)) {
                ++played.secondChances;
                if (std::stoi(m[1]) != overDay) fault("a second chance without its game over");
                if (std::stoi(m[2]) < GameOver::EmergencyFund(overDay)) fault("less than the emergency fund");
                overDay = 0;
                ++day;
            } else if (std::regex_match(line, m, ended)) {
                ++played.runsEnded;
                if (std::stoi(m[1]) != run || std::stoi(m[2]) != overDay) fault("not the run or the day that ended");
            } else if (std::regex_match(line, m, begins)) {
                if (std::stoi(m[1]) != run + 1 || overDay == 0) fault("a run begun without the last one ending");
                if (std::stoi(m[2]) < Rules().STARTING_GOLD) fault("less than the starting gold");
                capacity = std::stoi(m[4]);
                played.runStartCapacities.push_back(capacity);
                ++run;
                overDay = 0;
                day = 1;
                level = 1;
            } else {
                played.unread.push_back(line);
            }
        }
        played.nextDay = day;
        return played;
    }

    // What every autoplay must have printed and stored: evenings day after day from
    // `firstDay`, each with its fee, the game overs and new runs in between, and all `days`
    // evenings paid; the save file sound and on the day after the last evening.
    void ExpectSoundRun(const ChildResult& result, int days, int firstDay = 1) const {
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.find("error"), std::string::npos) << result.err;
        const Played played = Read(result.out, firstDay);
        EXPECT_TRUE(played.unread.empty()) << result.out;
        for (const auto& fault : played.faults) ADD_FAILURE() << fault << "\n" << result.out;
        EXPECT_GE(played.gameOvers, played.secondChances + played.runsEnded);
        ASSERT_EQ(static_cast<int>(played.evenings.size()), days) << result.out;

        const GameData saved = SavedState();
        EXPECT_EQ(StateInvariantFaults(saved), std::vector<std::string>{});
        const auto roster = saved.units;
        EXPECT_GE(saved.gold, 0);
        EXPECT_LE(static_cast<int>(roster.size()), saved.unitCapacity);
        std::set<std::string> ids;
        for (const UnitData& unit : roster) {
            EXPECT_GE(unit.Motivation, 0) << unit.Id;
            EXPECT_LE(unit.Motivation, 5) << unit.Id;
            EXPECT_TRUE(ids.insert(unit.Id).second) << unit.Id << " hired twice";
        }
        for (const PaperDecision& card : saved.paperDecisionData.value_or(std::vector<PaperDecision>{})) {
            if (const auto* resume = std::get_if<ResumeData>(&card)) {
                EXPECT_FALSE(ids.contains(resume->UnitData.Id)) << "a hired applicant is still in the deck";
            }
        }
        // The night after the last evening has begun the next day.
        EXPECT_EQ(saved.day, played.nextDay);
        EXPECT_EQ(static_cast<int>(roster.size()), played.evenings.back().roster);
    }

    std::filesystem::path work;
};

TEST_F(AutoplayTest, FifteenDaysOnSeveralSeedsPlayCleanly) {
    for (const std::uint64_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove_all(work / "data");
        const ChildResult result = Autoplay(15, seed);
        ExpectSoundRun(result, 15);
        // The first evenings are always paid: the guild starts with gold for a week of fees.
        EXPECT_GE(Read(result.out).evenings.size(), 4u) << result.out;
    }
}

TEST_F(AutoplayTest, PlaysOnThroughGameOversIntoTheNextRuns) {
    // A guild past its tutorial on the morning of day 20 without a coin: the evening's fee takes
    // the emergency fund (day 20), the fees after it outrun the fund (day 29), and the next run
    // starts with the perks its achievements buy.
    GameData broke;
    broke.tutorialComplete = true;
    broke.day = 20;
    broke.gold = 0;
    std::filesystem::create_directories(work / "data");
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(broke));
    const ChildResult result = Autoplay(12, 1);
    ExpectSoundRun(result, 12, 20);
    const Played played = Read(result.out, 20);
    EXPECT_GE(played.gameOvers, 2) << result.out;
    EXPECT_GE(played.secondChances, 1) << result.out;
    EXPECT_GE(played.runsEnded, 1) << result.out;
    ASSERT_FALSE(played.runStartCapacities.empty()) << result.out;
    // The achievements the game overs raised are kept into the new run.
    const auto achievements = SavedState().achievementData;
    const auto gameOvers = std::ranges::find(achievements, Achievement::GameOversCount, &AchievementData::Achievement);
    ASSERT_NE(gameOvers, achievements.end());
    EXPECT_EQ(gameOvers->Progress, played.runsEnded);
}

// The simulated player staffs quests through the party screen and sends parties off: every
// quest started stands in the save with its party, nobody on two quests, nobody away who left.
TEST_F(AutoplayTest, ThirtyDaysOfStaffedQuestsOnSeveralSeeds) {
    // On seed 11 a level-up comes up over the party screen on day 22.
    for (const std::uint64_t seed : {3u, 11u, 40u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove_all(work / "data");
        const ChildResult result = Autoplay(30, seed);
        ExpectSoundRun(result, 30);
        int started = 0;
        int home = 0;
        for (const Evening& e : Read(result.out).evenings) {
            started += e.questsStarted;
            home += e.succeeded + e.failed;
        }
        EXPECT_GT(started, 0) << result.out;
        EXPECT_GT(home, 0) << result.out;
        // Every quest started is home, still under way, or in the viewing of the last morning:
        // none lost, none resolved twice. (A game-over line counts no quests, and a new run
        // starts without the old run's: a seed with a game over is left out of the sum.)
        if (Read(result.out).gameOvers != 0) continue;
        const GameData saved = SavedState();
        const auto viewing = saved.questCompleteTracker;
        const int beingViewed = viewing ? static_cast<int>(viewing->CompletedQuest.size()) : 0;
        EXPECT_EQ(home + beingViewed + static_cast<int>(saved.questsInProgress.size()), started)
            << result.out;
    }
}

// Turning the applicant away meets the guild's last objective: the level-up scene comes up a
// moment after the quest card behind it is ready. On a slow device (ten frames a second) that
// is while the simulated player fills the party screen, and the scene takes the taps meant for
// the rows beneath it: the player sees the scene through and taps again, so the quest goes with
// the party the player weighed, at the chance it was weighed at.
TEST_F(AutoplayTest, ALevelUpOverThePartyScreenDoesNotLoseThePartysMembers) {
    GameData guild;
    guild.tutorialComplete = true;
    guild.day = 3;
    guild.gold = 400;
    GuildData level;
    level.Level = 2;
    level.ObjectiveInfos = {{ObjectiveType::PaperDecision, 1}};
    guild.guildData = level;
    guild.unitCapacity = 4;  // the places of level 2
    std::vector<UnitData> roster;
    for (const char* id : {"EARTH001", "EARTH002", "EARTH003", "EARTH004"}) {
        UnitData unit;
        unit.Id = id;
        unit.Name = id;
        unit.ImageFileName = "male1.png";
        unit.Affinities = {{AffinityType::Earth, 2}, {AffinityType::Fire, 1}};
        unit.Potential = 1;
        unit.Level = 1;
        unit.Motivation = 5;
        roster.push_back(unit);
    }
    guild.units = roster;
    // Too dear to hire.
    ResumeData applicant;
    applicant.UnitData = roster[0];
    applicant.UnitData.Id = "DEARHIRE";
    applicant.UnitData.HireCost = 5000;
    // Only the four of them together bring the earth the quest asks for.
    QuestData dig;
    dig.JobName = "Dig the well";
    dig.RewardGold = 300;
    dig.RewardExp = 2;
    dig.PartyLimit = 4;
    dig.Difficulty = 1;
    dig.Time = 1;
    dig.ReqEarth = 8;
    guild.paperDecisionData = std::vector<PaperDecision>{applicant, dig};
    std::filesystem::create_directories(work / "data");
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(guild));

    const ChildResult result = Autoplay(1, 1, {"--frame-dt", "0.1"});
    ExpectSoundRun(result, 1, 3);
    const GameData saved = SavedState();
    EXPECT_EQ(saved.guildData.value_or(GuildData{}).Level, 3) << "the level-up came";
    const auto sent = saved.questsInProgress;
    ASSERT_EQ(sent.size(), 1u) << result.out;
    EXPECT_EQ(sent[0].GetUnitIds(), (std::vector<std::string>{"EARTH001", "EARTH002", "EARTH003", "EARTH004"}));
    EXPECT_EQ(sent[0].SuccessChance, 100);
}

TEST_F(AutoplayTest, AnotherAutoplayCarriesOnWhereTheLastOneStopped) {
    // A guild past its tutorial (until then every launch starts the guild afresh).
    GameData guild;
    guild.tutorialComplete = true;
    std::filesystem::create_directories(work / "data");
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(guild));

    const ChildResult first = Autoplay(2, 5);
    ExpectSoundRun(first, 2);
    const ChildResult second = Autoplay(2, 6);
    ExpectSoundRun(second, 2, 3);
}

TEST_F(AutoplayTest, QuestsComingHomeAreWatchedThroughAndCountedInTheEveningLine) {
    // A guild whose save holds two quests finished on the morning it is opened, and one that
    // comes home the morning after.
    GameData guild;
    guild.tutorialComplete = true;
    guild.day = 3;
    std::vector<UnitData> roster;
    std::vector<QuestData> quests;
    for (int i = 0; i < 3; ++i) {
        UnitData unit;
        unit.Id = "AWAY000" + std::to_string(i);
        unit.Name = "Traveller";
        unit.ImageFileName = "female2.png";
        unit.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 1}};
        unit.Potential = 3;
        unit.Level = 1;
        unit.Experience = 2;
        roster.push_back(unit);
        QuestData quest;
        quest.JobName = "Errand " + std::to_string(i);
        quest.RewardGold = 100;
        quest.RewardExp = 20;  // several levels at once
        quest.PartyLimit = 1;
        quest.Difficulty = 1;
        quest.Time = 2;
        quest.DaysElapsed = i == 2 ? 1 : 2;
        quest.SuccessChance = 60;
        quest.IsSuccessful = i != 1;
        quest.Unit1Id = unit.Id;
        quests.push_back(quest);
    }
    guild.units = roster;
    guild.questsInProgress = quests;
    std::filesystem::create_directories(work / "data");
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(guild));

    const ChildResult result = Autoplay(2, 11);
    ExpectSoundRun(result, 2, 3);
    const Played played = Read(result.out);
    ASSERT_EQ(played.evenings.size(), 2u) << result.out;
    EXPECT_EQ(played.evenings[0].succeeded, 1);
    EXPECT_EQ(played.evenings[0].failed, 1);
    EXPECT_EQ(played.evenings[1].succeeded, 1);
    EXPECT_EQ(played.evenings[1].failed, 0);
    const GameData saved = SavedState();
    // The errands are all home; what is under way now was sent by the simulated player.
    for (const QuestData& quest : saved.questsInProgress) {
        EXPECT_FALSE(quest.JobName.starts_with("Errand")) << quest.JobName;
    }
    EXPECT_FALSE(saved.questCompleteTracker.has_value());
}

TEST_F(AutoplayTest, EveryEveningIsPicturedWithShots) {
    const ChildResult result = Autoplay(2, 3, {"--shots", (work / "shots").string()});
    ExpectSoundRun(result, 2);
    for (const char* file : {"day1.png", "day2.png"}) {
        const PngPicture picture(work / "shots" / file);
        ASSERT_TRUE(picture.Ok()) << file;
        EXPECT_EQ(picture.Width(), 1080);
        EXPECT_EQ(picture.Height(), 1920);
    }
}

TEST_F(AutoplayTest, AFreshGuildPlaysTheTutorialFirstAndLeavesItsSecondDayAsTheTutorialMadeIt) {
    const ChildResult result = Autoplay(1, 5, {"--shots", (work / "shots").string()});
    ExpectSoundRun(result, 1);
    // The first evening: Lance hired free, sent on the boar hunt, the fee paid from the 1000.
    const Played played = Read(result.out);
    ASSERT_EQ(played.evenings.size(), 1u);
    EXPECT_EQ(played.evenings[0].gold, 1000 - 50);
    EXPECT_EQ(played.evenings[0].roster, 1);
    EXPECT_EQ(played.evenings[0].questsStarted, 1);

    // Day 2, the objectives introduced and the game handed over.
    const GameData saved = SavedState();
    EXPECT_TRUE(saved.tutorialComplete);
    EXPECT_EQ(saved.day, 2);
    const auto roster = saved.units;
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster[0].Id, "TUTORIALUNIT");
    EXPECT_EQ(roster[0].Name, "Lance");
    EXPECT_EQ(roster[0].Class, UnitClass::Warrior);
    EXPECT_TRUE(saved.paperDecisionData.has_value()) << "the second day's deck is dealt";
    // The boar hunt came home at the start of day 2, a success paying 200 gold.
    EXPECT_EQ(saved.gold, 1000 - 50 + 200);
    EXPECT_TRUE(saved.questsInProgress.empty());

    // A picture of every step of the tutorial, and of the evening.
    for (const char* file : {"tutorial01-assistant.png", "tutorial02-first-applicant.png", "tutorial03-first-quest.png",
                             "tutorial04-party.png", "tutorial05-first-request.png", "tutorial06-motivation.png",
                             "tutorial07-objectives.png", "tutorial08-handed-over.png", "day1.png"}) {
        const PngPicture picture(work / "shots" / file);
        EXPECT_TRUE(picture.Ok()) << file;
    }
}

TEST_F(AutoplayTest, AStateThatPlayCannotProduceStopsTheAutoplayLoudly) {
    // A quest under way with an adventurer who is not on the roster. (A roster over capacity
    // or an adventurer on it twice no longer serves: reading the save repairs them.)
    GameData broken;
    broken.tutorialComplete = true;
    broken.day = 3;
    UnitData unit;
    unit.Id = "HOME0001";
    unit.Name = "Extra";
    unit.ImageFileName = "male1.png";
    unit.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 1}};
    unit.Potential = 1;
    unit.Level = 1;
    broken.units = std::vector<UnitData>{unit};
    QuestData away;
    away.JobName = "Guard the caravan";
    away.Difficulty = 1;
    away.Time = 3;
    away.PartyLimit = 2;
    away.Unit1Id = "GONE0001";
    broken.questsInProgress = std::vector<QuestData>{away};
    std::filesystem::create_directories(work / "data");
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(broken));

    const ChildResult result = Autoplay(3, 1);
    EXPECT_EQ(result.status, 3) << result.out << result.err;
    EXPECT_NE(result.err.find("autoplay failed"), std::string::npos) << result.err;
    EXPECT_TRUE(Read(result.out).evenings.empty()) << result.out;
}

TEST_F(AutoplayTest, BadDaysAreRefused) {
    for (const char* days : {"0", "-2", "many"}) {
        const ChildResult result = RunGuildhall({"--autoplay", days, "--content-dir", GUILDHALL_CONTENT_DIR}, work);
        EXPECT_EQ(result.status, 2) << days;
        EXPECT_NE(result.err.find("--autoplay"), std::string::npos) << result.err;
    }
    const ChildResult shots = RunGuildhall({"--shots", (work / "s").string()}, work);
    EXPECT_EQ(shots.status, 2);
    EXPECT_NE(shots.err.find("--autoplay"), std::string::npos) << shots.err;
}

TEST_F(AutoplayTest, ASeedOutOfRangeIsRefusedAndOneInRangeIsReadAsEver) {
    for (const char* seed : {"-1", "18446744073709551616", " -3", "1e3"}) {
        SCOPED_TRACE(seed);
        const std::string refusal = std::string("--seed: the seed must be a whole number from 0 to 18446744073709551615, not \"") +
                                    seed + "\"";
        for (const auto& command : std::vector<std::vector<std::string>>{
                 {"--autoplay", "1", "--seed", seed},
                 {"--headless", "--seed", seed, "--script", "-"},
                 {"sim", "--runs", "1", "--seed", seed, "--out", (work / "sim").string()},
             }) {
            const ChildResult result = RunGuildhall(command, work);
            EXPECT_EQ(result.status, 2) << command.front();
            EXPECT_NE(result.err.find(refusal), std::string::npos) << result.err;
            EXPECT_TRUE(result.out.empty()) << result.out;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(work / "sim"));

    // The largest seed is taken, and a seed is read as the command line has always read it.
    const auto withSeed = [&](const std::string& seed) {
        std::filesystem::remove_all(work / "data");
        return RunGuildhall({"--autoplay", "1", "--seed", seed, "--data-dir", (work / "data").string(), "--content-dir",
                             GUILDHALL_CONTENT_DIR},
                            work);
    };
    EXPECT_EQ(withSeed("18446744073709551615").status, 0);
    const ChildResult decimal = withSeed("16");
    ASSERT_EQ(decimal.status, 0) << decimal.err;
    for (const char* same : {"0x10", "020", "+16"}) {
        const ChildResult other = withSeed(same);
        ASSERT_EQ(other.status, 0) << same << other.err;
        EXPECT_EQ(other.out, decimal.out) << same;
    }
}

namespace {
// A guild past its tutorial on day 6, rich enough for a few evenings: four adventurers on
// five places, no guild record yet (level 1).
GameData RepairableGuild() {
    GameData data;
    data.tutorialComplete = true;
    data.day = 6;
    data.gold = 5000;
    data.dailyBonusRewarded = true;
    std::vector<UnitData> roster;
    for (const char* id : {"ANNA0001", "BRAM0002", "CORA0003", "DIRK0004"}) {
        UnitData unit;
        unit.Id = id;
        unit.Name = std::string("Adventurer ") + id;
        unit.Class = static_cast<UnitClass>(roster.size() % 4);
        unit.ImageFileName = "male" + std::to_string(roster.size() + 2) + ".png";
        unit.Level = 3;
        unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Fire, 3}};
        unit.Potential = 2;
        unit.HireCost = 150;
        roster.push_back(unit);
    }
    data.units = roster;
    data.unitCapacity = 5;
    data.unitSlotsBought = 2;
    data.achievementData = NewAchievementList();
    data.dayEndData = DayEndData{};
    return data;
}

struct RepairedStart {
    const char* name;
    std::function<void(GameData&)> damage;
    const char* repaired;
};
void PrintTo(const RepairedStart& start, std::ostream* out) { *out << start.name; }
} // namespace

class AutoplayAfterARepairTest : public AutoplayTest, public ::testing::WithParamInterface<RepairedStart> {};

// Play goes on from whatever a repair made of a save: the simulated player's own checks hold the
// roster places it began with, and the last day's nights are nights although they leave the
// day's number as it is.
TEST_P(AutoplayAfterARepairTest, PlaysOn) {
    GameData data = RepairableGuild();
    GetParam().damage(data);
    std::filesystem::create_directories(work / "data");
    ASSERT_TRUE(FileDataHandler(work / "data", "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data));

    const ChildResult result = Autoplay(3, 11);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.err.find(std::string("Repaired the save file ")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().repaired), std::string::npos) << result.err;
    static const std::regex paid(R"(day \d+ gold \d+ roster \d+ fee \d+ .*)");
    int evenings = 0;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) evenings += std::regex_match(line, paid) ? 1 : 0;
    EXPECT_EQ(evenings, 3) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, AutoplayAfterARepairTest,
    ::testing::Values(
        RepairedStart{"ARosterLargerThanItsPlaces", [](GameData& d) { d.unitCapacity = 1; },
                      "unitCapacity 1 raised to the roster of 4"},
        RepairedStart{"MorePlacesBoughtThanOffered", [](GameData& d) { d.unitSlotsBought = 5000; },
                      "unitSlotsBought 5000 set to 40"},
        RepairedStart{"AGuildPastItsLastLevel",
                      [](GameData& d) {
                          d.guildData = GuildData{500, 0, 0, {{ObjectiveType::HireUnit, 3}}};
                      },
                      "the level 500 is outside 1 .. 100"},
        RepairedStart{"TheLastDayWithTheFeePaid",
                      [](GameData& d) {
                          d.day = INT_MAX;
                          d.gold = 2000000000;
                      },
                      "day 2147483647 set to 100000"},
        RepairedStart{"TheLastDayWithTheFeeUnpaid",
                      [](GameData& d) {
                          d.day = MAX_DAY + 1;
                          d.gold = 10;
                      },
                      "day 100001 set to 100000"}),
    [](const auto& info) { return std::string(info.param.name); });
