#pragma once
#include <filesystem>
#include <iosfwd>

// `guildhall --import-save FILE`: the run in an exported save file replaces the data folder's
// run, the replaced save and settings kept beside the new ones ("data.game.replaced-<time>").
// The file is checked as a loaded save is first; a file that is not a whole export (damaged,
// cut short, another program's, a pipe, a device, too large) changes nothing. Says what was done
// on `out` and returns 0; the next start of the game opens the imported run. Returns 2 with the
// reason on `err` for a file it refuses, and 1 when the folder is in use by a running game or
// cannot be written.
int RunImportSave(const std::filesystem::path& file, const std::filesystem::path& dataDir, std::ostream& out,
                  std::ostream& err);
