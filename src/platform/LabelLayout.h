#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Label.h"

// One run's font as a back end measures and draws it: the label's face, the run's weight and
// slant (or the label's bold), a whole pixel size.
struct TextFont {
    FontFace face = FontFace::Body;
    bool bold = false;
    bool italic = false;
    int px = 0;
    bool operator==(const TextFont&) const = default;
};

// The measurements laying out a label needs, from the back end that will draw it (the window's
// fonts, the page's canvas). The layout does not trust them: a width that is not a number,
// negative or enormous, a line height of nothing, a start of a word wider than the whole word
// or a text that is wider at every smaller size still give a layout of bounded size, made in a
// bounded number of measurements.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance width of the text in the font, pixels.
    virtual float Width(const TextFont& font, std::string_view text) = 0;
    // The distance from one line's baseline to the next in the font, pixels.
    virtual float LineSkip(const TextFont& font) = 0;
    // The longest start of text, in whole characters, no wider than room pixels: its length in
    // bytes and its width. This one bisects the character boundaries with Width, so breaking a
    // long word costs a few measurements a line; a back end with a cheaper way overrides it.
    virtual std::pair<std::size_t, float> FitPrefix(const TextFont& font, std::string_view text, float room);
};

struct LaidPiece {
    std::size_t run = 0; // index into the label's runs
    std::string text;
    float x = 0.0f;      // within the line, pixels
    float width = 0.0f;
};

struct LaidLine {
    std::vector<LaidPiece> pieces;
    float width = 0.0f;
};

// A label's text broken into lines at the font size it is drawn at.
struct LaidText {
    std::vector<LaidLine> lines;
    int px = 0;         // the font size chosen (smaller than asked when the text shrank to fit)
    int lineHeight = 0; // pixels from one line's top to the next
    int width = 0;      // the widest line, whole pixels, at most the largest side asked for
    int height = 0;     // lineHeight times the lines
    bool Empty() const { return lines.empty() || width <= 0 || height <= 0; }
    // Where the line starts for the label's horizontal alignment.
    float LineStart(const LaidLine& line, HAlign align) const;
};

// The font a run of the label is drawn in at px.
TextFont FontOfRun(const Label& label, const TextRun& run, int px);

// Lays out a label's runs as every back end draws them: words wrap at spaces within boxWidth
// when the label wraps (a word wider than the box is broken where the line is full, at least
// one character a line; spaces at the start of a wrapped line are dropped, those ending a line
// do not count against it), and when the label has a minFontSize and the text does not fit
// boxHeight (or, unwrapped, boxWidth), the font shrinks in whole pixels down to the first whole
// size at or above that smallest size; a wrapping text that still does not fit keeps the lines
// the box holds. No line is longer than maxSide pixels (a longer one is cut) and no more lines
// are kept than maxSide holds. The size is asked in screen pixels.
LaidText LayOutLabel(const Label& label, float pixelSize, float boxWidth, float boxHeight, int maxSide,
                     TextMeasurer& measurer);
