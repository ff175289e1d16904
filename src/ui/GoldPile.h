#pragma once
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Routine.h"

// The heap of coins a celebration shows while it pays gold (the mayor's gift, a chest), with
// its figure in brass on a dark wooden sign under it (the sign is the figure's name + "Plate",
// as TreasureChest.goldTextPlate). The pile is a picture laid out in the middle of its parent.
void StyleGoldPile(Image& pile, Label& figure);

// Fades `node` from its opacity to 0 over `seconds`, linearly by the frame time, ending at
// exactly 0.
Routine FadeAway(Node& node, float seconds);
