/*
 * Turns a label into one ARGB surface. The shared layout asks a measurer backed by SDL_ttf how
 * wide the text runs and answers with lines of positioned pieces; each piece is then rendered in
 * its run's font and blended onto a transparent surface. Measuring and drawing take their fonts
 * from the same FontLibrary, so glyphs land where the layout put them. A failure before the
 * surface exists gives nullptr, while a later one leaves out only the piece concerned.
 */
#include "platform/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/LabelLayout.h"

namespace {
// The window's fonts as the label layout measures them.
class FontMeasurer : public TextMeasurer {
public:
    explicit FontMeasurer(FontLibrary& fonts) : fonts_(fonts) {}

    float Width(const TextFont& font, std::string_view text) override {
        TTF_Font* ttf = Font(font);
        // SDL_ttf reads up to a terminating zero, which a string_view does not promise, hence the
        // copy. A missing font or a failed measurement counts as width 0.
        const std::string copy(text);
        int w = 0, h = 0;
        if (!ttf || copy.empty() || TTF_SizeUTF8(ttf, copy.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    }

    float LineSkip(const TextFont& font) override {
        TTF_Font* ttf = Font(font);
        return ttf ? static_cast<float>(TTF_FontLineSkip(ttf)) : 0.0f;
    }

    // SDL_ttf finds the longest fitting start itself. Only the first bytes that could possibly
    // fit are measured, so breaking a very long word costs no more than drawing it.
    std::pair<std::size_t, float> FitPrefix(const TextFont& font, std::string_view text, float room) override {
        TTF_Font* ttf = Font(font);
        // Room under one pixel fits nothing. The upper cap keeps the conversion from float to int
        // in range for a huge room.
        const int whole = room >= 1.0f ? static_cast<int>(std::min(room, 1.0e7f)) : 0;
        if (!ttf || whole <= 0 || text.empty()) return {0, 0.0f};
        // Four bytes, the longest UTF-8 character, for each pixel of room and 16 to spare: 100
        // pixels look at no more than 416 bytes, plus what the next loop adds so that the cut does
        // not split a character.
        std::size_t window = std::min(text.size(), static_cast<std::size_t>(whole) * 4 + 16);
        while (window < text.size() && (static_cast<unsigned char>(text[window]) & 0xC0u) == 0x80u) ++window;
        const std::string head(text.substr(0, window));
        int extent = 0, count = 0;
        // SDL_ttf counts characters but the caller needs bytes, so the loop below steps over each
        // lead byte and its continuation bytes: a count of 2 on "né" comes to 3 bytes.
        if (TTF_MeasureUTF8(ttf, head.c_str(), whole, &extent, &count) != 0 || count <= 0) return {0, 0.0f};
        std::size_t bytes = 0;
        for (int c = 0; c < count && bytes < head.size(); ++c) {
            ++bytes;
            while (bytes < head.size() && (static_cast<unsigned char>(head[bytes]) & 0xC0u) == 0x80u) ++bytes;
        }
        return {bytes, static_cast<float>(extent)};
    }

private:
    TTF_Font* Font(const TextFont& font) { return fonts_.Get(font.face, font.bold, font.italic, font.px); }

    FontLibrary& fonts_;
};

// Lays a piece over the text surface with straight-alpha "over" blending, so overlapping
// pieces (an italic overhang, lines set closer than their glyphs) keep both and edges stay
// clean on the transparent background.
void Composite(SDL_Surface* target, SDL_Surface* piece, int x, int y, std::uint8_t alpha) {
    // Pixels are read and written as 32-bit words with alpha on top, so both surfaces must be
    // ARGB8888.
    SDL_LockSurface(target);
    SDL_LockSurface(piece);
    for (int row = 0; row < piece->h; ++row) {
        const int ty = y + row;
        // A piece may begin above or left of the target, or run past it; only the overlapping part
        // is drawn.
        if (ty < 0 || ty >= target->h) continue;
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(piece->pixels) + row * piece->pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + ty * target->pitch);
        for (int col = 0; col < piece->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target->w) continue;
            const std::uint32_t s = src[col];
            const std::uint32_t sa = ((s >> 24) * alpha + 127) / 255;
            // Skipping here also keeps outA at 1 or more, so the division below never meets a
            // zero.
            if (sa == 0) continue;
            const std::uint32_t d = dst[tx];
            const std::uint32_t da = d >> 24;
            // Coverage 128 over an opaque pixel gives 128 + 127 = 255, still opaque.
            const std::uint32_t outA = sa + (da * (255 - sa) + 127) / 255;
            auto channel = [&](int shift) {
                const std::uint32_t sc = (s >> shift) & 0xFFu, dc = (d >> shift) & 0xFFu;
                // Each colour is weighted by its alpha and the sum divided by the resulting alpha.
                // Over an empty pixel this returns the source colour unchanged, with no dark
                // fringe.
                const std::uint32_t num = sc * sa * 255 + dc * da * (255 - sa);
                return (num / (outA * 255)) & 0xFFu;
            };
            dst[tx] = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    SDL_UnlockSurface(piece);
    SDL_UnlockSurface(target);
}
} // namespace

SDL_Surface* RenderLabelText(FontLibrary& fonts, const Label& label, float pixelSize, float boxWidth, float boxHeight,
                             int maxSide) {
    maxSide = std::max(1, maxSide);
    if (label.Runs().runs.empty()) return nullptr;
    FontMeasurer measurer(fonts);
    const LaidText layout = LayOutLabel(label, pixelSize, boxWidth, boxHeight, maxSide, measurer);
    if (layout.Empty()) return nullptr;
    // The label's own weight at the size the layout settled on, which may be smaller than asked.
    // Its ascent sets the baseline for every line.
    TTF_Font* base = fonts.Get(label.face, label.bold, false, layout.px);
    if (!base) return nullptr;
    const int width = std::min(layout.width, maxSide), height = std::min(layout.height, maxSide);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // Composite blends with what is already there, so the surface must start fully transparent.
    SDL_FillRect(surface, nullptr, 0);
    const int ascent = TTF_FontAscent(base);
    int y = 0;
    for (const LaidLine& line : layout.lines) {
        const int x0 = static_cast<int>(layout.LineStart(line, label.hAlign));
        for (const LaidPiece& piece : line.pieces) {
            // Pieces of spaces draw nothing, and skipping them shifts nothing because every piece
            // carries its own x.
            if (piece.text.empty() || piece.text.find_first_not_of(' ') == std::string::npos) continue;
            const TextRun& run = label.Runs().runs[piece.run];
            TTF_Font* font = fonts.Get(label.face, run.bold || label.bold, run.italic, layout.px);
            if (!font) continue;
            Color c = run.color.value_or(label.color);
            c.a = static_cast<std::uint8_t>((c.a * run.alpha + 127) / 255);
            // Rendered opaque: the alpha worked out above is applied once, in Composite.
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            if (!rendered) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            if (!argb) continue;
            // Runs in another weight share the line's baseline.
            Composite(surface, argb, x0 + static_cast<int>(std::lround(piece.x)), y + ascent - TTF_FontAscent(font), c.a);
            SDL_FreeSurface(argb);
        }
        // The step is the same for every line, even one where no piece was drawn.
        y += layout.lineHeight;
    }
    return surface;
}
