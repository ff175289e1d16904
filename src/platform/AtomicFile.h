#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Replaces a file so that a crash at any instant leaves either the old or the new complete
// file: the bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target (then the folder itself is flushed, so the rename
// survives a power cut). Missing parent folders are created.
// Throws std::runtime_error with a description on any failure; the target is then untouched.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; throws std::runtime_error when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Reads a whole file that may have been put there by anyone: only a regular file (through
// links) is read, and only up to maxBytes. A pipe, a device, a folder or a larger file is
// refused with std::runtime_error without waiting on it or reading more than maxBytes + 1.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// A path beside `path` for keeping a file aside that is not taken yet: `path` + suffix, then
// `path` + suffix + "-2", "-3", ... An earlier kept file is never chosen, so never replaced.
std::filesystem::path FreeNameBeside(const std::filesystem::path& path, const std::string& suffix);
