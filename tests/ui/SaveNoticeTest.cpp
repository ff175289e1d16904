#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../app/TestGame.h"
#include "core/LoadUtility.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// Every save a frame hands to the writer thread is on disk (or refused) before the next frame
// begins, as on a disk that is never slow, and the game time of each hand-over is noted: the
// tries fall at the same moments of play however busy the machine is.
class EachWriteAnswered : public FrameObserver {
public:
    void FrameBegun(const Game&) override {}
    void FrameEnded(const Game&) override {
        DataPersistenceManager::WaitUntilWritten();
        if (DataPersistenceManager::SavesHandedOver() != handedOver) {
            handedOver = DataPersistenceManager::SavesHandedOver();
            tries.push_back(Time::Now());
        }
    }
    void Quitted(const Game&) override {}

    long long handedOver = 0;
    std::vector<double> tries;
};
} // namespace

// What the player is told about the save file: that a damaged one was kept aside and a new
// guild begun, and, for as long as it lasts, that progress is not being saved.
class SaveNoticeTest : public TestGame {
protected:
    // Goes with the game (TearDown), before the watcher.
    EachWriteAnswered writes;

    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("data.game.unreadable-")) kept.push_back(entry.path());
        }
        return kept;
    }
    bool Shown(std::string_view name) const { return !Widget(name).is_null(); }
};

namespace {
const std::string SAVE_ERROR = "Error occured when trying to save data to file: ";

// The disk is full for one scope: no file of this process grows past `bytes` (the write fails
// instead of the process being stopped).
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    sighandler_t previousSignal_ = SIG_DFL;
};
} // namespace

TEST_F(SaveNoticeTest, ADamagedSaveIsNamedOnTheFirstScreenUntilThePlayerClosesTheNotice) {
    struct Case {
        const char* how;
        std::function<void(HeadlessDriver&)> close;
    };
    const Case cases[] = {
        {"OK", [](HeadlessDriver& d) { d.Tap("DamagedSavePopup.okButton"); }},
        {"the back key", [](HeadlessDriver& d) { d.Back(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteFileAtomically(SaveFile(), "{ \"gold\": 5000, torn");
        ScopedLogCapture log;
        Start();
        Run(2.5);

        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), "{ \"gold\": 5000, torn");
        ASSERT_TRUE(Shown("DamagedSavePopup.panel"));
        EXPECT_EQ(Text("DamagedSavePopup.fileText"), kept[0].filename().string());
        EXPECT_NE(Text("DamagedSavePopup.messageText").find("could not be read"), std::string::npos);
        EXPECT_EQ(log.Count(SaveFile().string() + " was kept as " + kept[0].string()), 1);
        EXPECT_EQ(Text("Header.goldText"), "1000");

        // The notice stays until the player has read it; the deck waits beneath it.
        const std::string remaining = Text("PaperDecisionManager.remainingText");
        Run(5.0);
        Swipe(false);
        EXPECT_TRUE(Shown("DamagedSavePopup.panel"));
        EXPECT_EQ(Text("PaperDecisionManager.remainingText"), remaining);
        c.close(*driver);
        EXPECT_FALSE(Shown("DamagedSavePopup.panel"));
        Swipe(false);
        Run(0.6);
        EXPECT_NE(Text("PaperDecisionManager.remainingText"), remaining);
    }

    // The new guild's save reads well: the next launch has nothing to tell.
    Relaunch();
    Run(2.5);
    EXPECT_FALSE(Shown("DamagedSavePopup.panel"));
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST_F(SaveNoticeTest, ASaveThatCannotBeWrittenWarnsTheWholeTimeRetriesGentlyAndClearsOnSuccess) {
    Start();
    game->Observe(&writes);
    Run(2.5);
    EXPECT_FALSE(Shown("SaveFailureBanner.banner"));
    const GameData before = SavedState();
    ScopedLogCapture log;
    std::size_t triesBefore = 0;
    {
        // Too small for the save: every write fails while play goes on.
        ScopedFullDisk full(1024);
        triesBefore = writes.tries.size();
        Swipe(false);
        Run(0.8);
        // The writer thread has reported the failure; the banner shows it at the next frame.
        ASSERT_TRUE(Shown("SaveFailureBanner.banner"));
        EXPECT_NE(Text("SaveFailureBanner.text").find("not being saved"), std::string::npos);
        Swipe(false);
        Run(12.0);
        EXPECT_TRUE(Shown("SaveFailureBanner.banner"));
        // One line for the whole episode, not one per frame or per decision.
        EXPECT_EQ(log.Count(SAVE_ERROR), 1);
        EXPECT_TRUE(SavedState() == before);
    }
    // Gently: after the first refusal, one try every few seconds of play, not one a frame or a
    // decision.
    const std::vector<double> refused(writes.tries.begin() + static_cast<std::ptrdiff_t>(triesBefore), writes.tries.end());
    ASSERT_GE(refused.size(), 3u) << "the first try and the retries of 12 seconds";
    double closest = DataPersistenceManager::SAVE_RETRY_INTERVAL;
    for (std::size_t i = 1; i < refused.size(); ++i) closest = std::min(closest, refused[i] - refused[i - 1]);
    EXPECT_GE(closest, DataPersistenceManager::SAVE_RETRY_INTERVAL - 1e-6) << refused.size() << " tries";

    // Room again: the warning stays until the next try, one retry interval after the last
    // one; that try writes both decisions and the warning goes.
    const double due = refused.back() + DataPersistenceManager::SAVE_RETRY_INTERVAL;
    const std::size_t triesSoFar = writes.tries.size();
    while (writes.tries.size() == triesSoFar && Time::Now() < due + 1.0) {
        ASSERT_TRUE(Shown("SaveFailureBanner.banner")) << "cleared before the next try, at " << Time::Now();
        Frames(1);
    }
    ASSERT_EQ(writes.tries.size(), triesSoFar + 1) << "no try a retry interval after the last one";
    EXPECT_NEAR(writes.tries.back(), due, 0.05);
    // The writer thread has reported the write; the banner knows it at the next frame.
    Frames(1);
    EXPECT_FALSE(Shown("SaveFailureBanner.banner"));
    EXPECT_EQ(log.Count("is written again"), 1);
    const auto deck = SavedState().paperDecisionData;
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(deck->size() + 2, before.paperDecisionData->size());
    EXPECT_EQ(log.Count(SAVE_ERROR), 1);
}
