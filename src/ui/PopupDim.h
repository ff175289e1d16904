#pragma once
#include <string>

#include "platform/Image.h"
#include "platform/Node.h"

// The darkening behind a popup: over the whole window whatever its shape, swallowing every
// touch that would reach the hall below it.
Image& AddPopupDim(Node& screen, const std::string& name);
