/*
 * Plays runs to their end, in the money and reset endings, and checks both what the screens show
 * and what the save file holds. The game tests follow one path: a GameData is built and written
 * with Save, Start loads it, RunUntil steps frames until a state is reached, and SavedState reads
 * the file back. The save must therefore be written before Start, and whether its second chance is
 * already used decides which ending an unpaid evening takes. The tests of the fund's steps and of
 * the summary's wording call GameOver's functions directly, with no game started.
 */
#include <gtest/gtest.h>

#include <map>

#include "RunEndFixture.h"
#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/UtilGeneral.h"
#include "progression/AchievementInfoSystem.h"

// The game over through the whole game: which branch an evening or a reset takes, what the
// emergency fund gives, what the conclusion counts, and that a game reopened after the
// conclusion goes back to the store.
class GameOverGameTest : public RunEndFixture {};

TEST_F(GameOverGameTest, FirstMoneyGameOverGrantsTheFundAndTheNextDay) {
    UnitData away = Adventurer("AWAY", 2, 2);
    QuestData quest;
    quest.JobName = "Far away";
    quest.Unit1Id = away.Id;
    quest.Time = 4;
    // Evening does not mark the second chance as used, unlike LastEvening, so running out of money
    // here leads to the rescue and not to the goodbye.
    GameData data = Evening(7, 20, {Adventurer("HOME", 1, 1), away});
    data.questsInProgress = std::vector<QuestData>{quest};
    Save(data);
    Start();

    RunUntil([] { return GameOver::IsShown(); });
    EXPECT_EQ(Text("GameOver.titleText"), "GAME OVER");
    // The rescue is told in a dialogue scene, not in the continue-button lines that
    // TapThroughGameOverLines reads.
    TapThroughCutscene();
    RunUntil([] { return LoadUtility::GetDay() == 8; });
    Frames(1);

    const GameData saved = SavedState();
    EXPECT_TRUE(saved.gameOverChanceUsed);
    // The total is exactly 1000, so the 20 gold held on the evening is not left on top of the
    // fund.
    EXPECT_EQ(saved.gold, 1000) << "the fund of day 7";
    const auto roster = saved.units;
    ASSERT_EQ(roster.size(), 2u);
    // HOME goes from 1 to 5, while AWAY keeps its 2 because its id fills the quest's first slot.
    EXPECT_EQ(roster[0].Motivation, 5) << "rested at home";
    EXPECT_EQ(roster[1].Motivation, 2) << "away on the quest, the fund does not reach them";
    EXPECT_FALSE(saved.newGamePlusStore);
    // Progress returns -1 when the save has no entry for an achievement, so 0 also shows that the
    // entry exists.
    EXPECT_EQ(Progress(saved, Achievement::GameOversCount), 0) << "a rescued run has not ended";
    EXPECT_EQ(saved.dayEndData, DayEndData{});

    // The new day is dealt once the curtain lifts, and the game-over screen is gone.
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
    EXPECT_FALSE(GameOver::IsShown());
}

TEST_F(GameOverGameTest, EmergencyFundGrowsEveryFiveDays) {
    // The pairs sit on both sides of each step. They fit 250 plus 750 for each full five days: day
    // 14 has two, giving 250 + 1500 = 1750, and day 15 has three, giving 2500.
    const std::pair<int, int> cases[] = {{1, 250}, {4, 250}, {5, 1000}, {9, 1000}, {10, 1750}, {14, 1750}, {15, 2500}};
    for (const auto& [day, fund] : cases) EXPECT_EQ(GameOver::EmergencyFund(day), fund) << "day " << day;
}

TEST_F(GameOverGameTest, SecondMoneyGameOverSaysGoodbyeCountsTheRunAndOpensTheStore) {
    // The highest level, 7, is in the middle of the roster, so a record taken from the first or
    // last unit would not pass.
    Save(LastEvening(12, {Adventurer("A", 4, 3), Adventurer("B", 7, 3), Adventurer("C", 1, 3)}));
    Start();

    RunUntil([] { return GameOver::IsShown(); });
    const auto lines = TapThroughGameOverLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"Oh no, we ran out of money.",
                                               "Well, don't worry, we can always try again!\nAnd I'll always be there to help you!"}));

    // The conclusion and the store's flag are in the file together, before the quotation shows.
    Frames(1);
    GameData saved = SavedState();
    EXPECT_TRUE(saved.newGamePlusStore);
    EXPECT_EQ(Progress(saved, Achievement::GameOversCount), 1);
    EXPECT_EQ(Progress(saved, Achievement::DayHighest), 12);
    EXPECT_EQ(Progress(saved, Achievement::UnitsHiredHighest), 3);
    EXPECT_EQ(Progress(saved, Achievement::HighestLevelUnit), 7);
    // The save began with an empty deck, which is a list with nothing in it. "null" means the
    // ended run now has no deck at all.
    EXPECT_EQ(SavedTexts().paperDecisionData, "null");
    // The ended run stays in the file until the store is left.
    EXPECT_EQ(saved.units.size(), 3u);
    EXPECT_EQ(saved.day, 12);

    // Nothing taps the summary here, so the quotation is reached by letting the summary run out
    // within RunUntil's default 20 seconds.
    RunUntil([&] { return Shown("GameOver.quoteText"); });
    const std::string quote = Text("GameOver.quoteText");
    const auto& quotes = GameOver::current->quotes;
    // Which quotation is shown is not fixed, so the text is compared with each entry laid out as
    // on screen: the words, a blank line, then the author in bold.
    EXPECT_TRUE(std::ranges::any_of(quotes, [&](const auto& q) { return quote == q.first + "\n\n<b>- " + q.second + "</b>"; }))
        << quote;

    RunUntil([] { return NewGamePlusPopup::IsActive(); }, 10.0);
    EXPECT_FALSE(GameOver::IsShown());
    // One point each: GameOversCount at 1, DayHighest past 10, HighestLevelUnit past 5.
    EXPECT_EQ(Text("NewGamePlusPopup.balanceText"), "3");
}

TEST_F(GameOverGameTest, QuotationHasSeventeenEntriesByFourteenAuthors) {
    Save(Evening(3, 500));
    Start();
    // The list can be read as soon as the game has started; no game over has to be reached.
    const auto& quotes = GameOver::current->quotes;
    ASSERT_EQ(quotes.size(), 17u);
    std::map<std::string, int> authors;
    for (const auto& [text, author] : quotes) {
        EXPECT_FALSE(text.empty());
        ++authors[author];
    }
    EXPECT_EQ(authors.size(), 14u);
    // Three authors with two entries and eleven with one make 6 + 11 = 17. The two sizes alone
    // would also accept one author with three, one with two and twelve with one.
    EXPECT_EQ(std::ranges::count_if(authors, [](const auto& entry) { return entry.second == 2; }), 3);
}

TEST_F(GameOverGameTest, EmptyRosterSetsNoAdventurerRecord) {
    Save(LastEvening(3));
    Start();
    RunUntil([] { return GameOver::IsShown(); });
    TapThroughGameOverLines();
    Frames(1);
    const GameData saved = SavedState();
    EXPECT_EQ(Progress(saved, Achievement::GameOversCount), 1);
    // With nobody on the roster both records stay at 0, while the game over itself is still
    // counted.
    EXPECT_EQ(Progress(saved, Achievement::UnitsHiredHighest), 0);
    EXPECT_EQ(Progress(saved, Achievement::HighestLevelUnit), 0);
}

TEST_F(GameOverGameTest, ReopenedDuringTheQuotationTheGameGoesStraightToTheStore) {
    Save(LastEvening(6, {Adventurer("A", 2, 3)}));
    Start();
    RunUntil([] { return GameOver::IsShown(); });
    TapThroughGameOverLines();
    RunUntil([&] { return Shown("GameOver.quoteText"); });
    // Read before the kill, so that the count after reopening can be compared with it.
    const int gameOvers = Progress(SavedState(), Achievement::GameOversCount);
    Stop();  // killed: no quit save

    Start();
    // A fixed two frames instead of RunUntil: the store has to be open at once, not after another
    // goodbye.
    Frames(2);
    EXPECT_TRUE(NewGamePlusPopup::IsActive());
    EXPECT_FALSE(GameOver::IsShown());
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr) << "no deck is dealt while the store is pending";
    EXPECT_EQ(Progress(SavedState(), Achievement::GameOversCount), gameOvers) << "the game over is counted once";
}

TEST_F(GameOverGameTest, ResetFromTheSettingsEndsTheRunWithoutTheSecondChance) {
    GameData data = Evening(4, 500);
    // Evening's empty deck stands for a day already played out. Without any deck the day is dealt
    // afresh, which the wait for a front paper below depends on.
    data.paperDecisionData.reset();
    data.tutorialGameOverComplete = true;
    Save(data);
    Start();
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });

    Tap("MainScreen.settingsButton");
    // The first button only brings up the warning; the run ends on the confirm button, which also
    // closes the settings.
    Tap("SettingsPopup.resetButton");
    EXPECT_TRUE(Shown("SettingsPopup.resetWarningText"));
    Tap("SettingsPopup.resetConfirmButton");
    EXPECT_FALSE(Shown("SettingsPopup.screen"));
    RunUntil([] { return GameOver::IsShown(); });
    EXPECT_EQ(TapThroughGameOverLines(), (std::vector<std::string>{"Looks like things didn't work out.",
                                                                   "That's alright. Let's try again and do our best!"}));
    Frames(1);
    const GameData saved = SavedState();
    // The second chance was still available in this save, yet the reset went to the goodbye and
    // the store.
    EXPECT_FALSE(saved.gameOverChanceUsed) << "the second chance was not spent on a reset";
    EXPECT_TRUE(saved.newGamePlusStore);
    EXPECT_EQ(Progress(saved, Achievement::GameOversCount), 1);
    ReadTheSummary();
    RunUntil([] { return NewGamePlusPopup::IsActive(); }, 10.0);

    // The next run, in the same session: its first unpaid evening also takes the reset's way.
    Tap("NewGamePlusPopup.closeButton");
    RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
    ASSERT_EQ(LoadUtility::GetDay(), 1);
    // An empty chest makes the coming evening one that cannot be paid.
    SaveUtility::SetGold(0);
    // Both conditions are needed: the front paper can be gone while its swipe is still animating,
    // and the day is played out only when neither remains.
    while (PaperDecisionManager::GetFrontPaper() != nullptr || PaperDecisionManager::IsSwipeEndAnimationInProgress()) {
        // A swipe is sent only when a paper is waiting and the previous one has finished moving;
        // otherwise the loop just lets a frame pass.
        if (PaperDecisionManager::GetFrontPaper() != nullptr && !PaperDecisionManager::IsSwipeEndAnimationInProgress()) {
            Swipe(false);
        }
        Frames(1);
    }
    RunUntil([] { return GameOver::IsShown(); });
    EXPECT_EQ(TapThroughGameOverLines().front(), "Looks like things didn't work out.");
    EXPECT_FALSE(SavedState().gameOverChanceUsed);
}

TEST_F(GameOverGameTest, TheBackKeyReadsTheGoodbyeOnAsContinueDoes) {
    Save(LastEvening(3));
    Start();
    // The wait must end while the line is still being typed, because Back completes a line in that
    // state and moves on from a finished one.
    RunUntil([&] { return Shown("GameOver.continueButton") && GameOver::current->isTextPlaying; });
    driver->Back();  // finishes the line being typed
    EXPECT_FALSE(GameOver::current->isTextPlaying);
    EXPECT_EQ(Text("GameOver.text"), "Oh no, we ran out of money.");
    driver->Back();  // the next line
    EXPECT_TRUE(GameOver::current->isTextPlaying);
    // The second line is left to finish by itself, so the next Back moves on instead of completing
    // it.
    RunUntil([] { return !GameOver::current->isTextPlaying; });
    driver->Back();  // past the last line: the run is counted
    Frames(1);
    EXPECT_EQ(Progress(SavedState(), Achievement::GameOversCount), 1);
    EXPECT_TRUE(SavedState().newGamePlusStore);
}

TEST_F(GameOverGameTest, TheSummaryOfTheRunComesBeforeTheQuotationAndSaysWhatItDoesNotKnow) {
    GuildData counted;
    counted.Level = 3;
    counted.ObjectiveInfos = {{ObjectiveType::HireUnit, 5}};
    counted.GoldEarned = 4350;
    counted.QuestsWon = 7;
    struct Case {
        const char* what;
        std::optional<GuildData> guild;
        std::string lines;
    };
    // The fixture's Adventurer sets no class, so the Warrior expected in both cases is what such a
    // unit has by default.
    const Case cases[] = {
        {"a run counted from its first day", counted,
         "Days lasted: 12\nGold earned: 4350\nQuests won: 7\nBest adventurer: Adventurer B, level 7 Warrior"},
        // A save from before the counts were kept: its guild record has none.
        {"an older save", std::nullopt,
         "Days lasted: 12\nGold earned: not recorded for this run\nQuests won: not recorded for this run\n"
         "Best adventurer: Adventurer B, level 7 Warrior"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData data = LastEvening(12, {Adventurer("A", 4, 3), Adventurer("B", 7, 3), Adventurer("C", 1, 3)});
        data.guildData = c.guild;
        data.dailyBonusRewarded = true;  // no morning bonus adds to the figures at the launch
        Save(data);
        Start();
        RunUntil([] { return GameOver::IsShown(); });
        TapThroughGameOverLines();
        RunUntil([&] { return Shown("GameOver.summaryText"); });
        EXPECT_EQ(Text("GameOver.summaryTitle"), "Run summary");
        EXPECT_EQ(Text("GameOver.summaryText"), c.lines);
        EXPECT_FALSE(Shown("GameOver.quoteText")) << "the quotation waits for the summary";
        // The run is counted and the store due while the summary shows: a kill here reopens the store.
        EXPECT_TRUE(SavedState().newGamePlusStore);
        // Reads the text once more and then taps its continue button, which is what lets the
        // quotation appear.
        EXPECT_EQ(ReadTheSummary(), c.lines);
        RunUntil([&] { return Shown("GameOver.quoteText"); }, 2.0);
        EXPECT_FALSE(Shown("GameOver.summaryText"));
        RunUntil([] { return NewGamePlusPopup::IsActive(); }, 10.0);

        // The next run counts from its first day.
        Tap("NewGamePlusPopup.closeButton");
        RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr; });
        const auto guild = SavedState().guildData;
        ASSERT_TRUE(guild.has_value());
        EXPECT_TRUE(guild->GoldEarned.has_value());
        // An empty optional does not equal 0, so this needs a recorded zero; the ended run's 7
        // would fail as well.
        EXPECT_EQ(guild->QuestsWon, 0);
        Stop();
        // The game is stopped first, then its folder is emptied and made again, so the next case
        // starts from its own save only.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

TEST_F(GameOverGameTest, TheSummaryWaitsAWhileThenGoesOnByItselfOrWithTheBackKey) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "the back key" : "left alone");
        Save(LastEvening(4, {Adventurer("A", 2, 3)}));
        Start();
        RunUntil([] { return GameOver::IsShown(); });
        TapThroughGameOverLines();
        RunUntil([&] { return Shown("GameOver.summaryText"); });
        if (back) {
            driver->Back();
            RunUntil([&] { return Shown("GameOver.quoteText"); }, 2.0);
        } else {
            // Stops one second short of the hold, when the summary must still be up. The 3 seconds
            // allowed next cover that last second and the change to the quotation.
            Run(GameOver::SUMMARY_HOLD - 1.0);
            EXPECT_TRUE(Shown("GameOver.summaryText")) << "still there for the player to read";
            RunUntil([&] { return Shown("GameOver.quoteText"); }, 3.0);
        }
        RunUntil([] { return NewGamePlusPopup::IsActive(); }, 10.0);
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

TEST(GameOverSummary, TheBestAdventurerAndEachCountAreSaidAsTheRunLeftThem) {
    const auto unit = [](const std::string& name, int level, int experience, UnitClass unitClass) {
        UnitData u;
        u.Id = name;
        u.Name = name;
        u.Level = level;
        u.Experience = experience;
        u.Class = unitClass;
        return u;
    };
    // Zero and unset are different: a recorded 0 is printed as "0", an unset count as "not
    // recorded for this run".
    GuildData known;
    known.GoldEarned = 0;
    known.QuestsWon = 0;
    // Only one count is set, which shows that the two are worded independently of each other.
    GuildData goldOnly;
    goldOnly.GoldEarned = 120;
    struct Case {
        const char* what;
        int day;
        std::optional<GuildData> guild;
        std::vector<UnitData> roster;
        std::vector<std::string> lines;
    };
    // Level is compared first, so Bo at level 5 with no experience beats Ada at level 3 with 9. At
    // equal levels experience decides, 4 over 1, and on a full tie the earlier unit stays: Bo is
    // named, not Cy.
    const Case cases[] = {
        {"nothing earned, nobody left", 1, known, {},
         {"Days lasted: 1", "Gold earned: 0", "Quests won: 0", "Best adventurer: none left on the roster"}},
        {"the higher level wins", 9, goldOnly,
         {unit("Ada", 3, 9, UnitClass::Mage), unit("Bo", 5, 0, UnitClass::Rogue)},
         {"Days lasted: 9", "Gold earned: 120", "Quests won: not recorded for this run", "Best adventurer: Bo, level 5 Rogue"}},
        {"at one level, the more experienced", 20, std::nullopt,
         {unit("Ada", 5, 1, UnitClass::Mage), unit("Bo", 5, 4, UnitClass::Archer), unit("Cy", 5, 4, UnitClass::Warrior)},
         {"Days lasted: 20", "Gold earned: not recorded for this run", "Quests won: not recorded for this run",
          "Best adventurer: Bo, level 5 Archer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SummaryLines is given the game's own list type, so the case's plain vector is assigned
        // into one first.
        RecordList<UnitData> roster;
        roster = c.roster;
        EXPECT_EQ(GameOver::SummaryLines(c.day, c.guild, roster), c.lines);
    }
}
