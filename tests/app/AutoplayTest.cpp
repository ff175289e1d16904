#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "ChildProcess.h"
#include "app/StateInvariants.h"
#include "PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "core/StoredText.h"
#include "day/DayEndPopup.h"
#include "day/PaperDecision.h"
#include "units/UnitData.h"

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

    // One evening as printed.
    struct Evening {
        int day = 0;
        int gold = 0;
        int roster = 0;
        int fee = 0;
        int questsStarted = 0;
        int level = 0;
    };
    struct Played {
        std::vector<Evening> evenings;
        int gameOverDay = 0;  // 0: the run went on
        int gameOverFee = 0;
        std::vector<std::string> unread;
    };
    static Played Read(const std::string& out) {
        static const std::regex evening(
            R"(day (\d+) gold (\d+) roster (\d+) fee (\d+) quests started (\d+) level (\d+))");
        static const std::regex over(R"(day (\d+) game over: the fee (\d+) was not covered)");
        Played played;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_match(line, m, evening)) {
                played.evenings.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                                           std::stoi(m[5]), std::stoi(m[6])});
            } else if (played.gameOverDay == 0 && std::regex_match(line, m, over)) {
                played.gameOverDay = std::stoi(m[1]);
                played.gameOverFee = std::stoi(m[2]);
            } else {
                played.unread.push_back(line);
            }
        }
        return played;
    }

    // What every autoplay must have printed and stored: consecutive evenings from `firstDay`,
    // each with its fee, then either all `days` of them or the game over on the next day.
    void ExpectSoundRun(const ChildResult& result, int days, int firstDay = 1) const {
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.find("error"), std::string::npos) << result.err;
        const Played played = Read(result.out);
        EXPECT_TRUE(played.unread.empty()) << result.out;
        for (std::size_t i = 0; i < played.evenings.size(); ++i) {
            const Evening& e = played.evenings[i];
            EXPECT_EQ(e.day, firstDay + static_cast<int>(i)) << result.out;
            EXPECT_EQ(e.fee, DayEndPopup::GuildFeeForDay(e.day));
            EXPECT_GE(e.gold, 0);
            // Each level gained brings one more place on the roster.
            EXPECT_LE(e.roster, GameData::STARTING_UNIT_CAPACITY + e.level - 1);
            EXPECT_GE(e.level, 1);
            // The guild level never falls within a run.
            if (i > 0) {
                EXPECT_GE(e.level, played.evenings[i - 1].level) << result.out;
            }
        }

        const GameData saved = SavedState();
        EXPECT_EQ(StateInvariantFaults(saved), std::vector<std::string>{});
        const auto roster = ReadStoredList<UnitData>(saved.units);
        EXPECT_GE(saved.gold, 0);
        EXPECT_LE(static_cast<int>(roster.size()), saved.unitCapacity);
        std::set<std::string> ids;
        for (const UnitData& unit : roster) {
            EXPECT_GE(unit.Motivation, 0) << unit.Id;
            EXPECT_LE(unit.Motivation, 5) << unit.Id;
            EXPECT_TRUE(ids.insert(unit.Id).second) << unit.Id << " hired twice";
        }
        for (const PaperDecision& card : ReadStoredPaperDecisions(saved.paperDecisionData).value_or(std::vector<PaperDecision>{})) {
            if (const auto* resume = std::get_if<ResumeData>(&card)) {
                EXPECT_FALSE(ids.contains(resume->UnitData.Id)) << "a hired applicant is still in the deck";
            }
        }

        if (played.gameOverDay == 0) {
            ASSERT_EQ(static_cast<int>(played.evenings.size()), days) << result.out;
            // The night after the last evening has begun the next day.
            EXPECT_EQ(saved.day, firstDay + days);
            EXPECT_EQ(static_cast<int>(roster.size()), played.evenings.back().roster);
        } else {
            EXPECT_EQ(played.gameOverDay, firstDay + static_cast<int>(played.evenings.size())) << result.out;
            EXPECT_EQ(played.gameOverFee, DayEndPopup::GuildFeeForDay(played.gameOverDay));
            // The fee took what there was; the day stays for what comes after the game over.
            EXPECT_EQ(saved.gold, 0);
            EXPECT_EQ(saved.day, played.gameOverDay);
        }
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

// The simulated player staffs quests through the party screen and sends parties off: every
// quest started stands in the save with its party, nobody on two quests, nobody away who left.
TEST_F(AutoplayTest, ThirtyDaysOfStaffedQuestsOnSeveralSeeds) {
    for (const std::uint64_t seed : {3u, 11u, 40u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove_all(work / "data");
        const ChildResult result = Autoplay(30, seed);
        ExpectSoundRun(result, 30);
        int started = 0;
        for (const Evening& e : Read(result.out).evenings) started += e.questsStarted;
        EXPECT_GT(started, 0) << result.out;
        // No quest under way that was not started.
        EXPECT_LE(static_cast<int>(ReadStoredList<QuestData>(SavedState().questsInProgress).size()), started);
    }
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

TEST_F(AutoplayTest, AStateThatPlayCannotProduceStopsTheAutoplayLoudly) {
    // Two adventurers of one identifier, mid-day with a dealt deck. (A roster over capacity
    // no longer serves: reading the save gives it room.)
    GameData broken;
    broken.tutorialComplete = true;
    broken.day = 3;
    std::vector<UnitData> roster;
    for (int i = 0; i < 2; ++i) {
        UnitData unit;
        unit.Id = "TWIN0001";
        unit.Name = "Extra";
        unit.ImageFileName = "male1.png";
        unit.Affinities = {{AffinityType::Earth, 1}, {AffinityType::Fire, 1}};
        unit.Potential = 1;
        unit.Level = 1;
        roster.push_back(unit);
    }
    broken.units = ToCompactJson(roster);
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
