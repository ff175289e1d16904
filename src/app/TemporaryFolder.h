#pragma once
#include <filesystem>
#include <optional>
#include <string>

// A fresh folder for a headless run that was given no data folder, so a script or the
// simulated player never touches the player's own save; removed with everything in it at the end.
class TemporaryFolder {
public:
    // `prefix` starts the folder's name in the system's temporary folder ("guildhall-").
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The data folder of a headless run: `given`, made if missing, or when none is given a fresh
// temporary folder kept in `temporary` (so it goes when `temporary` does). Throws when the
// folder cannot be made.
std::filesystem::path DataFolderOrTemporary(const std::filesystem::path& given, std::optional<TemporaryFolder>& temporary,
                                            const std::string& prefix);
