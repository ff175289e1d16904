#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Replaces a file so that a crash at any instant leaves either the old or the new complete
// file: the bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target (then the folder itself is flushed, so the rename
// survives a power cut). Missing parent folders are created.
//
// The replaced file keeps its permission bits; a new file gets the usual 0666 less the
// process's umask, as any other program's new file would. Only `path`'s own folder (and the
// folders below it) is ever written: when `path` is a symbolic link that leads to a file in
// there, that file is replaced where it lies and the link stays a link; a link that leads
// anywhere else, and anything there that is not a regular file (a folder, a pipe, a device),
// is refused. Throws std::runtime_error with a description on any failure; nothing has been
// changed then.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The file that `path` stands for, when it lies in `path`'s own folder or below it: symbolic
// links are followed one after another (a relative link from its own folder), each only as far
// as it stays in that folder, until a path that is not a link, which need not exist yet (its
// folder must). Throws std::runtime_error, saying where the link leads, for a link that leads
// out of the folder or into a folder that is not there, and for a chain of links that never
// ends; nothing is opened on the way.
std::filesystem::path FollowLinksInFolder(const std::filesystem::path& path);

// Removes the temporary files that WriteFileAtomically leaves beside `path` when the process
// is killed in the middle of a write. Only safe while no other process writes that file.
// Returns the files removed; never throws (a file that cannot be removed is skipped).
std::vector<std::filesystem::path> RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// Reads a whole file; throws std::runtime_error when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Reads a whole file that may have been put there by anyone: only a regular file (through
// links) is read, and only up to maxBytes. A pipe, a device, a folder or a larger file is
// refused with std::runtime_error without being opened, waited on or read beyond maxBytes + 1;
// what is taken in memory follows the file's size, never the limit.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// A path beside `path` for keeping a file aside that is not taken yet: `path` + suffix, then
// `path` + suffix + "-2", "-3", ... An earlier kept file is never chosen, so never replaced.
std::filesystem::path FreeNameBeside(const std::filesystem::path& path, const std::string& suffix);
