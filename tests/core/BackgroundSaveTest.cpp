#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "StateFixture.h"
#include "core/FileDataHandler.h"
#include "core/SaveBatch.h"
#include "platform/Log.h"
#include "platform/Time.h"

// A frame hands its save to the writer thread and goes on; what the player did reaches the
// disk even when the disk is slow or refuses a write for a while.
class BackgroundSaveTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
    }

    // The disk under the save-file manager from now on: each write first calls `before`
    // (which may wait or throw), then writes for real.
    void UseDisk(std::function<void()> before) {
        DataPersistenceManager::current->dataHandler->UseWriter(
            MakeFileWriter([before = std::move(before)](const std::filesystem::path& path, std::string_view bytes) {
                before();
                WriteFileAtomically(path, bytes);
            }));
    }

    static void OneFrame(int gold) {
        SaveBatch frame;
        SaveUtility::SetGold(gold);
    }
};

TEST_F(BackgroundSaveTest, AFrameDoesNotWaitForABusyDiskAndTheQuitDoes) {
    // The disk holds every write until the test lets it go. Should the frame wait for it after
    // all, the disk lets go after two minutes, far beyond any machine's delay, so that the test
    // fails (the write is over when the frame returns) instead of hanging.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    UseDisk([&] {
        std::unique_lock lock(mutex);
        opened.wait_for(lock, std::chrono::minutes(2), [&] { return open; });
    });
    OneFrame(777);
    EXPECT_TRUE(DataPersistenceManager::WritesInFlight()) << "the frame waited for the disk";
    EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges()) << "the bytes were handed over";
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    // Quitting (or going to the background) waits: afterwards the file is the state.
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    DataPersistenceManager::FlushNow();
    EXPECT_FALSE(DataPersistenceManager::WritesInFlight());
    EXPECT_EQ(GameDataFromJson(ReadWholeFile(SaveFile())).gold, 777);
}

TEST_F(BackgroundSaveTest, AWriteTheDiskRefusedIsLoggedAndMadeAgainAtTheNextFrame) {
    ScopedLogCapture log;
    int refusals = 1;
    UseDisk([&refusals] {
        if (refusals-- > 0) throw std::runtime_error("No space left on device");
    });
    OneFrame(500);
    DataPersistenceManager::WaitUntilWritten();
    EXPECT_EQ(log.Count("No space left on device"), 1);
    EXPECT_TRUE(DataPersistenceManager::HasUnsavedChanges()) << "the refused state must be saved again";
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), 0);

    // The next frame does not hammer the disk; one a few seconds of play later changes nothing,
    // yet its end hands the unwritten state over again.
    { SaveBatch nextFrame; }
    DataPersistenceManager::WaitUntilWritten();
    EXPECT_TRUE(DataPersistenceManager::HasUnsavedChanges());
    Time::Advance(static_cast<float>(DataPersistenceManager::SAVE_RETRY_INTERVAL) + 0.5f);
    { SaveBatch later; }
    DataPersistenceManager::WaitUntilWritten();
    EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges());
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), 1);
    EXPECT_EQ(FileState(), LoadUtility::GetGameData());
    Time::Reset();
}

TEST_F(BackgroundSaveTest, ARestartAfterFramesOnASlowDiskFindsTheLastFrame) {
    UseDisk([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    for (int gold = 1; gold <= 40; ++gold) OneFrame(gold);
    // The manager goes without a quit save (the end of a test's game): what it handed over
    // is still written before it is gone, the newest last.
    Restart();
    EXPECT_EQ(LoadUtility::GetGold(), 40);
}

TEST_F(BackgroundSaveTest, EveryFramesSaveIsToldItsSizeThoughABusyDiskWritesOnlyTheNewest) {
    // The disk holds its first write until the test lets it go; the frames meanwhile queue
    // up behind it, and the writer drops all but the newest.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int started = 0;
    UseDisk([&] {
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::minutes(2), [&] { return open; });
    });
    std::vector<FileDataHandler::SizeTeller> sizes;
    std::vector<std::size_t> expected;
    for (const int gold : {5, 123456, 77, 1000000}) {
        OneFrame(gold);
        sizes.push_back(DataPersistenceManager::LastSaveSize());
        expected.push_back(GameDataToJson(LoadUtility::GetGameData()).size());
        if (gold == 5) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return started == 1; });
        }
    }
    EXPECT_FALSE(sizes[2](false).has_value()) << "a save behind the busy disk is not made yet";
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(sizes[i](true), expected[i]) << "save " << i + 1;
    DataPersistenceManager::WaitUntilWritten();
    EXPECT_EQ(started, 2) << "the saves between the first and the newest were not written";
    EXPECT_EQ(FileState().gold, 1000000);
    EXPECT_EQ(DataPersistenceManager::LastSaveText(), ReadWholeFile(SaveFile()));
}
