/*
 * Stores the window's place in the preferences and gives it back only if it is still usable: the
 * stored numbers are checked first, then the size, then the fit on the displays.
 */
#include "platform/WindowPlace.h"

#include <algorithm>

#include "platform/Preferences.h"

namespace {
constexpr long long GrabbedHeight = 48;
constexpr long long GrabbedWidth = 128;

bool Shows(const WindowPlace& p, const DisplayArea& d) {
    if (p.width > d.width || p.height > d.height) return false;
    // In 64 bits: a stored number may be anything an int holds.
    const long long top = p.y;
    // With a display at y 0 and 1080 high, the top edge may lie from 0 to 1032.
    if (top < d.y || top > static_cast<long long>(d.y) + d.height - GrabbedHeight) return false;
    const long long left = std::max<long long>(p.x, d.x);
    const long long right = std::min<long long>(static_cast<long long>(p.x) + p.width, static_cast<long long>(d.x) + d.width);
    // On a display spanning 0 to 1920, a window 1000 wide at x -900 overlaps by 100, under 128,
    // and is refused.
    return right - left >= std::min<long long>(p.width, GrabbedWidth);
}
} // namespace

bool DisplaysShow(const WindowPlace& place, const std::vector<DisplayArea>& displays) {
    // Also keeps zero and negative sizes out of Shows, where a width of 0 would need no overlap.
    if (place.width < SMALLEST_WINDOW_WIDTH || place.height < SMALLEST_WINDOW_HEIGHT) return false;
    return std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& d) { return Shows(place, d); });
}

std::optional<WindowPlace> RememberedWindowPlace(const Preferences& prefs, const std::vector<DisplayArea>& displays) {
    using namespace WindowPlacePrefs;
    // Two reads with different fallbacks disagree only when the fallback comes back, so a stored
    // -1 still counts.
    for (const char* key : {X, Y, Width, Height}) {
        // A number kept as a fraction is not one of ours.
        if (!prefs.HasKey(key) || prefs.GetInt(key, -1) != prefs.GetInt(key, -2)) return std::nullopt;
    }
    const WindowPlace place{prefs.GetInt(X), prefs.GetInt(Y), prefs.GetInt(Width), prefs.GetInt(Height)};
    if (!DisplaysShow(place, displays)) return std::nullopt;
    return place;
}

// Stores the place unchecked; RememberedWindowPlace judges it against the displays given then.
void RememberWindowPlace(Preferences& prefs, const WindowPlace& place) {
    using namespace WindowPlacePrefs;
    Preferences::Batch batch(prefs);
    prefs.SetInt(X, place.x);
    prefs.SetInt(Y, place.y);
    prefs.SetInt(Width, place.width);
    prefs.SetInt(Height, place.height);
}

bool FullScreenSetting(const Preferences& prefs) { return prefs.GetInt(WindowPlacePrefs::FullScreen) == 1; }

void SetFullScreenSetting(Preferences& prefs, bool on) { prefs.SetInt(WindowPlacePrefs::FullScreen, on ? 1 : 0); }
