#pragma once
#include <cstdint>
#include <filesystem>

// Where the packed content lies when no --content-dir is given: the build tree's content
// folder, two levels above the executable (build/<preset>/src/app/guildhall reads
// build/<preset>/content).
std::filesystem::path DefaultContentDir(const char* argv0);

// Whether the packed content is there: a folder at `contentDir`. A path that cannot even be
// looked at (too long, say) is no folder, rather than an error that ends the program.
bool ContentFolderExists(const std::filesystem::path& contentDir);

// A seed for a run that was given none. The only place the game reads the clock.
std::uint64_t SeedFromTime();
