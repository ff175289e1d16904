#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Files that pass between the game and the player's own files: a file the player gives the
// game (dropped on the desktop window, chosen in the browser's file picker, or the headless
// driver's `drop FILE`), and a file the game hands the player (in the browser, a download; on
// the desktop the game writes into its data folder instead).
namespace FileTransfer {
// Whether the game runs in a browser page, where files come and go through the browser.
bool InBrowser();
// The browser downloads the bytes as a file of that name. Does nothing outside a browser.
void Download(const std::string& name, std::string_view bytes);
// The browser's file picker, for a file of at most maxBytes; the chosen file arrives later, in
// a frame's events (see onFileArrived). Does nothing outside a browser.
void OpenPicker(std::size_t maxBytes);

// Where a file given to the game goes; unset: it is ignored. Set by the screen that takes it.
inline std::function<void(const std::filesystem::path&)> onFileArrived;
// A file was given to the game (the back ends and the driver call this).
void Arrived(const std::filesystem::path& file);
} // namespace FileTransfer
