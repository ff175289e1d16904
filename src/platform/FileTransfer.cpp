#include "platform/FileTransfer.h"

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
extern "C" {
// The browser half (src/platform/web/guildhall_transfer.js).
void web_download_file(const char* name, const char* bytes, int length);
void web_pick_file(const char* folder, double maxBytes);
}

namespace {
// Where the page puts the file the player picked, outside the saved data folder.
constexpr const char* PickedFolder = "/picked";
} // namespace

extern "C" {
// Called by the page once the player has picked a file: `ok` 0 when it was too large to take
// or could not be read, and then there is no file to read.
__attribute__((used)) void web_file_picked(int ok) {
    if (!ok) Log::Warning("The picked file was too large, or could not be read");
    FileTransfer::Arrived(std::filesystem::path(PickedFolder) / "picked.json");
}
}
#endif

namespace FileTransfer {

bool InBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void Download([[maybe_unused]] const std::string& name, [[maybe_unused]] std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    web_download_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
#endif
}

void OpenPicker([[maybe_unused]] std::size_t maxBytes) {
#ifdef __EMSCRIPTEN__
    web_pick_file(PickedFolder, static_cast<double>(maxBytes));
#endif
}

void Arrived(const std::filesystem::path& file) {
    Log::Info("A file was given to the game: " + file.string());
    if (onFileArrived) onFileArrived(file);
}

} // namespace FileTransfer
