#pragma once
#include <optional>
#include <vector>

class Preferences;

// Where the desktop window stands and how large it is, in the desktop's points: kept in the
// preferences between launches, and the full-screen setting beside it.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// A display's area on the desktop, in the same points.
struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

namespace WindowPlacePrefs {
inline constexpr const char* X = "PREF_WindowX";
inline constexpr const char* Y = "PREF_WindowY";
inline constexpr const char* Width = "PREF_WindowWidth";
inline constexpr const char* Height = "PREF_WindowHeight";
// 1: the window fills the screen (F11, or the settings); anything else: a window.
inline constexpr const char* FullScreen = "PREF_FullScreen";
} // namespace WindowPlacePrefs

// The smallest window the game lays out in.
inline constexpr int SMALLEST_WINDOW_WIDTH = 270;
inline constexpr int SMALLEST_WINDOW_HEIGHT = 480;

// Whether some display shows the window there: the window fits on that display, no smaller
// than the smallest window, and its top edge lies on it where it can be taken hold of (at least
// 48 points above the display's foot, and at least 128 points of it across, or all of a
// narrower window).
bool DisplaysShow(const WindowPlace& place, const std::vector<DisplayArea>& displays);

// The place kept in the preferences, when all four numbers are there as whole numbers and some
// display shows it; none otherwise (the window then opens at its default size, centred).
std::optional<WindowPlace> RememberedWindowPlace(const Preferences& prefs, const std::vector<DisplayArea>& displays);
// Keeps the place in the preferences, in one write.
void RememberWindowPlace(Preferences& prefs, const WindowPlace& place);

bool FullScreenSetting(const Preferences& prefs);
void SetFullScreenSetting(Preferences& prefs, bool on);
