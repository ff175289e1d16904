/*
 * Cuts a text into the pieces to be typed and gives the wait that follows each one, passed through
 * Pace::Seconds.
 */
#include "ui/Typewriter.h"

#include "ui/Pace.h"

namespace Typewriter {

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r') {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // piece.
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

float WordDelay(const std::string& piece) {
    return Pace::Seconds(piece.find_first_of(".,!\n\r") != std::string::npos ? PUNCTUATION_DELAY : WORD_DELAY);
}

} // namespace Typewriter
