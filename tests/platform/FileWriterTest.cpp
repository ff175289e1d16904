/*
 * Drives the file writers against a fake disk whose writes block at a gate, so a test decides when
 * the first write ends and what queues up behind it. The usual order is to queue a write, await
 * its start, queue more, open the gate, wait for the writer, then compare what reached the disk
 * with the results handed out. One test writes real files instead, to see that destroying a writer
 * finishes its work.
 */
#include "platform/FileWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

namespace {
// A disk that holds each write until the test lets it go, and remembers what it was asked to
// write, in order.
class GatedDisk {
public:
    // The returned function keeps a pointer to this disk, so the disk must outlive the writer; the
    // tests declare it first for that reason.
    WriteFileFunction Function() {
        return [this](const std::filesystem::path&, std::string_view bytes) {
            std::unique_lock lock(mutex_);
            // Recorded before the gate, so AwaitStarted can return while this write is still
            // blocked.
            started_.push_back(std::string(bytes));
            changed_.notify_all();
            // Waiting releases the mutex, which lets Open and AwaitStarted take it. The gate never
            // closes again, so writes after Open pass straight through.
            changed_.wait(lock, [&] { return open_; });
            // Thrown before the bytes are recorded as written: a refused write counts as started
            // only.
            if (bytes == "refused") throw std::runtime_error("No space left on device");
            written_.push_back(std::string(bytes));
        };
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Returns once `count` writes have begun.
    void AwaitStarted(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= count; });
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> started_;
    std::vector<std::string> written_;
};

std::vector<std::uint64_t> Tickets(const std::vector<FileWriter::Result>& results) {
    std::vector<std::uint64_t> tickets;
    for (const auto& result : results) tickets.push_back(result.ticket);
    return tickets;
}
} // namespace

TEST(FileWriterTest, WritesQueuedBehindASlowDiskAreReplacedByTheNewestAndNeverReordered) {
    GatedDisk disk;
    auto writer = MakeFileWriter(disk.Function());
    EXPECT_EQ(writer->Write("save", "day 1"), 1u);
    // Without this, day 2 could replace day 1 before its write began, and day 1 would never reach
    // the disk.
    disk.AwaitStarted(1);
    // The disk is busy with day 1: the next three queue up, and only the newest stays.
    writer->Write("save", "day 2");
    writer->Write("save", "day 3");
    // Replaced writes use up tickets too: days 2 and 3 took 2 and 3, so the results below carry 1
    // and 4.
    EXPECT_EQ(writer->Write("save", "day 4"), 4u);
    EXPECT_TRUE(writer->Busy());
    EXPECT_TRUE(writer->TakeResults().empty());

    disk.Open();
    writer->Wait();
    EXPECT_FALSE(writer->Busy());
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"day 1", "day 4"}));
    const auto results = writer->TakeResults();
    EXPECT_EQ(Tickets(results), (std::vector<std::uint64_t>{1, 4}));
    for (const auto& result : results) EXPECT_TRUE(result.written);
    EXPECT_TRUE(writer->TakeResults().empty()) << "each result is given once";
}

TEST(FileWriterTest, AFailedWriteIsReportedWithItsReasonAndTheNextOneStillHappens) {
    GatedDisk disk;
    disk.Open();
    auto writer = MakeFileWriter(disk.Function());
    writer->Write("save", "refused");
    // Waiting here keeps day 2 from replacing the refused write while it is still queued.
    writer->Wait();
    writer->Write("save", "day 2");
    writer->Wait();
    const auto results = writer->TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].written);
    EXPECT_NE(results[0].error.find("No space left on device"), std::string::npos) << results[0].error;
    EXPECT_TRUE(results[1].written);
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"day 2"}));
}

TEST(FileWriterTest, AWriterThatGoesAwayFirstFinishesWhatItWasHanded) {
    const auto folder = std::filesystem::temp_directory_path() / ("guildhall-writer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto file = folder / "data.game";
    for (const auto& make : {std::function(MakeFileWriter), std::function(MakeImmediateFileWriter)}) {
        {
            auto writer = make(WriteFileFunction{});
            // No Wait follows: leaving the scope destroys the writer, which must finish first.
            // Earlier days may be replaced on the way, so only day 30 is checked.
            for (int day = 1; day <= 30; ++day) writer->Write(file, "state of day " + std::to_string(day));
        }
        EXPECT_EQ(ReadWholeFile(file), "state of day 30");
        std::filesystem::remove_all(folder);
    }
}

TEST(FileWriterTest, BytesAreMadeOnTheWriterThreadOnlyForTheWritesThatHappen) {
    GatedDisk disk;
    auto writer = MakeFileWriter(disk.Function());
    std::mutex mutex;
    std::vector<std::string> made;
    const auto maker = [&](std::string bytes) {
        // The text is captured by copy because the parameter is gone by the time the writer calls
        // this.
        return [&, bytes] {
            std::lock_guard lock(mutex);
            made.push_back(bytes);
            if (bytes == "unmakeable") throw std::runtime_error("a name that is not UTF-8");
            return std::make_shared<const std::string>(bytes);
        };
    };
    writer->Write("save", maker("day 1"));
    disk.AwaitStarted(1);
    // Behind the busy disk day 2 is replaced before it starts: its bytes are never made.
    writer->Write("save", maker("day 2"));
    writer->Write("save", maker("unmakeable"));
    disk.Open();
    // Day 4 must not be queued sooner, or it could replace the unmakeable write before that one is
    // tried.
    writer->Wait();
    writer->Write("save", maker("day 4"));
    writer->Wait();
    EXPECT_EQ(made, (std::vector<std::string>{"day 1", "unmakeable", "day 4"}));
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"day 1", "day 4"}));
    const auto results = writer->TakeResults();
    // Day 1, the unmakeable write and day 4 each give a result; the replaced day 2 gives none.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[1].written) << "bytes that cannot be made fail their write";
    EXPECT_NE(results[1].error.find("not UTF-8"), std::string::npos) << results[1].error;
    EXPECT_TRUE(results[2].written);
}
