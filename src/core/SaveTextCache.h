#pragma once
#include <array>

#include "core/KeptJsonString.h"

// The save file's text fields as last written, one kept string per text field of GameData in
// field order; used only by the thread that makes the save's bytes.
class SaveTextCache {
public:
    static constexpr int TEXT_FIELDS = 13;
    std::array<KeptJsonString, TEXT_FIELDS> texts;
};
