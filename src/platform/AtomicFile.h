#pragma once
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
