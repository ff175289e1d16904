#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "../app/TestGame.h"
#include "core/LoadUtility.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

// What the player is told about the save file: that a damaged one was kept aside and a new
// guild begun, and, for as long as it lasts, that progress is not being saved.
class SaveNoticeTest : public TestGame {
protected:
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
    Run(2.5);
    EXPECT_FALSE(Shown("SaveFailureBanner.banner"));
    const GameData before = SavedState();
    ScopedLogCapture log;
    {
        // Too small for the save: every write fails while play goes on.
        ScopedFullDisk full(1024);
        Swipe(false);
        Run(0.8);
        // The writer thread reports the failure; the banner shows it at the next frame.
        DataPersistenceManager::WaitUntilWritten();
        Frames(1);
        ASSERT_TRUE(Shown("SaveFailureBanner.banner"));
        EXPECT_NE(Text("SaveFailureBanner.text").find("not being saved"), std::string::npos);
        Swipe(false);
        Run(12.0);
        EXPECT_TRUE(Shown("SaveFailureBanner.banner"));
        // One line for the whole episode, not one per frame or per decision.
        EXPECT_EQ(log.Count(SAVE_ERROR), 1);
        EXPECT_TRUE(SavedState() == before);
        // A retry still on the writer thread when the room comes back would succeed and clear the
        // warning early: let it fail inside the full disk.
        DataPersistenceManager::WaitUntilWritten();
    }
    // Room again: the next try, a few seconds on, writes both decisions and the warning goes.
    Run(1.0);
    EXPECT_TRUE(Shown("SaveFailureBanner.banner"));
    Run(DataPersistenceManager::SAVE_RETRY_INTERVAL);
    // The writer thread reports the write; the banner knows it at the next frame.
    DataPersistenceManager::WaitUntilWritten();
    Frames(1);
    EXPECT_FALSE(Shown("SaveFailureBanner.banner"));
    EXPECT_EQ(log.Count("is written again"), 1);
    const auto deck = ReadStoredPaperDecisions(SavedState().paperDecisionData);
    ASSERT_TRUE(deck.has_value());
    EXPECT_EQ(deck->size() + 2, ReadStoredPaperDecisions(before.paperDecisionData)->size());
    EXPECT_EQ(log.Count(SAVE_ERROR), 1);
}
