#pragma once
#include <string>
#include <vector>

// The typewriter every talking screen shares: a text is typed piece by piece (a piece is what
// lies between spaces and line breaks), with a short breath after each piece and a longer one
// after a piece that ends a clause.
namespace Typewriter {

// Seconds after a piece, and after a piece holding ".", ",", "!" or a line break.
inline constexpr float WORD_DELAY = 0.05f;
inline constexpr float PUNCTUATION_DELAY = 3.0f * WORD_DELAY;

// The pieces of `text`: split at " ", "\n" and "\r", empty pieces dropped.
std::vector<std::string> SplitWords(const std::string& text);
// The wait after a typed piece.
float WordDelay(const std::string& piece);

} // namespace Typewriter
