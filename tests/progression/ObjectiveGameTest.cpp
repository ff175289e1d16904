/*
 * Plays the guild's objectives through the running game and compares what the screen shows with
 * what is saved. A test usually starts from a prepared save, swipes cards to make decisions and
 * spend gold, then lets time pass with Run or Frames before it looks again. Meeting an objective
 * moves the index on; meeting the last one raises the level, opens the assistant's dialogue and
 * leaves a gift that is paid once the dialogue closes. Waiting matters, because labels, dialogue
 * and payment follow one another in time.
 */
#include <gtest/gtest.h>

#include "GuildGameFixture.h"
#include "platform/AudioClipLength.h"
#include "platform/Log.h"
#include "progression/Objective.h"
#include "progression/ObjectiveCutscene.h"
#include "ui/SoundEffect.h"

// The guild's objectives as a player meets them: fed by decisions and gold, met after the card
// has flown away, the last one raising the guild with the assistant's scene and the mayor's gift.
class ObjectiveGameTest : public GuildGameFixture {
protected:
    // Builds a record with the objectives in the order they are to be met. The index counts from 0
    // and progress belongs to the objective at that index; fields not set here, such as the gift
    // owed, keep their defaults.
    static GuildData Guild(int level, std::vector<ObjectiveInfo> infos, int index = 0, int progress = 0) {
        GuildData guild;
        guild.Level = level;
        guild.CurrentObjectiveIndex = index;
        guild.ObjectiveProgress = progress;
        guild.ObjectiveInfos = std::move(infos);
        return guild;
    }
};

TEST_F(ObjectiveGameTest, AGuildFromAnEmptyFolderWorksTowardsItsFirstObjective) {
    Start();
    Run(2.0);
    const GuildData guild = SavedGuild();
    EXPECT_EQ(guild.Level, 1);
    ASSERT_EQ(guild.ObjectiveInfos.size(), 3u);
    const std::string first = Text("Objective.text");
    // Level 1 sets spending, starting quests and deciding cards in a drawn order, so any of the
    // three may come first.
    EXPECT_TRUE(first.starts_with("Spend ") || first.starts_with("Start ") || first.starts_with("Accept/Reject "))
        << first;
    EXPECT_EQ(Text("Objective.percentText"), "0%");
}

TEST_F(ObjectiveGameTest, OnlyTheObjectiveInProgressCountsAndAMetOneMovesOn) {
    // Four errands for three swipes: swiping the last card would begin the end of the day and
    // disturb the figures.
    StartWith({.guild = Guild(1, {{ObjectiveType::PaperDecision, 2}, {ObjectiveType::SpendGold, 100},
                                  {ObjectiveType::QuestStarted, 1}}),
               .deck = {Errand(50), Errand(), Errand(60), Errand()}});
    EXPECT_EQ(Text("Objective.text"), "Accept/Reject 2 times");

    // 50 gold spent while deciding cards is the objective: the spending is not banked.
    SwipeAndSettle(true);
    EXPECT_EQ(LoadUtility::GetGold(), 950);
    EXPECT_EQ(SavedGuild().ObjectiveProgress, 1);
    EXPECT_EQ(Text("Objective.percentText"), "50%");

    // A rejected card counts as a decision too, so this makes 2 of 2. The save moves to the next
    // objective at once, while the label still celebrates the old one.
    SwipeAndSettle(false);
    EXPECT_EQ(SavedGuild().CurrentObjectiveIndex, 1);
    EXPECT_EQ(SavedGuild().ObjectiveProgress, 0);
    EXPECT_EQ(Text("Objective.text"), "TASK COMPLETE!!");
    EXPECT_EQ(Text("Objective.percentText"), "100%");
    // Long enough for the completion message to give way to the next objective.
    Run(0.7);
    EXPECT_EQ(Text("Objective.text"), "Spend 100 gold");
    EXPECT_EQ(Text("Objective.percentText"), "0%");

    // Now the spending counts, and the decision no longer does.
    SwipeAndSettle(true);
    // Only the 60 of this card counts: had the first card's 50 been banked, progress would be 110
    // and the objective met. The level stays 1 because a third objective is still open.
    EXPECT_EQ(SavedGuild().ObjectiveProgress, 60);
    EXPECT_EQ(Text("Objective.percentText"), "60%");
    EXPECT_EQ(SavedGuild().Level, 1);
}

// Follows one level-up through its two steps: first the level and the debt of the gift are saved,
// then the closing dialogue pays the gold. Index 2 leaves only the last objective open, so a
// single swipe is enough.
TEST_F(ObjectiveGameTest, TheLastObjectiveRaisesTheGuildAndTheGiftIsPaidWhenTheAssistantHasSpoken) {
    UnitData home = Adventurer("HOME0001", 2);
    UnitData away = Adventurer("AWAY0002", 1);
    QuestData quest;
    quest.JobName = "Guard the caravan";
    quest.PartyLimit = 1;
    quest.Difficulty = 1;
    quest.Time = 3;
    // Puts the second adventurer out on a quest, so that the scene's effect on motivation can be
    // compared between someone at home and someone away.
    quest.Unit1Id = away.Id;
    StartWith({.capacity = 3,
               .guild = Guild(1, {{ObjectiveType::SpendGold, 90}, {ObjectiveType::QuestStarted, 1},
                                  {ObjectiveType::PaperDecision, 1}}, 2),
               .roster = {home, away},
               .questsInProgress = {quest},
               .deck = Errands(3)});

    SwipeAndSettle(false);
    Run(0.7);
    // The level, its slot, the achievement and the debt of the gift are saved together; the gold
    // waits for the assistant.
    const GuildData raised = SavedGuild();
    EXPECT_EQ(raised.Level, 2);
    EXPECT_EQ(raised.CurrentObjectiveIndex, 0);
    ASSERT_EQ(raised.ObjectiveInfos.size(), 3u);
    // Level 2 is even, and even levels put the hire first, so this holds whatever order is drawn
    // for the rest.
    EXPECT_EQ(raised.ObjectiveInfos.front().Type, ObjectiveType::HireUnit);
    EXPECT_TRUE(raised.LevelUpGiftDue);
    // One more than the 3 the save began with.
    EXPECT_EQ(SavedState().unitCapacity, 4);
    EXPECT_EQ(SavedAchievement(Achievement::GuildLevel), 2);
    EXPECT_EQ(SavedState().gold, 1000);
    ASSERT_TRUE(Cutscene::IsActive());
    ASSERT_EQ(Cutscene::current->lines.size(), 3u);
    EXPECT_EQ(Cutscene::current->lines.front().Text, "Congratulations! Our guild levelled up to <color=#006400>2</color>!");
    EXPECT_EQ(Text("Objective.text"), "Hire 1 time");

    CloseDialogue();
    // The payment needs frames to run after the dialogue closes. The gift for level 2 is 1000,
    // which doubles the 1000 gold held before.
    Frames(2);
    EXPECT_EQ(Text("ObjectiveCutscene.goldText"), "+1000");
    // One snapshot serves the gold and the roster, so both are checked as they were saved
    // together.
    const GameData paid = SavedState();
    EXPECT_EQ(paid.gold, 2000);
    EXPECT_FALSE(SavedGuild().LevelUpGiftDue);
    // The gift counts as earned gold for the achievement as well.
    EXPECT_EQ(SavedAchievement(Achievement::GoldEarnedTotal), 1000);
    const auto roster = paid.units;
    ASSERT_EQ(roster.size(), 2u);
    EXPECT_EQ(roster[0].Motivation, 5);  // capped
    EXPECT_EQ(roster[1].Motivation, 1);  // away on the quest
    // Once the gold pile has gone the sum must still be 2000: the animation only shows the gift
    // and adds nothing to it.
    Run(2.5);
    EXPECT_FALSE(Shown("ObjectiveCutscene.goldPile"));
    EXPECT_EQ(LoadUtility::GetGold(), 2000);
}

TEST_F(ObjectiveGameTest, AGameClosedDuringTheSceneOwesTheGiftAndPaysItOnce) {
    GuildData owed = Guild(3, {{ObjectiveType::SpendGold, 250}, {ObjectiveType::QuestStarted, 2},
                               {ObjectiveType::PaperDecision, 4}});
    // The saved flag alone brings the scene back. No objective has been met in this run, so the
    // level and capacity must stay as they are.
    owed.LevelUpGiftDue = true;
    StartWith({.capacity = 5, .guild = owed, .deck = Errands(3)});
    // The curtain has lifted: the assistant announces the level again (a third level tells of
    // stronger applicants).
    Run(0.5);
    ASSERT_TRUE(Cutscene::IsActive());
    EXPECT_EQ(Cutscene::current->lines.size(), 4u);
    // Still unpaid while the assistant speaks; closing the game at this point would leave the debt
    // in the save.
    EXPECT_EQ(LoadUtility::GetGold(), 1000);
    CloseDialogue();
    Run(2.5);
    EXPECT_EQ(SavedState().gold, 2000);
    EXPECT_FALSE(SavedGuild().LevelUpGiftDue);
    EXPECT_EQ(SavedGuild().Level, 3);
    EXPECT_EQ(SavedState().unitCapacity, 5);

    // Payment cleared the flag, so another launch finds nothing owed and shows no scene.
    Relaunch();
    Run(3.0);
    EXPECT_FALSE(Cutscene::IsActive());
    EXPECT_EQ(SavedState().gold, 2000);
}

TEST_F(ObjectiveGameTest, TheLevelUpLinesTellOfStrongerApplicantsEveryThirdLevel) {
    EXPECT_EQ(ObjectiveCutscene::LevelUpLines(2).size(), 3u);
    EXPECT_EQ(ObjectiveCutscene::LevelUpLines(3).size(), 4u);
    // The extra line goes in at index 2, ahead of the mayor's gift.
    EXPECT_EQ(ObjectiveCutscene::LevelUpLines(3)[2].Text, "Stronger adventurers have started applying for the guild as well.");
    EXPECT_EQ(ObjectiveCutscene::LevelUpLines(4).size(), 3u);
    EXPECT_EQ(ObjectiveCutscene::LevelUpLines(4).back().Text, "The mayor gifted us some gold for our hard work too!");
}

// Level 99 with one objective left reaches 100 by one decision. The level-up scene still plays and
// has to be closed before the panel settles on its final label.
TEST_F(ObjectiveGameTest, TheTopLevelEndsTheObjectives) {
    StartWith({.capacity = 101, .guild = Guild(99, {{ObjectiveType::PaperDecision, 1}}), .deck = Errands(4)});
    SwipeAndSettle(true);
    Run(0.7);
    EXPECT_EQ(SavedGuild().Level, 100);
    CloseDialogue();
    Run(2.5);
    EXPECT_EQ(Text("Objective.text"), "GUILD MAX LEVEL");
    EXPECT_EQ(Text("Objective.percentText"), "");
    // The whole record is compared, so a further decision may change neither progress, index nor
    // any other field once the top level is reached.
    const GuildData top = SavedGuild();
    SwipeAndSettle(true);
    EXPECT_EQ(SavedGuild(), top);
}

TEST_F(ObjectiveGameTest, HoldingThePanelShowsTheLevelAndItsBonuses) {
    // Level 4 gives 3 slots, 1 unit level, 5% quest gold and 100 daily gold, to which the perk
    // adds 25. Index 1 of three objectives reads as 1/3, the number already met.
    StartWith({.capacity = 6,
               .guild = Guild(4, {{ObjectiveType::HireUnit, 1}, {ObjectiveType::SpendGold, 350},
                                  {ObjectiveType::PaperDecision, 5}}, 1),
               .deck = Errands(3),
               .perks = {NGPStoreItem::DailyGold25}});
    EXPECT_FALSE(Shown("ObjectiveHintText.hint"));
    PressOn("Objective.panel");
    EXPECT_EQ(Text("ObjectiveHintText.levelText"), "Guild Level 4");
    EXPECT_EQ(Text("ObjectiveHintText.progressText"), "1/3");
    EXPECT_EQ(Text("ObjectiveHintText.leftText"), "Slots +3\nLevel +1");
    EXPECT_EQ(Text("ObjectiveHintText.rightText"), "Quest Gold +5%\nDaily Gold +125");
    // The hint lives only as long as the finger is down.
    LiftFinger("Objective.panel");
    EXPECT_FALSE(Shown("ObjectiveHintText.hint"));
}

TEST_F(ObjectiveGameTest, TheDailyBonusOfTheLevelAndThePerksIsPaidOnceADay) {
    // The bonus is 30 for level 2 plus 10 and 25 from the perks, so 1000 becomes 1065. It is paid
    // because the save says today's bonus is still due.
    StartWith({.guild = Guild(2, {{ObjectiveType::HireUnit, 1}, {ObjectiveType::SpendGold, 170},
                                  {ObjectiveType::PaperDecision, 4}}),
               .deck = Errands(3),
               .dailyBonusRewarded = false,
               .perks = {NGPStoreItem::DailyGold10, NGPStoreItem::DailyGold25}});
    Run(0.5);
    EXPECT_EQ(SavedState().gold, 1065);
    EXPECT_TRUE(SavedState().dailyBonusRewarded);
    // The flag saved with the payment keeps a second launch on the same day from paying again.
    Relaunch();
    Run(3.0);
    EXPECT_EQ(SavedState().gold, 1065);
}

// A save edited by hand or damaged: the guild is mended, the rest of the save is kept, and the
// log says what was changed.
TEST_F(ObjectiveGameTest, ADamagedGuildRecordIsMendedAndTheRestOfTheSaveKept) {
    struct Case {
        const char* what;
        std::string guild;
        int level;
        std::string panel;  // the start of the objective label
    };
    // A set that cannot be used is drawn anew for its level, and at the even level 6 that opens
    // with a hire. An index of 8 falls back to 0, which is the hire in that list. Level 5000 comes
    // down to 100, where objectives end.
    const std::vector<Case> cases{
        {"unknown objective type", R"({"Level":6,"CurrentObjectiveIndex":1,"ObjectiveProgress":3,"ObjectiveInfos":[{"Type":17,"RequirementAmount":3}]})",
         6, "Hire 1 time"},
        {"index out of range", R"({"Level":2,"CurrentObjectiveIndex":8,"ObjectiveProgress":0,"ObjectiveInfos":[{"Type":0,"RequirementAmount":1},{"Type":1,"RequirementAmount":170}]})",
         2, "Hire 1 time"},
        {"requirement of 0", R"({"Level":3,"CurrentObjectiveIndex":0,"ObjectiveProgress":0,"ObjectiveInfos":[{"Type":1,"RequirementAmount":0}]})",
         3, ""},
        {"level above 100", R"({"Level":5000,"CurrentObjectiveIndex":0,"ObjectiveProgress":0,"ObjectiveInfos":[{"Type":1,"RequirementAmount":90}]})",
         100, "GUILD MAX LEVEL"},
        {"not a record", R"("level nine")", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The game is stopped and its folder emptied before each case, so nothing saved by the
        // previous one is carried over.
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameData data;
        data.tutorialComplete = true;
        data.day = 4;
        data.gold = 777;
        data.dailyBonusRewarded = true;
        data.units = std::vector<UnitData>{Adventurer("KEPT0001", 3)};
        data.paperDecisionData = Errands(3);
        // The guild is put in as raw text, because a GuildData object could not hold most of this
        // damage.
        GameDataText texts = TextsOf(data);
        texts.guildData = c.guild;
        WriteSave(texts);

        // Capturing begins before Start, so that messages written while the save is loaded are
        // counted.
        ScopedLogCapture log;
        Start();
        Run(2.0);
        EXPECT_EQ(LoadUtility::GetGold(), 777);
        EXPECT_EQ(LoadUtility::GetUnitsData().size(), 1u);
        EXPECT_EQ(LoadUtility::GetDay(), 4);
        EXPECT_EQ(log.Count("guild record"), 1);
        const GuildData guild = SavedGuild();
        EXPECT_EQ(guild.Level, c.level);
        EXPECT_FALSE(guild.ObjectiveInfos.empty());
        // Whatever was mended, the index must point into the list and every requirement be at
        // least 1, or the panel would have no objective to show progress for.
        EXPECT_GE(guild.CurrentObjectiveIndex, 0);
        EXPECT_LT(guild.CurrentObjectiveIndex, static_cast<int>(guild.ObjectiveInfos.size()));
        for (const auto& info : guild.ObjectiveInfos) EXPECT_GE(info.RequirementAmount, 1);
        EXPECT_TRUE(Text("Objective.text").starts_with(c.panel)) << Text("Objective.text");
        // The game plays on.
        SwipeAndSettle(false);
        EXPECT_EQ(SavedState().paperDecisionData->size(), 2u);
    }
}

// Two things overlap here: the level-up dialogue and the end of the day. The dialogue must still
// accept input while the rest of the game is held, and closing it must let the evening continue.
TEST_F(ObjectiveGameTest, ALevelUpThatComesAsTheDayEndsCanBeReadAndTheEveningGoesOn) {
    StartWith({.guild = Guild(1, {{ObjectiveType::PaperDecision, 1}}), .deck = Errands(2)});
    // The first card meets the objective; the last one is swiped while "TASK COMPLETE!!" shows,
    // so the day end has begun (and holds the game still) when the assistant starts speaking.
    Swipe(false);
    Run(0.45);
    Swipe(false);
    Run(1.0);
    ASSERT_TRUE(Cutscene::IsActive());
    EXPECT_TRUE(Shown("NoInteraction.layer"));
    CloseDialogue();
    Run(6.0);
    EXPECT_EQ(SavedGuild().Level, 2);
    EXPECT_FALSE(SavedGuild().LevelUpGiftDue);
    // The gift, the fee of day 2 and the next morning's bonus of level 2.
    EXPECT_EQ(SavedState().day, 3);
    // The sum is 1980. The 30 shows that the morning paid for level 2, since level 1 has no daily
    // bonus.
    EXPECT_EQ(SavedState().gold, 1000 + 1000 - 50 + 30);
}

// Meeting an objective is a moment the player sees and hears: the objective's chime, the panel
// swelling and a light flashing over it, all over by the time the next objective shows.
TEST_F(ObjectiveGameTest, AMetObjectiveFlashesThePanelWithItsChimeAndSettlesBack) {
    StartWith({.guild = Guild(1, {{ObjectiveType::PaperDecision, 1}, {ObjectiveType::SpendGold, 100},
                                  {ObjectiveType::QuestStarted, 1}}),
               .deck = Errands(3)});
    // The panel's size at rest, kept to measure the swelling and to prove afterwards that it has
    // gone.
    const auto resting = Widget("Objective.panel");
    ASSERT_FALSE(resting.is_null());
    EXPECT_TRUE(Widget("Objective.flash").is_null());

    Swipe(false);
    // The card flies away, then the check meets the objective.
    for (int frame = 0; frame < 120 && Text("Objective.text") != "TASK COMPLETE!!"; ++frame) Frames(1);
    ASSERT_EQ(Text("Objective.text"), "TASK COMPLETE!!");
    // The chime is the clip on the effects channel, and it is playing.
    const std::string chime = ReadFile(std::filesystem::path(GUILDHALL_CONTENT_DIR) / SoundEffect::CuePath("objective"));
    ASSERT_FALSE(chime.empty());
    EXPECT_TRUE(SoundEffect::IsSoundPlaying(1));
    // The playing clip is recognised by its length, which must equal that of the objective's own
    // sound file.
    EXPECT_FLOAT_EQ(SoundEffect::GetAudioClipLength(1),
                    AudioClipLength(std::vector<std::uint8_t>(chime.begin(), chime.end()), "objective.wav"));
    Run(0.12);
    const auto swelled = Widget("Objective.panel");
    const auto flash = Widget("Objective.flash");
    ASSERT_FALSE(flash.is_null());
    EXPECT_GT(flash["alpha"].get<double>(), 0.2);
    // Whole-number arithmetic for more than 5% wider: a resting width of 200 would need more than
    // 210.
    EXPECT_GT(swelled["w"].get<int>(), resting["w"].get<int>() * 105 / 100);
    const std::filesystem::path shot = dir / "objective-met.png";
    driver->Shot(shot);
    EXPECT_TRUE(std::filesystem::exists(shot));

    // With the 0.12 before it this makes 0.72 seconds, by which time the flash is gone and the
    // panel is back to exactly its resting size.
    Run(0.6);
    EXPECT_TRUE(Widget("Objective.flash").is_null());
    EXPECT_EQ(Widget("Objective.panel")["w"], resting["w"]);
    EXPECT_EQ(Widget("Objective.panel")["h"], resting["h"]);
    EXPECT_EQ(Text("Objective.text"), "Spend 100 gold");
}
