/*
 * Scans the text once, byte by byte, keeping just a bracket count and two string flags, so the
 * check itself needs no recursion however deep the text nests.
 */
#include "core/JsonLimits.h"

#include <string>

#include "platform/GameError.h"

void CheckJsonDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) {
                throw GameError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
            }
            break;
        case ']':
        case '}':
            // A stray closing bracket leaves the count at 0; a negative count would let later
            // openings nest deeper than maxDepth unnoticed.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
}
