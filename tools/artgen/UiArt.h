#pragma once
// The pieces of the game's screens: backdrop, cards, panels, buttons, stamps and trinkets.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

struct UiPiece {
    std::string Name;  // file name under "ui/" without ".png"
    int Width = 0;
    int Height = 0;
    std::function<void(const Canvas&)> Paint;
};

const std::vector<UiPiece>& UiPieces();

}  // namespace artgen
