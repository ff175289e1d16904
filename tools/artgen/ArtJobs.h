#pragma once
// The list of every picture the game ships with: where it goes, its size and its painter.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

struct ArtJob {
    std::string Path;  // relative to the content folder, e.g. "portrait/male/male12.png"
    int Width = 0;
    int Height = 0;
    std::function<void(const Canvas&)> Paint;
};

// Drawable portraits per gender are numbered 0 ... kPortraitsPerGender - 1.
inline constexpr int kPortraitsPerGender = 150;
inline constexpr int kPortraitSize = 256;
inline constexpr int kAssistantSize = 512;

std::vector<ArtJob> AllArtJobs();

}  // namespace artgen
