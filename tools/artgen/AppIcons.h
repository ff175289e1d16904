#pragma once
// The game's icons for a phone's home screen and the browser's tabs: the guild's wax seal on a
// dark wooden tile.
#include <string>
#include <vector>

#include "ArtJobs.h"

namespace artgen {

// "web/icon-192.png", "web/icon-512.png" (a rounded tile, its corners clear) and
// "web/icon-maskable-192.png", "web/icon-maskable-512.png" (wood to every edge, the seal inside
// the circle a phone may cut the icon to: four fifths of its width).
void AddAppIcons(std::vector<ArtJob>& jobs);

}  // namespace artgen
