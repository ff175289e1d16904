/*
 * Carries out file writes either inside the call or on a background thread, and keeps their
 * outcomes until the caller collects them. Both writers turn a job into a result through the same
 * helper, so failures are reported alike. In the threaded one, callers and the thread share a
 * single pending slot, a writing flag and the result list, all guarded by one mutex.
 */
#include "platform/FileWriter.h"

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/AtomicFile.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <thread>
#endif

namespace {
// An empty function selects the atomic write, so the writers can call theirs without checking it.
WriteFileFunction OrAtomic(WriteFileFunction write) {
    if (write) return write;
    return [](const std::filesystem::path& path, std::string_view bytes) { WriteFileAtomically(path, bytes); };
}

struct Job {
    std::uint64_t ticket = 0;
    std::filesystem::path path;
    FileWriter::MakeBytes make;
};

// Making the bytes and writing them share one try block, so a failure in either becomes an error
// text. On the writer thread an escaping exception would end the program.
FileWriter::Result Run(const WriteFileFunction& write, Job& job) {
    FileWriter::Result result;
    result.ticket = job.ticket;
    try {
        const FileWriter::Bytes bytes = job.make();
        write(job.path, *bytes);
        result.written = true;
    } catch (const std::exception& failure) {
        result.error = failure.what();
    } catch (...) {
        result.error = "an unknown failure";
    }
    return result;
}

class ImmediateFileWriter : public FileWriter {
public:
    explicit ImmediateFileWriter(WriteFileFunction write) : write_(OrAtomic(std::move(write))) {}

    using FileWriter::Write;
    std::uint64_t Write(std::filesystem::path path, MakeBytes make) override {
        Job job{++tickets_, std::move(path), std::move(make)};
        results_.push_back(Run(write_, job));
        return job.ticket;
    }
    void Wait() override {}
    bool Busy() const override { return false; }
    std::vector<Result> TakeResults() override { return std::exchange(results_, {}); }

private:
    WriteFileFunction write_;
    std::uint64_t tickets_ = 0;
    std::vector<Result> results_;
};

#ifndef __EMSCRIPTEN__
class ThreadedFileWriter : public FileWriter {
public:
    explicit ThreadedFileWriter(WriteFileFunction write)
        : write_(OrAtomic(std::move(write))), thread_([this] { Loop(); }) {}

    ~ThreadedFileWriter() override {
        {
            // Set under the mutex, or the thread could test its condition, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // What was handed over is still written: the thread ends when nothing waits.
        thread_.join();
    }

    using FileWriter::Write;
    std::uint64_t Write(std::filesystem::path path, MakeBytes make) override {
        std::uint64_t ticket = 0;
        // Declared outside the locked block so that a dropped job, with whatever its maker holds,
        // is destroyed after the mutex is released.
        Job replaced;
        {
            std::lock_guard lock(mutex_);
            ticket = ++tickets_;
            // A write that has not started is replaced: its bytes are older than these.
            if (pending_) replaced = std::move(*pending_);
            // The slot holds one job whatever its path. If ticket 1 is being written and 2 waits,
            // handing over 3 drops 2, and results come for 1 and 3 only.
            pending_ = Job{ticket, std::move(path), std::move(make)};
        }
        wake_.notify_all();
        return ticket;
    }

    void Wait() override {
        std::unique_lock lock(mutex_);
        // Both tests are needed: the slot is already empty while its job is being written.
        done_.wait(lock, [this] { return !pending_ && !writing_; });
    }

    bool Busy() const override {
        std::lock_guard lock(mutex_);
        return pending_.has_value() || writing_;
    }

    std::vector<Result> TakeResults() override {
        std::lock_guard lock(mutex_);
        return std::exchange(results_, {});
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
            if (!pending_) return;  // stopping, and nothing left to write
            Job job = std::move(*pending_);
            pending_.reset();
            // Raised under the same lock that empties the slot, so Busy and Wait never see a gap
            // between the two.
            writing_ = true;
            // The slow part runs unlocked, so Write can fill the slot again meanwhile.
            lock.unlock();
            Result result = Run(write_, job);
            // What made the bytes goes before the lock is taken again: a big save is not freed
            // under it.
            job = Job{};
            lock.lock();
            writing_ = false;
            // Stored before the lock is released, so a caller returning from Wait finds this
            // result in TakeResults.
            results_.push_back(std::move(result));
            done_.notify_all();
        }
    }

    WriteFileFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Job> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::uint64_t tickets_ = 0;
    std::vector<Result> results_;
    std::thread thread_;  // last: it starts once everything above is made
};
#endif
} // namespace

std::unique_ptr<FileWriter> MakeImmediateFileWriter(WriteFileFunction write) {
    return std::make_unique<ImmediateFileWriter>(std::move(write));
}

std::unique_ptr<FileWriter> MakeFileWriter(WriteFileFunction write) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads; its storage is flushed to the browser separately.
    return MakeImmediateFileWriter(std::move(write));
#else
    return std::make_unique<ThreadedFileWriter>(std::move(write));
#endif
}
