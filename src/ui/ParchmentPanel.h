#pragma once
#include "platform/Image.h"

// Gives `panel` the look of a drawn parchment panel (the game-over notice, the reset warning):
// a rounded sheet shading towards its foot, with the card's outline and shadow.
void StyleParchmentPanel(Image& panel);
