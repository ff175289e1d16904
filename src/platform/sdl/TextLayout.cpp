#include "platform/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {
struct Piece {
    std::size_t run;
    std::string text;
    int x = 0;     // within the line
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

struct Layout {
    std::vector<Line> lines;
    int lineHeight = 0;
    int ascent = 0;
    int width = 0;
    int height = 0;
};

TTF_Font* FontOf(FontLibrary& fonts, const Label& label, const TextRun& run, int px) {
    return fonts.Get(label.face, run.bold || label.bold, run.italic, px);
}

int Measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// A stretch of text in one run that is either all spaces or has none.
struct Atom {
    std::size_t run;
    std::string text;
    bool space;
    bool newLine; // starts a new line
};

std::vector<Atom> Atoms(const RichText& text) {
    std::vector<Atom> atoms;
    for (std::size_t r = 0; r < text.runs.size(); ++r) {
        const TextRun& run = text.runs[r];
        bool newLine = run.newLine;
        if (run.text.empty()) {
            atoms.push_back({r, {}, false, newLine});
            continue;
        }
        std::size_t i = 0;
        while (i < run.text.size()) {
            const bool space = run.text[i] == ' ' || run.text[i] == '\t';
            std::size_t j = i;
            while (j < run.text.size() && ((run.text[j] == ' ' || run.text[j] == '\t') == space)) ++j;
            std::string piece = run.text.substr(i, j - i);
            if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
            atoms.push_back({r, std::move(piece), space, newLine});
            newLine = false;
            i = j;
        }
    }
    return atoms;
}

// The longest start of text, in whole characters, no wider than room pixels: its length in
// bytes and its width. Only the first bytes that could possibly fit are measured, so breaking
// a very long word costs no more than drawing it.
std::pair<std::size_t, int> FitPrefix(TTF_Font* font, const std::string& text, int room) {
    if (room <= 0 || text.empty()) return {0, 0};
    std::size_t window = std::min(text.size(), static_cast<std::size_t>(room) * 4 + 16);
    while (window < text.size() && (static_cast<unsigned char>(text[window]) & 0xC0u) == 0x80u) ++window;
    const std::string head = text.substr(0, window);
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(font, head.c_str(), room, &extent, &count) != 0 || count <= 0) return {0, 0};
    std::size_t bytes = 0;
    for (int c = 0; c < count && bytes < head.size(); ++c) {
        ++bytes;
        while (bytes < head.size() && (static_cast<unsigned char>(head[bytes]) & 0xC0u) == 0x80u) ++bytes;
    }
    return {bytes, extent};
}

// The length in bytes of the first character of text.
std::size_t FirstCharacter(const std::string& text) {
    std::size_t bytes = text.empty() ? 0 : 1;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0u) == 0x80u) ++bytes;
    return bytes;
}

// No line is longer than maxSide pixels, and lines that would reach below maxHeight are left out.
Layout Arrange(FontLibrary& fonts, const Label& label, int px, float boxWidth, int maxSide, int maxHeight) {
    Layout layout;
    TTF_Font* base = fonts.Get(label.face, label.bold, false, px);
    if (!base) return layout;
    layout.lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(base) * label.lineSpacing)));
    layout.ascent = TTF_FontAscent(base);
    const std::vector<Atom> atoms = Atoms(label.Runs());
    // A box narrower than a pixel (or not a number) still takes a character a line.
    const int limit = !label.wrap            ? maxSide
                      : !(boxWidth >= 1.0f) ? 1
                                            : static_cast<int>(std::min(std::floor(boxWidth), static_cast<float>(maxSide)));
    const std::size_t maxLines = static_cast<std::size_t>(std::max(1, maxHeight / layout.lineHeight));
    auto fontOf = [&](const Atom& atom) { return FontOf(fonts, label, label.Runs().runs[atom.run], px); };

    layout.lines.emplace_back();
    auto newLine = [&] {
        if (layout.lines.size() >= maxLines) return false;
        layout.lines.emplace_back();
        return true;
    };
    // Adds the atom's text to the line, cut where the line reaches the surface's side.
    auto append = [&](const Atom& atom, std::string text, int width) {
        Line& line = layout.lines.back();
        if (line.width + width > maxSide) {
            const auto [bytes, fitted] = FitPrefix(fontOf(atom), text, maxSide - line.width);
            text.resize(bytes);
            width = fitted;
        }
        if (text.empty() && !atom.text.empty()) return;
        line.pieces.push_back({atom.run, std::move(text), line.width, width});
        line.width += width;
    };
    auto trimTrailingSpaces = [](Line& line) {
        // Trailing spaces do not count against the line they end.
        while (!line.pieces.empty() && line.pieces.back().text.find_first_not_of(' ') == std::string::npos) {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
    };
    std::size_t i = 0;
    while (i < atoms.size()) {
        if (atoms[i].newLine && i > 0 && !newLine()) break;
        if (atoms[i].space) {
            // Spaces at the start of a wrapped line are dropped; they are kept on a fresh line.
            const Line& line = layout.lines.back();
            const bool wrappedStart = line.pieces.empty() && layout.lines.size() > 1 && !atoms[i].newLine;
            if (!wrappedStart) append(atoms[i], atoms[i].text, Measure(fontOf(atoms[i]), atoms[i].text));
            ++i;
            continue;
        }
        // A word: the non-space atoms up to the next space or line break, possibly across runs.
        std::size_t end = i;
        int wordWidth = 0;
        std::vector<int> widths;
        while (end < atoms.size() && !atoms[end].space && (end == i || !atoms[end].newLine)) {
            const int w = Measure(fontOf(atoms[end]), atoms[end].text);
            widths.push_back(w);
            wordWidth += w;
            ++end;
        }
        Line* line = &layout.lines.back();
        if (line->width + wordWidth > limit && !line->pieces.empty()) {
            trimTrailingSpaces(*line);
            if (!newLine()) break;
            line = &layout.lines.back();
        }
        if (!label.wrap || wordWidth <= limit) {
            for (std::size_t k = i; k < end; ++k) append(atoms[k], atoms[k].text, widths[k - i]);
            i = end;
            continue;
        }
        // Wider than any line: broken where each line is full, at least one character a line.
        bool full = false;
        for (std::size_t k = i; k < end && !full; ++k) {
            std::string rest = atoms[k].text;
            while (!rest.empty()) {
                Line& current = layout.lines.back();
                auto [bytes, width] = FitPrefix(fontOf(atoms[k]), rest, limit - current.width);
                if (bytes == 0 && !current.pieces.empty()) {
                    if (!newLine()) {
                        full = true;
                        break;
                    }
                    continue;
                }
                if (bytes == 0) {
                    bytes = FirstCharacter(rest);
                    width = Measure(fontOf(atoms[k]), rest.substr(0, bytes));
                }
                append(atoms[k], rest.substr(0, bytes), width);
                rest.erase(0, bytes);
                if (!rest.empty() && !newLine()) {
                    full = true;
                    break;
                }
            }
        }
        if (full) break;
        i = end;
    }
    for (const Line& line : layout.lines) layout.width = std::max(layout.width, line.width);
    layout.width = std::min(layout.width, maxSide);
    layout.height = layout.lineHeight * static_cast<int>(layout.lines.size());
    return layout;
}

// Lays a piece over the text surface with straight-alpha "over" blending, so overlapping
// pieces (an italic overhang, lines set closer than their glyphs) keep both and edges stay
// clean on the transparent background.
void Composite(SDL_Surface* target, SDL_Surface* piece, int x, int y, std::uint8_t alpha) {
    SDL_LockSurface(target);
    SDL_LockSurface(piece);
    for (int row = 0; row < piece->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target->h) continue;
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(piece->pixels) + row * piece->pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + ty * target->pitch);
        for (int col = 0; col < piece->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target->w) continue;
            const std::uint32_t s = src[col];
            const std::uint32_t sa = ((s >> 24) * alpha + 127) / 255;
            if (sa == 0) continue;
            const std::uint32_t d = dst[tx];
            const std::uint32_t da = d >> 24;
            const std::uint32_t outA = sa + (da * (255 - sa) + 127) / 255;
            auto channel = [&](int shift) {
                const std::uint32_t sc = (s >> shift) & 0xFFu, dc = (d >> shift) & 0xFFu;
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
    int px = std::max(4, static_cast<int>(std::lround(pixelSize)));
    const float minPx = label.minFontSize > 0.0f ? std::max(4.0f, label.minFontSize * (pixelSize / label.fontSize)) : 0.0f;
    Layout layout = Arrange(fonts, label, px, boxWidth, maxSide, maxSide);
    while (minPx > 0.0f && px > minPx &&
           (layout.height > boxHeight + 0.5f || (!label.wrap && layout.width > boxWidth + 0.5f))) {
        px = std::max(static_cast<int>(std::ceil(minPx)), px - std::max(1, px / 12));
        layout = Arrange(fonts, label, px, boxWidth, maxSide, maxSide);
    }
    // A label that shrinks to fit its box and still does not fit shows the lines that do.
    if (minPx > 0.0f && label.wrap && layout.height > boxHeight + 0.5f && boxHeight >= 1.0f) {
        layout = Arrange(fonts, label, px, boxWidth, maxSide, static_cast<int>(std::min(boxHeight, static_cast<float>(maxSide))));
    }
    if (layout.lines.empty() || layout.width <= 0 || layout.height <= 0) return nullptr;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    int y = 0;
    for (const Line& line : layout.lines) {
        int x0 = 0;
        if (label.hAlign == HAlign::Center) x0 = (layout.width - line.width) / 2;
        if (label.hAlign == HAlign::Right) x0 = layout.width - line.width;
        for (const Piece& piece : line.pieces) {
            if (piece.text.empty() || piece.text.find_first_not_of(' ') == std::string::npos) continue;
            const TextRun& run = label.Runs().runs[piece.run];
            TTF_Font* font = FontOf(fonts, label, run, px);
            if (!font) continue;
            Color c = run.color.value_or(label.color);
            c.a = static_cast<std::uint8_t>((c.a * run.alpha + 127) / 255);
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            if (!rendered) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            if (!argb) continue;
            // Runs in another weight share the line's baseline.
            Composite(surface, argb, x0 + piece.x, y + layout.ascent - TTF_FontAscent(font), c.a);
            SDL_FreeSurface(argb);
        }
        y += layout.lineHeight;
    }
    return surface;
}
