#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

// Where the packed content lies when no --content-dir is given: the build tree's content
// folder, two levels above the executable (build/<preset>/src/app/guildhall reads
// build/<preset>/content).
std::filesystem::path DefaultContentDir(const char* argv0);

// A seed for a run that was given none. The only place the game reads the clock.
std::uint64_t SeedFromTime();

// A seed as given on the command line, 0 to 2^64 - 1 (in decimal, or 0x... hexadecimal, or
// 0... octal); none for anything else: a negative number, one past the largest, no number.
std::optional<std::uint64_t> SeedFromText(const std::string& text);
// Why a seed given on the command line is refused, or empty when it is taken.
std::string SeedRefusal(const std::string& text);

// The name of a new session recording in the data folder's "recordings" folder, from the
// system clock ("session-20240611-142503.rec"); it names a file, it never times the game.
std::string RecordingFileName();

// Whether the packed content is where the game will look; if not, says so on `err` in one line.
bool ContentFolderFound(const std::filesystem::path& contentDir, std::ostream& err);
