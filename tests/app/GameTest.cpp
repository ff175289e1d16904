#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestGame.h"
#include "app/GameStartManager.h"
#include "cards/PaperDecisionManager.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveUtility.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/GameError.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "records/GuildData.h"
#include "tutorial/Tutorial.h"
#include "ui/BackgroundMusic.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"
#include "ui/MainScreen.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"

// The running game as one object: its start-up, its frame, its saves at quit and when the app
// is left, its errors, and a teardown that leaves nothing behind for the next game.
class GameTest : public TestGame {};

namespace {
// A state the player left mid-run.
GameData MidRunState(bool tutorialComplete) {
    // Day 5 and 340 gold differ from a new game's day 1 and 1000, so a resumed run cannot be
    // mistaken for a reset one. The flag decides which of the two start-up does.
    GameData data;
    data.tutorialComplete = tutorialComplete;
    data.day = 5;
    data.gold = 340;
    return data;
}

void WriteSave(const std::filesystem::path& dir, const GameData& data) {
    FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
}

// The start-up sets a guild without one at level 1 with its first objectives: checks that,
// and gives the state without the guild for comparing the rest.
GameData WithFirstGuildLevel(GameData saved) {
    const auto guild = saved.guildData;
    EXPECT_TRUE(guild.has_value());
    if (guild) {
        EXPECT_EQ(guild->Level, 1);
        EXPECT_EQ(guild->CurrentObjectiveIndex, 0);
        EXPECT_EQ(guild->ObjectiveInfos.size(), 3u);
    }
    saved.guildData.reset();
    return saved;
}
} // namespace

TEST_F(GameTest, FirstLaunchWritesPreferenceDefaultsAndOpensOnDayOneWithAThousandGold) {
    Start();

    const auto prefs = PreferencesFile();
    EXPECT_EQ(prefs["PREF_FirstPlay"], -1);
    EXPECT_FLOAT_EQ(prefs["PREF_BgmPref"].get<float>(), 0.75f);
    EXPECT_FLOAT_EQ(prefs["PREF_SePref"].get<float>(), 0.75f);
    EXPECT_EQ(prefs["PREF_BgmMuted"], 0);
    EXPECT_EQ(prefs["PREF_SeMuted"], 0);
    EXPECT_EQ(prefs["PREF_WarningFire"], 1);

    // The opening curtain covers the screen and names the day.
    EXPECT_EQ(Text("FadeTransition.text"), "Day 1");
    EXPECT_FLOAT_EQ(Widget("FadeTransition.overlay")["alpha"].get<float>(), 1.0f);
    EXPECT_EQ(Text("Header.dayText"), "Day\n1");
    EXPECT_EQ(Text("Header.goldText"), "1000");

    // The music plays at the stored volume.
    EXPECT_TRUE(BackgroundMusic::current->Player().IsPlaying());
    EXPECT_FLOAT_EQ(BackgroundMusic::current->Player().Volume(), 0.75f);

    // The curtain lifts and lets the screen be touched.
    Run(1.5);
    EXPECT_TRUE(Widget("FadeTransition.text").is_null());
    EXPECT_FALSE(FadeTransition::IsFadeInProgress());
}

// The first start's settings reach the file in one write, and a start that finds them all
// writes nothing; a write of the settings cut short by a kill leaves nothing for good.
TEST_F(GameTest, StartUpWritesTheSettingsOnceAndTidiesAWriteCutShort) {
    Start();
    EXPECT_EQ(Preferences::current->WriteCount(), 1);
    Run(1.5);
    EXPECT_EQ(Preferences::current->WriteCount(), 1);
    Relaunch();
    EXPECT_EQ(Preferences::current->WriteCount(), 0);
    Stop();

    // Killed while writing them: the temporary file is all that is left of that write.
    const auto torn = dir / ".preferences.json.tmp-4242-1";
    const auto tornSave = dir / ".data.game.tmp-4242-1";
    const auto other = dir / ".preferences.json.damaged.tmp-4242-1";
    for (const auto& file : {torn, tornSave, other}) std::ofstream(file) << "{ \"PREF_";
    ScopedLogCapture log;
    Start();
    EXPECT_FALSE(std::filesystem::exists(torn));
    EXPECT_FALSE(std::filesystem::exists(tornSave));
    EXPECT_TRUE(std::filesystem::exists(other)) << "another file's temporary stays";
    EXPECT_EQ(log.Count("left by a write of the settings that was cut short"), 1);
    EXPECT_EQ(PreferencesFile()["PREF_FirstPlay"], -1);
}

TEST_F(GameTest, AfterQuitTheSaveFileIsTheNewGameState) {
    Start();
    Run(2.0);
    Quit();
    // The new game with the first day's deck, dealt when the curtain lifted.
    GameData saved = SavedState();
    const auto deck = saved.paperDecisionData;
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(deck->size(), 7u);
    saved.paperDecisionData = GameData().paperDecisionData;
    saved.tutorialComplete = false;
    EXPECT_EQ(WithFirstGuildLevel(saved), GameData());
}

TEST_F(GameTest, AFirstLaunchInTheTutorialDealsNoDeckAndQuitLeavesTheNewGameState) {
    playsTutorial = true;
    Start();
    Run(2.0);
    Quit();
    // The practice cards stand in for the deck: nothing is dealt on the first day.
    EXPECT_EQ(WithFirstGuildLevel(SavedState()), GameData());
}

TEST_F(GameTest, UnfinishedTutorialStartsOverFromABrandNewGame) {
    playsTutorial = true;
    WriteSave(dir, MidRunState(false));
    Start();
    EXPECT_EQ(LoadUtility::GetDay(), 1);
    EXPECT_EQ(LoadUtility::GetGold(), 1000);
    EXPECT_EQ(WithFirstGuildLevel(SavedState()), GameData());  // the reset is written at once
    // The tutorial begins again with the assistant's own application.
    Run(2.0);
    EXPECT_FALSE(Widget("HireAssistant.card").is_null());
    EXPECT_EQ(Text("Tutorial.swipeHintText"), Tutorial::SWIPE_HINT);
}

TEST_F(GameTest, FinishedTutorialResumesTheStoredDayAndGold) {
    WriteSave(dir, MidRunState(true));
    Start();
    EXPECT_EQ(Text("Header.dayText"), "Day\n5");
    EXPECT_EQ(Text("Header.goldText"), "340");
    EXPECT_EQ(Text("FadeTransition.text"), "Day 5");
    // Read before the curtain lifts, so no deck is in the save yet and, apart from the guild that
    // start-up filled in, it has to equal what was written.
    EXPECT_EQ(WithFirstGuildLevel(SavedState()), MidRunState(true));
}

TEST_F(GameTest, StoredSettingsAreKeptAndApplied) {
    Start();
    // Both values differ from the defaults 0.75 and 0, so the checks after the relaunch would
    // notice start-up writing its defaults over them.
    Preferences::current->SetFloat(SettingsPopup::PREF_BgmPref, 0.2f);
    Preferences::current->SetInt(SettingsPopup::PREF_SeMuted, 1);
    Relaunch();
    EXPECT_FLOAT_EQ(PreferencesFile()["PREF_BgmPref"].get<float>(), 0.2f);
    EXPECT_FLOAT_EQ(BackgroundMusic::current->Player().Volume(), 0.2f);
    EXPECT_TRUE(SoundEffect::current->ChannelPlayer(1).IsMuted());
}

TEST_F(GameTest, AFrameWritesTheSaveFileOnceHoweverManyChangesItHolds) {
    Start();
    // Lets the save made by the deal pass first, so that it is not counted below.
    Run(2.0);
    const long long before = DataPersistenceManager::FileWriteCount();

    auto steps = [](int count) -> Routine {
        // The wait puts all the additions inside one frame of the game, not into the call that
        // starts the routine.
        co_await NextFrame();
        for (int i = 0; i < count; ++i) SaveUtility::AddGoldToSave(10);
    };
    Routines::Start(steps(5));
    Frames(1);
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), before + 1);
    EXPECT_EQ(SavedState().gold, 1050);

    // Frames that change nothing write nothing.
    Frames(30);
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), before + 1);
}

TEST_F(GameTest, LosingFocusOrGoingToTheBackgroundWritesAtOnce) {
    Start();
    Backend& backend = game->GetBackend();
    struct Case {
        const char* what;
        std::function<void()>& event;
    };
    // The cases refer to the backend's own handlers, so they are built after Start has set them.
    // Calling an empty one would throw, hence the check in the loop.
    const Case cases[] = {{"focus lost", backend.onFocusLost}, {"will enter background", backend.onWillEnterBackground}};
    int gold = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.event);
        // In the middle of a frame: the change would otherwise wait for the frame's end.
        SaveBatch frame;
        SaveUtility::AddGoldToSave(1);
        ++gold;
        // Shows that the open batch holds the write back; otherwise the check after the event
        // would prove nothing. In the first round the file stays at 1000 until the event makes it
        // 1001, in the second at 1001 until it becomes 1002.
        EXPECT_EQ(SavedState().gold, gold - 1);
        c.event();
        EXPECT_EQ(SavedState().gold, gold);
    }
}

TEST_F(GameTest, QuitSavesEvenInsideAFrame) {
    Start();
    SaveBatch frame;
    SaveUtility::AddGoldToSave(25);
    // The batch is still open when the file is read, so the 1025 cannot have been written by its
    // ending.
    Quit();
    EXPECT_EQ(SavedState().gold, 1025);
}

TEST_F(GameTest, TeardownLeavesNoManagerRoutineTweenOrClockBehind) {
    Start();
    Run(0.3);  // the curtain's routine is running
    // A routine and a tween of 100 seconds cannot finish by themselves here, so it is the teardown
    // that has to remove them. The routine's lambda is a temporary and must not capture anything:
    // a capture would be gone when the routine resumes.
    Routines::Start([]() -> Routine { co_await Seconds(100.0f); }());
    Tween::Value(this, 0.0f, 1.0f, 100.0f, Ease::Linear, [](float) {});
    Stop();

    EXPECT_EQ(Scene::current, nullptr);
    EXPECT_EQ(Input::current, nullptr);
    EXPECT_EQ(Preferences::current, nullptr);
    EXPECT_EQ(Audio::current, nullptr);
    EXPECT_EQ(DataPersistenceManager::current, nullptr);
    EXPECT_EQ(LoadUtility::current, nullptr);
    EXPECT_EQ(SaveUtility::current, nullptr);
    EXPECT_EQ(GameStartManager::current, nullptr);
    EXPECT_EQ(FadeTransition::current, nullptr);
    EXPECT_EQ(BackgroundMusic::current, nullptr);
    EXPECT_EQ(SoundEffect::current, nullptr);
    EXPECT_EQ(Header::current, nullptr);
    EXPECT_EQ(MainScreen::current, nullptr);
    EXPECT_EQ(ToastMessage::current, nullptr);
    EXPECT_EQ(SettingsPopup::current, nullptr);
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_EQ(Tween::Count(), 0);
    EXPECT_EQ(Time::Now(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 0);

    // A new game starts cleanly on the same folder.
    Start();
    EXPECT_EQ(Text("FadeTransition.text"), "Day 1");
}

TEST_F(GameTest, ASecondGameIsRefusedAndTheFirstRunsOn) {
    Start();
    Run(0.5);
    const double now = Time::Now();
    // The refusal has to leave the clock and the managers alone, since both belong to the game
    // that is already running.
    EXPECT_THROW(Game(GameOptions{dir, GUILDHALL_CONTENT_DIR, 1, CreateHeadlessBackend()}), GameError);
    EXPECT_EQ(Time::Now(), now);
    EXPECT_NE(DataPersistenceManager::current, nullptr);
    // With the 0.5 seconds before, this makes the 1.5 after which the first-launch test finds the
    // curtain gone too.
    Run(1.0);
    EXPECT_FALSE(FadeTransition::IsFadeInProgress());
}

TEST_F(GameTest, GameErrorsInAHandlerOrARoutineAreLoggedAndTheGameGoesOn) {
    Start();
    Run(1.5);
    auto& trap = game->GetScene().Root().Add<Button>("Test.trap");
    trap.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    trap.onClick = [] { throw GameError("Gold less than 0"); };
    Routines::Start([]() -> Routine {
        co_await NextFrame();
        throw GameError("No unit with id: X");
    }());

    // Capturing can begin after the routine was started, because it throws only once a further
    // frame runs, which happens during the tap. A count of exactly one also shows that neither
    // error is logged twice.
    ScopedLogCapture log;
    Tap("Test.trap");
    EXPECT_EQ(log.Count("Gold less than 0"), 1);
    EXPECT_EQ(log.Count("No unit with id: X"), 1);

    // The game goes on: the settings still open.
    Tap("MainScreen.settingsButton");
    EXPECT_FALSE(Widget("SettingsPopup.panel").is_null());
}

TEST_F(GameTest, TheSameSeedPlaysTheSameGame) {
    auto play = [&] {
        Start(7);
        Run(2.0);
        Tap("MainScreen.settingsButton");
        Run(0.5);
        // Taken while the game still runs. The save text is read after Quit has written it and
        // before the folder is emptied, which makes the second round a first launch again.
        const auto widgets = Widgets();
        Quit();
        Stop();
        std::string text = SaveText();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return std::make_pair(text, widgets);
    };
    const auto first = play();
    const auto second = play();
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

TEST_F(GameTest, AfterTheTutorialTheDaysDeckIsDealtWhenTheCurtainLiftsAndRestoredOnRelaunch) {
    WriteSave(dir, MidRunState(true));
    Start();
    EXPECT_EQ(PaperDecisionManager::GetFrontPaper(), nullptr);
    Run(2.5);
    ASSERT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
    ASSERT_TRUE(LoadUtility::GetPaperDecisionsData().has_value());
    // A copy of the deck, so it can still be compared after the relaunch has replaced the
    // managers.
    const auto dealt = *LoadUtility::GetPaperDecisionsData();
    EXPECT_FALSE(dealt.empty());
    EXPECT_EQ(Text("PaperDecisionManager.remainingText"), std::to_string(dealt.size()));

    // The same deck comes back, front card first.
    Relaunch();
    Run(2.5);
    ASSERT_NE(PaperDecisionManager::GetFrontPaper(), nullptr);
    // The restored deck is compared by the type of its front card and by its size.
    EXPECT_EQ(GetPaperDecisionTypeName(PaperDecisionManager::GetFrontPaper()->GetPaperData()),
              GetPaperDecisionTypeName(dealt.front()));
    EXPECT_EQ(LoadUtility::GetPaperDecisionsData()->size(), dealt.size());
}
