#pragma once
#include <cstddef>
#include <string_view>

// Limits a save file must respect before the game trusts it. A real save of a long run is a
// few hundred kilobytes with records nested a handful of levels deep; anything far beyond
// that is a damaged or hostile file and is refused before any record is built from it.
constexpr std::size_t MAX_SAVE_FILE_BYTES = 16u * 1024u * 1024u;
constexpr int MAX_JSON_DEPTH = 64;

// Raises a GameError when the brackets of a JSON text nest deeper than maxDepth.
// Brackets inside strings do not count. Only the nesting is checked, not the grammar: the
// parser that follows does that, knowing it cannot be driven into unbounded depth.
void CheckJsonDepth(std::string_view text, int maxDepth = MAX_JSON_DEPTH);
