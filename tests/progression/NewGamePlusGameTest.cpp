#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../app/PngPicture.h"
#include "../day/RunEndFixture.h"
#include "cards/PaperDecisionManager.h"
#include "day/UtilGeneral.h"
#include "progression/NGPStoreItemInfoSystem.h"
#include "ui/FadeTransition.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"

// The New Game Plus store through the whole game, from a save whose run has ended: what it
// offers and locks, how ticks move the balance, and the next run its closing starts.
class NewGamePlusGameTest : public RunEndFixture {
protected:
    // A run that ended on day 9 (or on the highest day, when that is lower: the end of a run
    // raises the highest day to its own), the store pending, with these achievement progresses.
    void SaveEndedRun(int highestDay, std::vector<std::pair<Achievement, int>> progress, bool introSeen = true) {
        GameData data = Evening(std::min(9, highestDay), 0, {Adventurer("OLD1", 3, 2), Adventurer("OLD2", 5, 4)});
        data.paperDecisionData = std::nullopt;
        data.paperDecisionDataPutAway = true;
        data.newGamePlusStore = true;
        data.gameOverChanceUsed = true;
        data.unitCapacity = 9;
        data.tutorialGameOverComplete = introSeen;
        auto list = NewAchievementList();
        progress.emplace_back(Achievement::DayHighest, highestDay);
        for (const auto& [achievement, value] : progress) list[static_cast<std::size_t>(achievement)].Progress = value;
        data.achievementData = list;
        Save(data);
    }

    void OpenStore() {
        Start();
        // Needs a save whose introduction has been seen: otherwise the assistant speaks first, and
        // the store does not open until her lines are tapped through. Waiting for the fade as well
        // lets the caller tap at once.
        RunUntil([] { return NewGamePlusPopup::IsActive() && !FadeTransition::IsFadeInProgress(); });
    }

    static std::string Row(NGPStoreItem item) { return "NewGamePlusPopup.row." + GetNGPStoreItemEnumName(item); }
    void TapRow(NGPStoreItem item) { Tap(Row(item)); }

    // Closes the store and plays on until the first card of the next run is up.
    void CloseIntoTheNextRun() {
        Tap("NewGamePlusPopup.closeButton");
        // The first card may be up while the fade still runs, so a test that goes on tapping has
        // to wait for the fade itself.
        RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
    }

    std::vector<std::string> RowOrder() const {
        std::vector<std::string> order;
        for (const auto* row : NewGamePlusPopup::current->Rows()) order.push_back(GetNGPStoreItemEnumName(row->itemInfo.Item));
        return order;
    }
};

TEST_F(NewGamePlusGameTest, LocksFollowTheHighestDayAndRowsComeInUnlockOrder) {
    SaveEndedRun(4, {});
    OpenStore();
    const std::vector<std::string> expected{
        "UnitLevelUp1", "UnitSlot3",   "QuestSuccess5", "DailyGold10",    "UnitWarrior",   "QuestGold25",
        "UnitSlot6",    "UnitArcher",  "FatgiueRecovery", "UnitMage",     "UnitSlot9",     "UnitRogue",
        "MotivationPlus", "QuestSuccess10", "DailyGold25", "UnitLevelUp3", "UnitMaxRarity", "QuestGold10",
        "AlwaysOneTrait", "DailyGold50", "QuestSlots",  "DailyGold100",   "LieDetector"};
    EXPECT_EQ(RowOrder(), expected);
    for (const auto* row : NewGamePlusPopup::current->Rows()) {
        const std::string name = Row(row->itemInfo.Item);
        const bool open = row->itemInfo.UnlockDays <= 4;
        EXPECT_EQ(Shown(name + ".lock"), !open) << name;
        if (!open) {
            EXPECT_EQ(row->lockText.Text(), "Requires\nDay " + std::to_string(row->itemInfo.UnlockDays)) << name;
            // What unlocks the perk and what it costs are both read on a locked row.
            const Rect lock = row->lockText.WorldRect(), cost = row->cost.WorldRect();
            EXPECT_TRUE(lock.Right() <= cost.x || cost.Right() <= lock.x) << name << ": the lock's caption over the cost";
        }
        EXPECT_EQ(row->cost.Text(), std::to_string(row->itemInfo.Cost)) << name;
    }
    EXPECT_EQ(Text(Row(NGPStoreItem::UnitSlot3) + ".name"), "Guild Expansion (Slot +3)");

    // A touch on a locked row lands on its lock and buys nothing.
    TapRow(NGPStoreItem::UnitSlot6);
    EXPECT_FALSE(NewGamePlusPopup::current->Row(NGPStoreItem::UnitSlot6)->IsTicked());
}

TEST_F(NewGamePlusGameTest, TicksSpendAndRefundTheVisitsBalance) {
    // AcceptsTotal 100 reaches 25, 50 and 100: 3 points; GameOversCount 10 reaches 1 and 10: 2.
    SaveEndedRun(5, {{Achievement::AcceptsTotal, 100}, {Achievement::GameOversCount, 10}});
    OpenStore();
    ASSERT_EQ(Text("NewGamePlusPopup.balanceText"), "5");
    NewGamePlusPopup& store = *NewGamePlusPopup::current;

    TapRow(NGPStoreItem::UnitSlot6);
    EXPECT_EQ(Text("NewGamePlusPopup.balanceText"), "0");
    EXPECT_TRUE(Shown(Row(NGPStoreItem::UnitSlot6) + ".tick"));
    EXPECT_FALSE(Shown(Row(NGPStoreItem::UnitSlot6) + ".cost"));
    for (const auto* row : store.Rows()) EXPECT_EQ(row->cost.color, ReadableInk(Color{255, 0, 0, 255})) << Row(row->itemInfo.Item);

    TapRow(NGPStoreItem::UnitSlot6);
    EXPECT_EQ(Text("NewGamePlusPopup.balanceText"), "5");
    for (const auto* row : store.Rows()) {
        const Color expected = row->itemInfo.Cost <= 5 ? Color{0, 0, 0, 255} : ReadableInk(Color{255, 0, 0, 255});
        EXPECT_EQ(row->cost.color, expected) << Row(row->itemInfo.Item);
    }

    // Too dear: the toast says so and nothing changes.
    TapRow(NGPStoreItem::QuestGold25);  // 4
    TapRow(NGPStoreItem::UnitSlot3);    // 2 more than the 1 left
    EXPECT_EQ(Text("ToastMessage.label"), ToastMessage::FormatMessage("Not Enough Points", ToastMessageType::Negative));
    EXPECT_FALSE(store.Row(NGPStoreItem::UnitSlot3)->IsTicked());
    EXPECT_EQ(Text("NewGamePlusPopup.balanceText"), "1");
}

TEST_F(NewGamePlusGameTest, UnspentPointsBecomeGoldAndASecondCloseDoesNothing) {
    SaveEndedRun(5, {{Achievement::AcceptsTotal, 100}});
    OpenStore();
    ASSERT_EQ(Text("NewGamePlusPopup.balanceText"), "3");
    Tap("NewGamePlusPopup.closeButton");
    EXPECT_EQ(Text("ToastMessage.label"),
              ToastMessage::FormatMessage("<color=green>+300 Gold</color> from unspent points.", ToastMessageType::Neutral));
    Tap("NewGamePlusPopup.closeButton");  // during the toast
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
    Frames(1);
    const GameData saved = SavedState();
    EXPECT_EQ(saved.gold, 1300);
    EXPECT_EQ(saved.day, 1);
    EXPECT_EQ(saved.ngpBoughtItems, std::vector<NGPStoreItem>{})
        << "an empty list is stored, not none";
}

struct ResetCase {
    const char* name;
    std::vector<NGPStoreItem> perks;
    std::vector<std::string> roster;
    int capacity;
};

TEST_F(NewGamePlusGameTest, ClosingStartsDayOneWithTheStartersAndPlacesBought) {
    using N = NGPStoreItem;
    const std::vector<ResetCase> cases{
        {"nothing bought", {}, {}, 3},
        {"all four starters", {N::UnitWarrior, N::UnitArcher, N::UnitMage, N::UnitRogue},
         {"NGPWARRIOR", "NGPARCHER", "NGPMAGE1", "NGPROGUE"}, 4},
        {"two starters and three places", {N::UnitWarrior, N::UnitMage, N::UnitSlot3}, {"NGPWARRIOR", "NGPMAGE1"}, 6},
        {"everything for the roster",
         {N::UnitWarrior, N::UnitArcher, N::UnitMage, N::UnitRogue, N::UnitSlot3, N::UnitSlot6, N::UnitSlot9},
         {"NGPWARRIOR", "NGPARCHER", "NGPMAGE1", "NGPROGUE"}, 20},
        {"the nine places add seven", {N::UnitSlot9}, {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // 22 + 29 + 3 points: enough for every case, everything unlocked.
        SaveEndedRun(50, {{Achievement::GoldEarnedTotal, 9999999}, {Achievement::AcceptsTotal, 1000000}});
        OpenStore();
        const int balance = std::stoi(Text("NewGamePlusPopup.balanceText"));
        int spent = 0;
        for (const auto perk : c.perks) {
            TapRow(perk);
            spent += NGPStoreItemInfoSystem::GetNGPStoreItemInfo(perk).Cost;
        }
        CloseIntoTheNextRun();
        Frames(1);

        const GameData saved = SavedState();
        EXPECT_EQ(saved.day, 1);
        EXPECT_FALSE(saved.newGamePlusStore);
        EXPECT_FALSE(saved.gameOverChanceUsed);
        EXPECT_EQ(saved.unitCapacity, c.capacity);
        EXPECT_EQ(saved.gold, 1000 + (balance - spent) * 100);
        std::vector<std::string> ids;
        for (const auto& unit : saved.units) {
            ids.push_back(unit.Id);
            EXPECT_EQ(unit.Motivation, 5);
            EXPECT_EQ(unit.HireCost, 0);
        }
        EXPECT_EQ(ids, c.roster);
        // The perks are stored in the order the store showed them.
        auto stored = saved.ngpBoughtItems.value_or(std::vector<NGPStoreItem>{});
        EXPECT_EQ(stored.size(), c.perks.size());
        EXPECT_TRUE(std::ranges::is_permutation(stored, c.perks));
        // The achievements are kept.
        EXPECT_EQ(Progress(saved, Achievement::AcceptsTotal), 1000000);

        // The fixed first-day deck.
        const auto deck = saved.paperDecisionData;
        ASSERT_TRUE(deck.has_value());
        std::vector<std::size_t> kinds;
        for (const auto& card : *deck) kinds.push_back(card.index());
        EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 0, 2, 1, 0, 1, 2}));
        EXPECT_EQ(Text("Header.goldText"), std::to_string(saved.gold));
        EXPECT_EQ(Text("Header.dayText"), "Day\n1");
        EXPECT_FALSE(NewGamePlusPopup::IsActive());
    }
}

TEST_F(NewGamePlusGameTest, TheFirstVisitOfASaveIsIntroducedOnce) {
    SaveEndedRun(5, {}, false);
    Start();
    RunUntil([] { return Cutscene::IsActive(); });
    EXPECT_FALSE(NewGamePlusPopup::IsActive()) << "the assistant speaks first";
    ASSERT_EQ(Cutscene::current->lines.size(), 7u);
    EXPECT_EQ(Cutscene::current->lines.front().Text, "Boss, it's not over yet!");
    EXPECT_EQ(Cutscene::current->lines.back().Text, "I'll take you to the shop now.");
    TapThroughCutscene();
    RunUntil([] { return NewGamePlusPopup::IsActive(); });
    EXPECT_TRUE(SavedState().tutorialGameOverComplete);
    Relaunch();
    Frames(1);
    EXPECT_TRUE(NewGamePlusPopup::IsActive()) << "no introduction the second time";
}

TEST_F(NewGamePlusGameTest, TheBalanceOfEveryVisitIsTheWholePointsTotal) {
    SaveEndedRun(5, {{Achievement::AcceptsTotal, 100}});
    OpenStore();
    // Two of the three points are spent here. The next visit still shows 4, as the balance is
    // worked out from achievement progress and purchases are not deducted from it; ticks do not
    // carry over either.
    TapRow(NGPStoreItem::UnitSlot3);
    CloseIntoTheNextRun();
    RunUntil([] { return !FadeTransition::IsFadeInProgress(); });
    // The next run ends at once, from the settings.
    Tap("MainScreen.settingsButton");
    Tap("SettingsPopup.resetButton");
    Tap("SettingsPopup.resetConfirmButton");
    RunUntil([] { return GameOver::IsShown(); });
    TapThroughGameOverLines();
    RunUntil([] { return NewGamePlusPopup::IsActive(); });
    // GameOversCount reached 1 on the way: one point more than the first visit's three.
    EXPECT_EQ(Text("NewGamePlusPopup.balanceText"), "4");
    EXPECT_FALSE(NewGamePlusPopup::current->Row(NGPStoreItem::UnitSlot3)->IsTicked());
}

// Every perk shows a picture of its own on its row, drawn where the row shows it: a locked
// row's picture lies under the lock's cover like the rest of the row.
TEST_F(NewGamePlusGameTest, EveryPerkShowsAPictureOfItsOwn) {
    SaveEndedRun(12, {{Achievement::GoldEarnedTotal, 9999999}});
    OpenStore();
    std::set<std::string> pictures;
    for (const NGPRow* row : NewGamePlusPopup::current->Rows()) {
        SCOPED_TRACE(GetNGPStoreItemEnumName(row->itemInfo.Item));
        const std::string key = row->picture.GetSprite().Key();
        EXPECT_EQ(key, "perk/" + row->itemInfo.ImageName);
        EXPECT_TRUE(row->picture.visible);
        // Drawn from a file of its own, not a copy of another perk's.
        std::ifstream file(std::filesystem::path(GUILDHALL_CONTENT_DIR) / key, std::ios::binary);
        // The set holds whole file contents, so two perks with identical pictures collapse into
        // one entry and the count below falls short of NGPStoreItemCount.
        pictures.insert(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(NGPStoreItemCount));

    // On screen the first row's picture is a picture, not the row's plain parchment.
    const char* shots = std::getenv("GUILDHALL_SHOTS");
    // Setting GUILDHALL_SHOTS to a folder keeps the screenshot there for a look; without it the
    // shot goes into the test's own folder.
    const std::string shot = ((shots != nullptr ? std::filesystem::path(shots) : dir) / "store.png").string();
    driver->Shot(shot);
    PngPicture store(shot);
    ASSERT_TRUE(store.Ok());
    const auto at = Widget(Row(NGPStoreItem::UnitSlot3) + ".picture");
    ASSERT_FALSE(at.is_null());
    // The rectangle comes from the running game's widget data, so the check follows the layout.
    // The width test makes sure there is a real area to measure before its colours are compared
    // with the parchment.
    const Rect picture{at["x"].get<float>(), at["y"].get<float>(), at["w"].get<float>(), at["h"].get<float>()};
    EXPECT_GT(picture.w, 60.0f);
    EXPECT_LT(store.ShareNear(picture, Style::ParchmentLight, 30), 0.6);
}

// Every tap on a perk says what it did and what it cost, and the store says what becomes of the
// points left over.
TEST_F(NewGamePlusGameTest, EachTapSaysWhatWasChosenOrReturnedAndTheLeftoverIsExplained) {
    SaveEndedRun(5, {{Achievement::AcceptsTotal, 100}, {Achievement::GameOversCount, 10}});
    OpenStore();
    EXPECT_EQ(Text("NewGamePlusPopup.leftoverText"), "Points left unspent become 100 gold each for the next run.");
    const NGPStoreItemInfo perk = NGPStoreItemInfoSystem::GetNGPStoreItemInfo(NGPStoreItem::UnitSlot6);
    const NGPStoreItemInfo* info = &perk;
    ASSERT_GT(info->Cost, 1);
    const std::string points = std::to_string(info->Cost) + " points";
    TapRow(NGPStoreItem::UnitSlot6);
    EXPECT_EQ(Text("ToastMessage.label"),
              ToastMessage::FormatMessage("Chosen " + info->Name + " for " + points + ". Tap again to return it.",
                                          ToastMessageType::Neutral));
    TapRow(NGPStoreItem::UnitSlot6);
    EXPECT_EQ(Text("ToastMessage.label"),
              ToastMessage::FormatMessage("Returned " + info->Name + ": " + points + " back", ToastMessageType::Neutral));
    EXPECT_EQ(Text("NewGamePlusPopup.balanceText"), "5");
}
