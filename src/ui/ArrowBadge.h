#pragma once
#include <string>

#include "platform/Color.h"
#include "platform/Image.h"
#include "platform/Node.h"

// An arrow on a light round badge: up for a gain, down for a loss. Drawn from three rounded
// bars (a shaft and the two sides of its head) inside a ring of the arrow's colour, so it reads
// on parchment and on portraits alike. The badge is `size` across, placed by the caller, and
// hidden until shown.
Image& AddArrowBadge(Node& parent, const std::string& name, Color colour, bool pointsDown, float size);
