#pragma once
#include <string>

#include "platform/Image.h"
#include "platform/Node.h"

// The small brass "i" in the top-right corner of a part that explains itself while it is
// pressed and held (a trait, a motivation face, a quest's figures), so that a player finds the
// hints without being told. The mark takes no touches: the press goes to the part under it.
Image& AddHoldMark(Node& holder, const std::string& name);
