#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "../app/PngPicture.h"
#include "ResolutionFixture.h"
#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "records/DayEndData.h"
#include "ui/FadeTransition.h"
#include "ui/Style.h"

// Quests coming home in the running game, watched and tapped through as a player does, and
// checked against the save file.
class QuestResolutionGameTest : public ResolutionFixture {
protected:
    // Three adventurers back from two quests (the first won, the second lost) and one still
    // away on a quest with a day to go.
    Save TwoQuestsBack() const {
        Save save;
        save.roster = {Unit("A", 1, 2, {Trait::Strong}), Unit("B", 3, 0), Unit("C", 2, 1, {Trait::Defeated}),
                       Unit("D", 1, 0)};
        save.inProgress = {Quest("Goblin Cave", true, {"A", "B"}, 2, 2, 120, 7, 2),
                           Quest("Haunted Mill", false, {"C"}, 3, 3, 300, 9, 1),
                           Quest("Far Road", true, {"D"}, 3, 2, 80, 2, 1)};
        return save;
    }
};

TEST_F(QuestResolutionGameTest, FinishedQuestsAreRevealedInTheirOrderAndPaidWhenTheLastSummaryCloses) {
    StartWith(TwoQuestsBack());
    // The quests left the list under way and the viewing was stored, in one save, before
    // anything is shown.
    Frames(1);
    Until("QuestCompleteChecker.titleText");
    ASSERT_EQ(SavedInProgress().size(), 1u);
    EXPECT_EQ(SavedInProgress()[0].JobName, "Far Road");
    ASSERT_TRUE(SavedTracker().has_value());
    EXPECT_EQ(SavedTracker()->CompletedQuest.size(), 2u);
    EXPECT_EQ(SavedTracker()->QuestViewedIndex, 0);
    // Only A gains levels (1 with 2 + 7: level 3 with 1 left); B stays at level 3 with 7 of 8.
    ASSERT_EQ(SavedTracker()->LevelledUnitTrackers.size(), 1u);
    EXPECT_EQ(SavedTracker()->LevelledUnitTrackers[0].Id, "A");
    EXPECT_EQ(SavedTracker()->LevelledUnitTrackers[0].Level, 3);
    EXPECT_EQ(SavedTracker()->LevelledUnitTrackers[0].Exp, 1);
    EXPECT_EQ(SavedTracker()->LevelledUnitTrackers[0].LevelledValues.size(), 2u);

    // The drum roll: seven capital letters, then the outcome.
    Until("QuestCompleteChecker.outcomeText");
    EXPECT_EQ(Text("QuestCompleteChecker.questNameText"), "Goblin Cave");
    Frames(2);
    const std::string letters = Text("QuestCompleteChecker.outcomeText");
    ASSERT_EQ(letters.size(), 7u);
    for (char c : letters) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << letters;
    EXPECT_FALSE(Shown("QuestCompleteChecker.continueButton"));
    Until("QuestCompleteChecker.continueButton", 2.0);
    EXPECT_EQ(Text("QuestCompleteChecker.outcomeText"), "<color=#006400>SUCCESS</color>");
    EXPECT_EQ(Text("QuestCompleteChecker.successText"), "Success Chance\n55%");
    EXPECT_EQ(Text("QuestCompleteChecker.goldText"), "120");
    // The bars count up over 37 steps of 0.04 s (three frames each); then both panels show the
    // end state.
    Run(37 * 0.05 + 0.2);
    EXPECT_EQ(Text("QuestCompleteChecker.unit1Level"), "LVL 3");
    EXPECT_EQ(Text("QuestCompleteChecker.unit1ExpText"), "1/8");
    EXPECT_EQ(Text("QuestCompleteChecker.unit2Level"), "LVL 3");
    EXPECT_EQ(Text("QuestCompleteChecker.unit2ExpText"), "7/8");
    EXPECT_FALSE(Shown("QuestCompleteChecker.unit3"));
    EXPECT_FALSE(Shown("QuestCompleteChecker.skipButton"));
    // What the quest did to each one's motivation: Strong A loses 1, B the difficulty's 2.
    EXPECT_EQ(Text("QuestCompleteChecker.unit1Motivation"), "Motivation 5 \u2192 4");
    EXPECT_EQ(Text("QuestCompleteChecker.unit2Motivation"), "Motivation 5 \u2192 3");
    EXPECT_FALSE(Shown("QuestCompleteChecker.unit1Fatigued"));
    // Nothing is paid while the player watches, and the day's cards wait.
    EXPECT_EQ(SavedState().gold, START_GOLD);
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);

    Tap("QuestCompleteChecker.continueButton");
    EXPECT_EQ(SavedTracker()->QuestViewedIndex, 1);
    Until("QuestCompleteChecker.continueButton", 2.0);
    EXPECT_EQ(Text("QuestCompleteChecker.questNameText"), "Haunted Mill");
    EXPECT_EQ(Text("QuestCompleteChecker.outcomeText"), "<color=#8B0000>FAILED</color>");
    // A failed quest still shows the chance it had, the party and what it cost them: nothing
    // earned, the bar where it stood, and the motivation lost.
    EXPECT_EQ(Text("QuestCompleteChecker.successText"), "Success Chance\n55%");
    EXPECT_EQ(Text("QuestCompleteChecker.goldText"), "0");
    EXPECT_EQ(Text("QuestCompleteChecker.expText"), "0");
    EXPECT_EQ(Text("QuestCompleteChecker.unit1Name"), "Adventurer C");
    EXPECT_EQ(Text("QuestCompleteChecker.unit1Level"), "LVL 2");
    EXPECT_EQ(Text("QuestCompleteChecker.unit1ExpText"), "1/" + std::to_string(RosterQueries::GetMaxExpAtLevel(2)));
    EXPECT_EQ(Text("QuestCompleteChecker.unit1Motivation"), "Motivation 5 \u2192 3");
    EXPECT_FALSE(Shown("QuestCompleteChecker.unit1Fatigued"));
    EXPECT_FALSE(Shown("QuestCompleteChecker.unit2"));

    Tap("QuestCompleteChecker.continueButton");
    EXPECT_EQ(SavedTracker()->QuestViewedIndex, 2);
    EXPECT_TRUE(Shown("QuestCompleteChecker.levelledRow1"));
    EXPECT_FALSE(Shown("QuestCompleteChecker.levelledRow2"));
    Tap("QuestCompleteChecker.levelledSummaryCloseButton");
    EXPECT_EQ(Text("QuestCompleteChecker.questRow1Name"), "GOBLIN CAVE");
    EXPECT_EQ(Text("QuestCompleteChecker.questRow1Gold"), "+120");
    EXPECT_EQ(Text("QuestCompleteChecker.questRow2Gold"), "0");
    EXPECT_EQ(Text("QuestCompleteChecker.questRow2Exp"), "0");
    EXPECT_EQ(SavedState().gold, START_GOLD);

    Tap("QuestCompleteChecker.questSummaryCloseButton");
    EXPECT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
    EXPECT_FALSE(Shown("QuestCompleteChecker.screen"));
    const GameData saved = SavedState();
    EXPECT_EQ(saved.gold, START_GOLD + 120);
    EXPECT_FALSE(saved.questCompleteTracker.has_value());
    EXPECT_EQ(saved.dayEndData->QuestRewardGold, 120);

    const UnitData a = SavedUnit("A");
    EXPECT_EQ(a.Level, 3);
    EXPECT_EQ(a.Experience, 1);
    // Two levels of 2 or 3 points each (potential 2), shared between the two affinities.
    const int gained = a.Affinities[0].Value + a.Affinities[1].Value - 3;
    EXPECT_GE(gained, 4);
    EXPECT_LE(gained, 6);
    EXPECT_EQ(a.Motivation, 4);  // Strong: 1 whatever the difficulty
    const UnitData b = SavedUnit("B");
    EXPECT_EQ(b.Level, 3);
    EXPECT_EQ(b.Experience, 7);
    EXPECT_EQ(b.Motivation, 3);  // difficulty 2
    const UnitData c = SavedUnit("C");
    EXPECT_EQ(c.Experience, 1);  // a failed quest brings no experience
    EXPECT_EQ(c.Motivation, 3);  // difficulty 1 and Defeated
    EXPECT_EQ(SavedUnit("D"), TwoQuestsBack().roster[3]);
    EXPECT_EQ(SavedAchievement(Achievement::QuestSucceeded), 1);
    EXPECT_EQ(SavedAchievement(Achievement::QuestFailed), 1);

    // Then the day's cards are dealt.
    Run(2.0);
    EXPECT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
}

TEST_F(QuestResolutionGameTest, SkipShortensTheTitleAndTheRevealToTheirEnd) {
    StartWith(TwoQuestsBack());
    Until("QuestCompleteChecker.skipButton");
    Tap("QuestCompleteChecker.skipButton");
    // The title has gone; the first reveal's drum roll has begun.
    EXPECT_FALSE(Shown("QuestCompleteChecker.titleBanner"));
    EXPECT_EQ(Text("QuestCompleteChecker.questNameText"), "Goblin Cave");
    EXPECT_EQ(Text("QuestCompleteChecker.outcomeText").size(), 7u);
    Tap("QuestCompleteChecker.skipButton");
    // The outcome, the rewards and the panels' end state at once.
    EXPECT_EQ(Text("QuestCompleteChecker.outcomeText"), "<color=#006400>SUCCESS</color>");
    EXPECT_EQ(Text("QuestCompleteChecker.unit1Level"), "LVL 3");
    EXPECT_EQ(Text("QuestCompleteChecker.unit1ExpText"), "1/8");
    EXPECT_TRUE(Shown("QuestCompleteChecker.continueButton"));
    EXPECT_FALSE(Shown("QuestCompleteChecker.skipButton"));

    // The same during the count-up.
    Tap("QuestCompleteChecker.continueButton");
    Tap("QuestCompleteChecker.skipButton");
    EXPECT_EQ(Text("QuestCompleteChecker.outcomeText"), "<color=#8B0000>FAILED</color>");
}

TEST_F(QuestResolutionGameTest, TheBackKeyTakesThePlayerThroughTheWholeViewing) {
    StartWith(TwoQuestsBack());
    Until("QuestCompleteChecker.skipButton");
    for (int presses = 0; presses < 20 && QuestCompleteChecker::IsCompletedQuestBeingShown(); ++presses) {
        driver->Back();
        Run(0.3);
    }
    EXPECT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
    EXPECT_EQ(SavedState().gold, START_GOLD + 120);
    EXPECT_EQ(SavedAchievement(Achievement::QuestSucceeded), 1);
}

TEST_F(QuestResolutionGameTest, NothingFinishedShowsNothingAndTheDeckIsDealt) {
    Save save = TwoQuestsBack();
    save.inProgress.erase(save.inProgress.begin(), save.inProgress.begin() + 2);
    StartWith(save);
    Run(2.0);
    EXPECT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
    EXPECT_FALSE(Shown("QuestCompleteChecker.screen"));
    EXPECT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
    EXPECT_EQ(SavedInProgress().size(), 1u);
}

// A game closed at some moment of the viewing, and started again: the viewing goes on where it
// was, and the results are those of a viewing watched without a break.
TEST_F(QuestResolutionGameTest, AViewingClosedAtAnyMomentGoesOnAtTheNextStartAndAppliesEverythingOnce) {
    // The uninterrupted viewing.
    StartWith(TwoQuestsBack());
    TapThroughViewing();
    const GameData whole = SavedState();
    Stop();

    struct Case {
        const char* name;
        int continues;          // continue taps before the game is closed
        bool onQuestSummary;    // closed on the all-quest summary
        const char* resumesOn;  // what shows after the title at the next start
    };
    const Case cases[] = {
        {"during the title", -1, false, "Goblin Cave"},
        {"during the first reveal", 0, false, "Goblin Cave"},
        {"after the first continue", 1, false, "Haunted Mill"},
        {"on the quest summary", 2, true, "summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        StartWith(TwoQuestsBack());
        Until("QuestCompleteChecker.skipButton");
        if (c.continues >= 0) Run(2.0);
        for (int i = 0; i < c.continues; ++i) {
            Until("QuestCompleteChecker.continueButton", 5.0);
            Tap("QuestCompleteChecker.continueButton");
        }
        if (c.onQuestSummary) Tap("QuestCompleteChecker.levelledSummaryCloseButton");
        Frames(1);
        Stop();  // killed: no quit save

        Start();
        Until("QuestCompleteChecker.titleText");
        Tap("QuestCompleteChecker.skipButton");
        if (std::string(c.resumesOn) == "summary") {
            EXPECT_TRUE(Shown("QuestCompleteChecker.questSummaryCloseButton"));
            EXPECT_FALSE(Shown("QuestCompleteChecker.levelledSummary"));
        } else {
            EXPECT_EQ(Text("QuestCompleteChecker.questNameText"), c.resumesOn);
        }
        TapThroughViewing();
        const GameData resumed = SavedState();
        EXPECT_EQ(resumed.gold, whole.gold);
        EXPECT_EQ(resumed.units, whole.units);
        EXPECT_EQ(resumed.questsInProgress, whole.questsInProgress);
        EXPECT_EQ(resumed.achievementData, whole.achievementData);
        EXPECT_EQ(resumed.dayEndData, whole.dayEndData);
        EXPECT_FALSE(resumed.questCompleteTracker.has_value());
        Stop();
    }
}

// Saves the game never writes itself, but a damaged or edited file may hold.
TEST_F(QuestResolutionGameTest, AViewingNamingAnAdventurerWhoLeftOrAQuestPastTheEndStillEndsAndKeepsTheRest) {
    struct Case {
        const char* name;
        Save save;
        int gold;           // paid at the close
        int panels;         // adventurers' panels on the first quest
        const char* firstPanel;
        int bExp;           // B's experience afterwards
    };
    Save missingInQuest = TwoQuestsBack();
    missingInQuest.inProgress[0].Unit2Id = "GONE";
    Save missingInTracker = TwoQuestsBack();
    missingInTracker.inProgress.clear();
    missingInTracker.tracker = QuestCompleteTracker{{Quest("Goblin Cave", true, {"GONE", "B"})}, 0,
                                                    {LevelledUnitTracker{{{2, 0}}, 2, 0, {4, 1}, "GONE"}}};
    Save partyOverItsLimit = TwoQuestsBack();
    partyOverItsLimit.inProgress[0].PartyLimit = 1;
    Save pastTheEnd = missingInTracker;
    pastTheEnd.tracker->QuestViewedIndex = 7;
    const Case cases[] = {
        {"an adventurer of a quest under way has left", missingInQuest, 120, 1, "Adventurer A", 0},
        {"the saved viewing names an adventurer who left", missingInTracker, 120, 1, "Adventurer B", 7},
        {"the saved viewing is past its last quest", pastTheEnd, 120, 0, "", 7},
        {"a party over its quest's limit", partyOverItsLimit, 120, 2, "Adventurer A", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        StartWith(c.save);
        Until("QuestCompleteChecker.skipButton");
        Tap("QuestCompleteChecker.skipButton");
        if (c.panels == 0) {
            // Straight to the list of quests.
            EXPECT_TRUE(Shown("QuestCompleteChecker.questSummaryCloseButton"));
        } else {
            Tap("QuestCompleteChecker.skipButton");
            EXPECT_EQ(Text("QuestCompleteChecker.unit1Name"), c.firstPanel);
            for (int panel = 1; panel <= 4; ++panel) {
                EXPECT_EQ(Shown("QuestCompleteChecker.unit" + std::to_string(panel)), panel <= c.panels) << panel;
            }
        }
        TapThroughViewing();
        EXPECT_FALSE(QuestCompleteChecker::IsCompletedQuestBeingShown());
        EXPECT_EQ(SavedState().gold, START_GOLD + c.gold);
        EXPECT_EQ(SavedRoster().size(), c.save.roster.size());
        EXPECT_EQ(SavedUnit("B").Experience, c.bExp);
        Run(2.0);
        EXPECT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
        Stop();
    }
}

TEST_F(QuestResolutionGameTest, AQuestComesHomeTheMorningAfterItsLastDayOnceTheCurtainHasLifted) {
    // The last card of day 4 is an applicant; a party has one day of its journey left.
    ResumeData applicant;
    applicant.UnitData = Unit("NEW", 1, 0);
    applicant.UnitData.HireCost = 100;
    Save save;
    save.roster = {Unit("A", 1, 2), Unit("B", 2, 0)};
    save.inProgress = {Quest("Long Road", true, {"A", "B"}, 2, 1, 200, 3, 1)};
    save.deck = std::vector<PaperDecision>{applicant};
    StartWith(save);
    Run(2.0);
    Swipe(false);
    // The evening's bill, the night, and the curtain of day 5.
    Until("FadeTransition.text", 20.0);
    Until("QuestCompleteChecker.titleText", 20.0);
    EXPECT_EQ(SavedState().day, 5);
    EXPECT_FALSE(FadeTransition::IsFadeInProgress());
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    const int afterFee = SavedState().gold;
    TapThroughViewing();
    EXPECT_EQ(SavedState().gold, afterFee + 200);
    // The new day's breakdown holds the quest's gold.
    EXPECT_EQ(SavedState().dayEndData->QuestRewardGold, 200);
    EXPECT_EQ(SavedUnit("A").Level, 2);
    EXPECT_EQ(SavedUnit("A").Experience, 2);
    EXPECT_TRUE(SavedInProgress().empty());
    Run(2.0);
    EXPECT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
}

// Every result card says what the quest did to each adventurer's motivation and who came home
// fatigued, and closing the viewing leaves each one exactly as the card said.
TEST_F(QuestResolutionGameTest, TheResultCardsSayWhoComesHomeTiredOrFatiguedAsTheCloseLeavesThem) {
    struct Case {
        UnitData unit;
        std::string line;
        bool fatigued;
    };
    const std::vector<Case> won = {
        {Unit("W1", 1, 0, {}, 3), "Motivation 3 \u2192 1", false},           // 3 - difficulty 2
        {Unit("W2", 1, 0, {}, 2), "Motivation 2 \u2192 1", true},            // falls to nothing
        {Unit("W3", 1, 0, {Trait::Resilient}, 1), "Motivation 1 \u2192 1", false},  // never fatigues
        {Unit("W4", 1, 0, {Trait::Strong, Trait::Weak}, 3), "Motivation 3 \u2192 1", false},
    };
    const std::vector<Case> lost = {
        {Unit("L1", 1, 0, {Trait::Defeated}, 2), "Motivation 2 \u2192 1", true},
        {Unit("L2", 1, 0, {Trait::Coward}, 5), "Motivation 5 \u2192 2", false},
    };
    Save save;
    std::vector<std::string> wonParty, lostParty;
    for (const auto& c : won) {
        save.roster.push_back(c.unit);
        wonParty.push_back(c.unit.Id);
    }
    for (const auto& c : lost) {
        save.roster.push_back(c.unit);
        lostParty.push_back(c.unit.Id);
    }
    save.inProgress = {Quest("Bandit Camp", true, wonParty, 2, 2, 100, 1, 2),
                       Quest("Wyrm Lair", false, lostParty, 2, 2, 400, 9, 2)};
    StartWith(save);

    const auto expectCards = [this](const std::vector<Case>& cases) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string panel = "QuestCompleteChecker.unit" + std::to_string(i + 1);
            EXPECT_EQ(Text(panel + "Name"), cases[i].unit.Name);
            EXPECT_EQ(Text(panel + "Motivation"), cases[i].line) << cases[i].unit.Id;
            EXPECT_EQ(Shown(panel + "Fatigued"), cases[i].fatigued) << cases[i].unit.Id;
            EXPECT_TRUE(Shown(panel + "MotivationIcon"));
        }
    };
    Until("QuestCompleteChecker.continueButton");
    EXPECT_EQ(Text("QuestCompleteChecker.questNameText"), "Bandit Camp");
    expectCards(won);
    EXPECT_EQ(Text("QuestCompleteChecker.unit2FatiguedText"), "FATIGUED");
    Tap("QuestCompleteChecker.continueButton");
    Until("QuestCompleteChecker.continueButton");
    EXPECT_EQ(Text("QuestCompleteChecker.questNameText"), "Wyrm Lair");
    expectCards(lost);
    EXPECT_FALSE(Shown("QuestCompleteChecker.unit3"));

    TapThroughViewing();
    for (const auto& cases : {won, lost}) {
        for (const auto& c : cases) {
            const UnitData saved = SavedUnit(c.unit.Id);
            EXPECT_EQ("Motivation " + std::to_string(c.unit.Motivation) + " \u2192 " + std::to_string(saved.Motivation),
                      c.line)
                << c.unit.Id;
            EXPECT_EQ(saved.Fatigued, c.fatigued) << c.unit.Id;
        }
    }
}

// The result cards as the player sees them, SUCCESS and FAILED with a fatigued adventurer on
// each: every text on them reads at 4.5 : 1 against what it is drawn on in the screenshot.
// (GUILDHALL_KEEP_SHOTS=<folder> keeps the pictures for a look.)
TEST_F(QuestResolutionGameTest, EveryTextOfTheResultCardsReadsOnItsScreenshot) {
    Save save;
    save.roster = {Unit("A", 1, 2, {Trait::Strong}, 4), Unit("B", 3, 0, {}, 2), Unit("C", 2, 1, {Trait::Defeated}, 2),
                   Unit("D", 1, 0, {}, 5), Unit("E", 4, 3, {Trait::Weak}, 5), Unit("F", 2, 0, {}, 4)};
    // A full party of four on the won quest: the card's longest.
    save.inProgress = {Quest("Goblin Cave", true, {"A", "B", "E", "F"}, 2, 2, 120, 7, 2),
                       Quest("Haunted Mill", false, {"C", "D"}, 3, 3, 300, 9, 1)};
    StartWith(save);

    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
    const auto contrast = [&](Color a, Color b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // What a label sits on: the middle colour, by brightness, of a ring a little inside its box.
    const auto behind = [&](const PngPicture& shot, const nlohmann::ordered_json& part) {
        const float x = part["x"], y = part["y"], w = part["w"], h = part["h"];
        const int inset = std::clamp(static_cast<int>(h / 8.0f), 1, 5);
        const int x0 = static_cast<int>(x) + inset, y0 = static_cast<int>(y) + inset;
        const int x1 = static_cast<int>(x + w) - 1 - inset, y1 = static_cast<int>(y + h) - 1 - inset;
        std::vector<Color> ring;
        for (int i = x0; i <= x1; ++i) ring.insert(ring.end(), {shot.At(i, y0), shot.At(i, y1)});
        for (int j = y0; j <= y1; ++j) ring.insert(ring.end(), {shot.At(x0, j), shot.At(x1, j)});
        std::sort(ring.begin(), ring.end(), [&](Color a, Color b) { return luminance(a) < luminance(b); });
        return ring[ring.size() / 2];
    };
    const auto measure = [&](const std::string& file, int adventurers) {
        driver->Shot(dir / file);
        if (const char* keep = std::getenv("GUILDHALL_KEEP_SHOTS")) {
            std::filesystem::copy_file(dir / file, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        PngPicture shot(dir / file);
        ASSERT_TRUE(shot.Ok());
        int measured = 0;
        for (const auto& part : Widgets()) {
            const std::string name = part["name"];
            if (part["kind"] != "label" || !name.starts_with("QuestCompleteChecker.") || part["ink"].empty()) continue;
            if (part["text"].get<std::string>().find_first_not_of(" \n") == std::string::npos) continue;
            ++measured;
            const Color back = behind(shot, part);
            for (const auto& ink : part["ink"]) {
                const auto value = std::stoul(ink.get<std::string>().substr(1), nullptr, 16);
                const Color colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value), 255};
                EXPECT_GE(contrast(colour, back), 4.5)
                    << file << " " << name << " " << ink << " on (" << int{back.r} << "," << int{back.g} << ","
                    << int{back.b} << ")";
            }
        }
        // The quest, its outcome, the chance, gold and experience, the hint, the button, and
        // for each adventurer the name, level, experience, two affinities and the motivation,
        // and one fatigue.
        EXPECT_GE(measured, 7 + adventurers * 6 + 1) << file;
    };

    Until("QuestCompleteChecker.continueButton");
    Run(37 * 0.05 + 0.5);
    ASSERT_TRUE(Shown("QuestCompleteChecker.unit2Fatigued"));
    measure("result-success.png", 4);
    // The fourth panel ends above the hint line, and the hint above the button.
    const auto bottom = [this](const char* name) {
        const auto part = Widget(name);
        return part["y"].get<float>() + part["h"].get<float>();
    };
    EXPECT_LE(bottom("QuestCompleteChecker.unit4"), Widget("QuestCompleteChecker.hintText")["y"].get<float>());
    EXPECT_LE(bottom("QuestCompleteChecker.hintText"), Widget("QuestCompleteChecker.continueButton")["y"].get<float>());
    Tap("QuestCompleteChecker.continueButton");
    Until("QuestCompleteChecker.continueButton");
    ASSERT_TRUE(Shown("QuestCompleteChecker.unit1Fatigued"));
    EXPECT_FALSE(Shown("QuestCompleteChecker.unit2Fatigued"));
    measure("result-failed.png", 2);
}

// The quest reports' figures stand in their columns: a won quest's "+120" and a lost one's "0"
// start where the caption above them starts, in every column, as the screenshot shows them.
TEST_F(QuestResolutionGameTest, TheReportsFiguresStandUnderTheirColumnsCaptions) {
    StartWith(TwoQuestsBack());
    Frames(1);
    for (int guard = 0; guard < 50 && !Shown("QuestCompleteChecker.questSummaryCloseButton"); ++guard) {
        Frames(1);
        if (Shown("QuestCompleteChecker.levelledSummaryCloseButton")) {
            Tap("QuestCompleteChecker.levelledSummaryCloseButton");
        } else if (Shown("QuestCompleteChecker.continueButton")) {
            Tap("QuestCompleteChecker.continueButton");
        } else {
            Run(0.5);
        }
    }
    ASSERT_TRUE(Shown("QuestCompleteChecker.questSummaryCloseButton"));
    ASSERT_EQ(Text("QuestCompleteChecker.questRow1Gold"), "+120");
    ASSERT_EQ(Text("QuestCompleteChecker.questRow2Gold"), "0");
    Run(0.5);
    const auto file = dir / "reports.png";
    driver->Shot(file);
    PngPicture shot(file);
    ASSERT_TRUE(shot.Ok());
    // The first column of the part's box holding a pixel far from the row's parchment.
    const auto inkStart = [&](const std::string& name) {
        const auto widget = Widget(name);
        if (widget.is_null()) return -1;
        const int x0 = widget["x"].get<int>(), y0 = widget["y"].get<int>();
        for (int x = std::max(0, x0); x < x0 + widget["w"].get<int>() && x < shot.Width(); ++x) {
            for (int y = std::max(0, y0); y < y0 + widget["h"].get<int>() && y < shot.Height(); ++y) {
                if (PngPicture::Distance(shot.At(x, y), Style::ParchmentLight) > 200) return x;
            }
        }
        return -1;
    };
    for (const std::string column : {"Chance", "Days", "Exp", "Gold"}) {
        const int caption = inkStart("QuestCompleteChecker.questRow1" + column + "Caption");
        ASSERT_GE(caption, 0) << column;
        for (const std::string row : {"questRow1", "questRow2"}) {
            const int figure = inkStart("QuestCompleteChecker." + row + column);
            ASSERT_GE(figure, 0) << row << " " << column;
            EXPECT_NEAR(figure, caption, 6) << row << " " << column;
        }
    }
}

// On a window of another shape than the frame (a tablet, a desktop) the quests coming home and
// the list of quests away darken the whole window, the letterbox beside the frame included.
TEST_F(QuestResolutionGameTest, TheViewingAndTheQuestListDarkenTheWholeWindowOfAnyShape) {
    for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1920, 1080}}) {
        Stop();
        WriteSave(TwoQuestsBack());
        Start(SEED, HeadlessOptions{w, h});
        Frames(1);
        Until("QuestCompleteChecker.continueButton");
        const auto viewing = dir / "viewing.png";
        driver->Shot(viewing);
        TapThroughViewing();
        Run(2.0);
        const auto hall = dir / "hall.png";
        driver->Shot(hall);
        ASSERT_TRUE(Shown("MainScreen.questsButton"));
        Tap("MainScreen.questsButton");
        Run(0.5);
        ASSERT_TRUE(Shown("QuestListPopup.panel"));
        const auto list = dir / "list.png";
        driver->Shot(list);

        PngPicture lit(hall);
        ASSERT_TRUE(lit.Ok());
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const std::pair<const char*, Rect> edges[] = {{"left", {0.0f, fh * 0.3f, 6.0f, fh * 0.4f}},
                                                      {"right", {fw - 6.0f, fh * 0.3f, 6.0f, fh * 0.4f}}};
        const auto brightness = [](Color c) { return c.r + c.g + c.b; };
        for (const auto& shot : {viewing, list}) {
            PngPicture dimmed(shot);
            ASSERT_TRUE(dimmed.Ok());
            for (const auto& [edge, strip] : edges) {
                EXPECT_LT(brightness(dimmed.Average(strip)), brightness(lit.Average(strip)) * 3 / 4 + 6)
                    << w << "x" << h << " " << shot.filename() << ", " << edge << " edge";
            }
        }
    }
}
