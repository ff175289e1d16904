#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ChildProcess.h"
#include "app/StateInvariants.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "records/DayEndData.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "requests/RequestDataManager.h"

// A player's decisions reach the save file whole, whenever the game is killed. The real game
// runs as a child process through a day of hires, request answers and a paid evening, and ends
// itself (SIGKILL: no quit save, no destructor) at each of its saves, as the save is handed to
// the writer and once it is on disk. After every kill the save file must read back, and hold
// exactly the state after some number of whole decisions (each of them is left by some save):
// the gold, the roster, the day's breakdown and the remaining deck all agree. A torn decision
// (gold paid without the adventurer, an adventurer without the deck advanced) matches no such
// state. Then the game carries on from that file.
namespace {

constexpr int START_GOLD = 1000;
constexpr int DAY = 2;

UnitData Applicant(int i, int hireCost) {
    UnitData unit;
    unit.Id = "CRASH00" + std::to_string(i);
    unit.Name = "Applicant " + std::to_string(i);
    unit.Class = static_cast<UnitClass>(i % 4);
    unit.ImageFileName = (i % 2 ? "female" : "male") + std::to_string(i) + ".png";
    unit.Level = 1;
    unit.Affinities = {{AffinityType::Earth, 1 + i % 3}, {AffinityType::Fire, 1}};
    unit.Potential = 1 + i % 3;
    unit.Motivation = 3;
    unit.HireCost = hireCost;
    return unit;
}

ResumeData Resume(int i, int hireCost) {
    ResumeData resume;
    resume.UnitData = Applicant(i, hireCost);
    return resume;
}

// A request of the assistant: its gold moves are all the test needs to follow.
RequestData Request(int goldCost, RequestRewardType accept, int acceptAmount, RequestRewardType reject, int rejectAmount) {
    RequestData request;
    request.UnitDataId = RequestDataManager::ASSISTANT_ID;
    request.Text = "Could you spare a moment for the guild's books?";
    request.RequirementType = goldCost > 0 ? RequestRequirementType::Gold : RequestRequirementType::None;
    request.RequirementAmount = goldCost;
    request.AcceptResultType = accept;
    request.AcceptResultAmount = acceptAmount;
    request.AcceptMessage = "Thank you!";
    request.RejectResultType = reject;
    request.RejectResultAmount = rejectAmount;
    request.RejectMessage = "Maybe next time.";
    return request;
}

QuestData Quest() {
    QuestData quest;
    quest.JobName = "Slay the dragon";
    quest.RewardGold = 300;
    quest.RewardExp = 5;
    quest.PartyLimit = 2;
    quest.Difficulty = 1;
    quest.Time = 2;
    quest.ReqEarth = 2;
    return quest;
}

// One card of the day and the way the player swipes it.
struct Step {
    PaperDecision card;
    bool accept;
};

std::vector<Step> DayPlan() {
    using R = RequestRewardType;
    return {
        {Resume(1, 150), true},                               // hired
        {Request(100, R::GoldUp, 160, R::None, 0), true},     // an investment that pays back
        {Resume(2, 200), false},                              // let go
        {Request(0, R::GoldUp, 50, R::GoldUp, 50), true},     // a gift either way
        {Quest(), false},                                     // no party to send
        {Resume(3, 120), true},                               // hired
        {Request(80, R::None, 0, R::GoldDown, 30), true},     // paid for
        {Request(0, R::GoldDown, 40, R::GoldDown, 30), false}, // the smaller loss
    };
}

// The state of the day after some number of whole decisions, as far as gold and hiring go.
struct Whole {
    int gold = START_GOLD;
    std::vector<UnitData> hired;
    DayEndData breakdown;
    std::vector<PaperDecision> deck;
};

int GoldOf(RequestRewardType type, int amount) {
    if (type == RequestRewardType::GoldUp) return amount;
    if (type == RequestRewardType::GoldDown) return -amount;
    return 0;
}

std::vector<Whole> WholeStates(const std::vector<Step>& plan) {
    std::vector<Whole> states;
    Whole state;
    for (const Step& step : plan) state.deck.push_back(step.card);
    states.push_back(state);
    for (const Step& step : plan) {
        if (const auto* resume = std::get_if<ResumeData>(&step.card); resume && step.accept) {
            state.gold -= resume->UnitData.HireCost;
            state.breakdown.HiringGold -= resume->UnitData.HireCost;
            state.hired.push_back(resume->UnitData);
        } else if (const auto* request = std::get_if<RequestData>(&step.card)) {
            int change = 0;
            if (step.accept) {
                change = -request->RequirementAmount + GoldOf(request->AcceptResultType, request->AcceptResultAmount);
            } else {
                change = GoldOf(request->RejectResultType, request->RejectResultAmount);
            }
            state.gold += change;
            state.breakdown.RequestGold += change;
        }
        state.deck.erase(state.deck.begin());
        states.push_back(state);
    }
    return states;
}

// The headless script that plays the plan, then sits through the evening and the night.
std::string Script(const std::vector<Step>& plan) {
    std::string script = "wait 2.5\n";
    for (const Step& step : plan) script += std::string(step.accept ? "swipe right" : "swipe left") + "\nwait 0.6\n";
    script += "wait 15\nquit\n";
    return script;
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = std::filesystem::temp_directory_path() / ("guildhall-crash-" + std::to_string(::getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        plan = DayPlan();
        states = WholeStates(plan);
        std::ofstream(work / "day.txt") << Script(plan);
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    std::filesystem::path Data() const { return work / "data"; }

    // A guild past its tutorial on the morning of day 2, with the plan's cards dealt.
    void PrepareMorning() const {
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        GameData morning;
        morning.tutorialComplete = true;
        morning.day = DAY;
        morning.gold = START_GOLD;
        morning.dayEndData = DayEndData{};
        morning.paperDecisionData = states.front().deck;
        ASSERT_TRUE(FileDataHandler(Data(), "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(morning));
    }

    std::vector<std::string> ScriptArguments() const {
        return {"--headless", "--seed", "9", "--data-dir", Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                "--script", (work / "day.txt").string()};
    }

    // The file as the game's own loader finds it: it must be there and trusted, never put
    // aside as unreadable.
    GameData LoadSaved() const {
        const std::string text = ReadWhole(Data() / "data.game");
        GameData state;
        try {
            state = FileDataHandler::ReadSaveText(text, SCRAMBLE_SAVE_BY_DEFAULT);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the save file is torn: " << error.what();
        }
        FileDataHandler handler(Data(), "data.game", SCRAMBLE_SAVE_BY_DEFAULT);
        EXPECT_TRUE(handler.Load().has_value()) << "the loader refused the save file";
        return state;
    }

    static std::string Ids(const std::vector<UnitData>& units) {
        std::string text;
        for (const auto& unit : units) text += unit.Id + "(" + std::to_string(unit.HireCost) + ") ";
        return text;
    }

    // Which whole state the file holds: "k decisions", "paid evening" or "next day". Adds a
    // failure when it is none of them.
    std::string WholeStateOf(const GameData& saved) const {
        for (const auto& fault : StateInvariantFaults(saved)) ADD_FAILURE() << fault;
        const auto roster = saved.units.ToVector();
        const DayEndData breakdown = saved.dayEndData.value_or(DayEndData{});
        const auto deck = saved.paperDecisionData;
        const Whole& evening = states.back();
        const int hiredCost = std::accumulate(roster.begin(), roster.end(), 0,
                                              [](int sum, const UnitData& unit) { return sum + unit.HireCost; });

        if (saved.day == DAY && deck) {
            // During the day: the deck tells how many cards were decided, and everything else
            // must be exactly the state after those decisions.
            const std::size_t decided = states.front().deck.size() - std::min(deck->size(), states.front().deck.size());
            const Whole& whole = states[decided];
            EXPECT_EQ(*deck, whole.deck) << "the saved deck is not the dealt deck less the decided cards";
            // The hires the day's breakdown records are the adventurers on the roster.
            EXPECT_EQ(hiredCost, -breakdown.HiringGold) << "roster " << Ids(roster);
            EXPECT_EQ(Ids(roster), Ids(whole.hired)) << "after " << decided << " decisions";
            EXPECT_EQ(breakdown.HiringGold, whole.breakdown.HiringGold) << "after " << decided << " decisions";
            EXPECT_EQ(breakdown.RequestGold, whole.breakdown.RequestGold) << "after " << decided << " decisions";
            // Every coin that left or came in today is in the breakdown.
            EXPECT_EQ(saved.gold, START_GOLD + breakdown.HiringGold + breakdown.InvestigateGold + breakdown.RequestGold +
                                      breakdown.TreasureChestGold + breakdown.QuestRewardGold);
            EXPECT_EQ(saved.gold, whole.gold) << "after " << decided << " decisions";
            return std::to_string(decided) + " decisions";
        }

        // The evening has been paid: the fee is gone from the gold and the day's breakdown is
        // cleared; the hires stay.
        EXPECT_EQ(Ids(roster), Ids(evening.hired));
        EXPECT_EQ(breakdown, DayEndData{});
        const int afterFee = evening.gold - DayEndPopup::GuildFeeForDay(DAY);
        if (saved.day == DAY) {
            EXPECT_FALSE(deck.has_value());
            EXPECT_EQ(saved.gold, afterFee);
            return "paid evening";
        }
        EXPECT_EQ(saved.day, DAY + 1);
        // No decision has been made on the new day (the script ends with it).
        if (deck) {
            EXPECT_GE(deck->size(), 2u);
        }
        EXPECT_GE(saved.gold, afterFee);
        return "next day";
    }

    std::filesystem::path work;
    std::vector<Step> plan;
    std::vector<Whole> states;
};

} // namespace

TEST_F(CrashSafetyTest, EveryKillLeavesWholeDecisionsAndTheGameCarriesOn) {
    // The day played through once, unhurt: its end is the last whole state.
    PrepareMorning();
    const ChildResult whole = RunGuildhall(ScriptArguments(), work);
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(WholeStateOf(LoadSaved()), "next day");

    // Killed at each of its saves, as it is handed to the writer and once it is on disk.
    std::map<std::string, int> written;
    std::string order;
    const long long saves = KillAtEverySave(ScriptArguments(), work, [this] { PrepareMorning(); },
                                            [&](long long save, KillPoint point) {
        const std::string state = WholeStateOf(LoadSaved());
        if (point == KillPoint::Written) {
            ++written[state];
            order += state + "; ";
        }
        if (HasFailure()) {
            ADD_FAILURE() << "killed at " << Describe(save, point) << " in state " << state;
            return;
        }
        // The game carries on from the file: it plays the rest of the day and its evening.
        const ChildResult resumed = RunGuildhall({"--autoplay", "1", "--seed", std::to_string(save), "--data-dir",
                                                  Data().string(), "--content-dir", GUILDHALL_CONTENT_DIR},
                                                 work);
        EXPECT_EQ(resumed.status, 0) << resumed.out << resumed.err;
        EXPECT_NE(resumed.out.find("day "), std::string::npos) << resumed.out;
        for (const auto& fault : StateInvariantFaults(LoadSaved())) ADD_FAILURE() << fault;
    });
    ASSERT_FALSE(HasFailure());

    std::string spread;
    for (const auto& [state, count] : written) spread += state + ": " + std::to_string(count) + "; ";
    RecordProperty("states_after_kills", spread);
    std::printf("states the %lld saves left: %s\n", saves, order.c_str());
    // Every whole state of the day is some save's: each number of decisions, and the next day
    // (the evening's payment and the night are written together).
    for (std::size_t decided = 0; decided <= plan.size(); ++decided) {
        EXPECT_EQ(written.count(std::to_string(decided) + " decisions"), 1u) << decided << " decisions; " << spread;
    }
    EXPECT_EQ(written.count("next day"), 1u) << spread;
}
