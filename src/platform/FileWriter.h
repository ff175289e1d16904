#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes one file off the frame. The frame hands over the file's newest bytes, or what makes
// them, and goes on; a writer thread makes the bytes and replaces the file atomically (WriteFileAtomically: temporary file, flush,
// rename), one write after another in the order they were handed over. When writes queue up
// behind a slow disk only the newest bytes are written: a write that has not started yet is
// replaced by the next one, so the file skips states but never goes back to an older one and
// never holds part of one.
//
//     auto writer = MakeFileWriter();
//     writer->Write(path, std::move(bytes));  // returns at once
//     writer->Write(path, [state] { return Text(state); });  // made on the writer thread
//     ...
//     writer->Wait();                         // quitting: everything handed over is on disk
//     for (auto& done : writer->TakeResults()) if (!done.written) Log::Error(done.error);
//
// Where the platform has no threads (the browser build) the same interface writes at once.
class FileWriter {
public:
    struct Result {
        std::uint64_t ticket = 0;  // as Write gave it
        bool written = false;
        std::string error;         // why not, when not written
    };

    // Makes a file's bytes, just before they are written; shared, so that what made them may
    // keep them too. What it raises makes the write fail with that reason.
    using Bytes = std::shared_ptr<const std::string>;
    using MakeBytes = std::function<Bytes()>;

    virtual ~FileWriter() = default;

    // Hands over what makes the newest bytes of `path`; gives the write's ticket (1, 2, 3,
    // ...). A write handed over earlier that has not started is dropped (no result is given
    // for it, and its bytes are never made): these bytes replace it.
    virtual std::uint64_t Write(std::filesystem::path path, MakeBytes make) = 0;
    // The same with the bytes already made.
    std::uint64_t Write(std::filesystem::path path, std::string bytes) {
        return Write(std::move(path), MakeBytes([bytes = std::make_shared<const std::string>(std::move(bytes))] { return bytes; }));
    }
    // Returns once every write handed over so far has finished.
    virtual void Wait() = 0;
    // Whether a write handed over has not finished yet.
    virtual bool Busy() const = 0;
    // The writes finished since the last call, oldest first.
    virtual std::vector<Result> TakeResults() = 0;
};

// How one write is done; throws std::exception with the reason when it fails. The game's is
// WriteFileAtomically; a test may slow it down or make it fail.
using WriteFileFunction = std::function<void(const std::filesystem::path&, std::string_view)>;

// A writer thread, or (without threads) a writer that writes within Write.
std::unique_ptr<FileWriter> MakeFileWriter(WriteFileFunction write = {});
// Always writes within Write.
std::unique_ptr<FileWriter> MakeImmediateFileWriter(WriteFileFunction write = {});
