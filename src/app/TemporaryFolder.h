#pragma once
#include <filesystem>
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
