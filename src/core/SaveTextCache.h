#pragma once
#include <array>
#include <cstddef>

#include "core/KeptJsonString.h"

// The save file's text fields as last written, one kept string per text field of GameData in
// field order; used only by the thread that makes the save's bytes.
class SaveTextCache {
public:
    static constexpr int TEXT_FIELDS = 13;
    std::array<KeptJsonString, TEXT_FIELDS> texts;
    // The size of the last file made: room for the next one is made once, ahead.
    std::size_t lastSize = 0;
};
