#include "platform/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// No measured width counts for more than this: a width of infinity would make every sum of
// widths infinite and every size made of it meaningless.
constexpr float LargestWidth = 1.0e7f;

// A measured width as the layout uses it: not a number or negative counts as nothing.
float Clean(float width) { return width >= 0.0f ? std::min(width, LargestWidth) : 0.0f; }

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The length in bytes of the character that starts at `at`.
std::size_t CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = std::min(text.size(), at + 1);
    while (end < text.size() && Continuation(text[end])) ++end;
    return end - at;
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

class Arranger {
public:
    Arranger(const Label& label, float boxWidth, int maxSide, TextMeasurer& measurer)
        : label_(label), boxWidth_(boxWidth), maxSide_(maxSide), measurer_(measurer), atoms_(Atoms(label.Runs())) {}

    // The text at px, in no more lines than maxHeight holds (one at least).
    LaidText Arrange(int px, int maxHeight) {
        px_ = px;
        laid_ = LaidText{};
        laid_.px = px;
        const float skip = measurer_.LineSkip({label_.face, label_.bold, false, px}) * label_.lineSpacing;
        laid_.lineHeight = skip >= 1.0f ? static_cast<int>(std::lround(std::min(skip, static_cast<float>(maxSide_)))) : 1;
        maxLines_ = static_cast<std::size_t>(std::max(1, maxHeight / laid_.lineHeight));
        // A box narrower than a pixel (or not a number) still takes a character a line.
        limit_ = !label_.wrap            ? static_cast<float>(maxSide_)
                 : !(boxWidth_ >= 1.0f) ? 1.0f
                                        : std::min(std::floor(boxWidth_), static_cast<float>(maxSide_));
        laid_.lines.emplace_back();
        PlaceAtoms();
        float widest = 0.0f;
        for (const LaidLine& line : laid_.lines) widest = std::max(widest, line.width);
        laid_.width = static_cast<int>(std::ceil(std::min(widest, static_cast<float>(maxSide_))));
        laid_.height = laid_.lineHeight * static_cast<int>(laid_.lines.size());
        return std::move(laid_);
    }

private:
    TextFont FontOf(const Atom& atom) const { return FontOfRun(label_, label_.Runs().runs[atom.run], px_); }

    float Measure(const Atom& atom, std::string_view text) {
        return text.empty() ? 0.0f : Clean(measurer_.Width(FontOf(atom), text));
    }

    // The measurer's longest fitting start, kept within the text and on a character boundary.
    std::pair<std::size_t, float> Prefix(const Atom& atom, std::string_view text, float room) {
        if (!(room > 0.0f) || text.empty()) return {0, 0.0f};
        auto [bytes, width] = measurer_.FitPrefix(FontOf(atom), text, room);
        bytes = std::min(bytes, text.size());
        while (bytes > 0 && bytes < text.size() && Continuation(text[bytes])) --bytes;
        return {bytes, bytes == 0 ? 0.0f : Clean(width)};
    }

    bool NewLine() {
        if (laid_.lines.size() >= maxLines_) return false;
        laid_.lines.emplace_back();
        return true;
    }

    // Adds the atom's text to the line, cut where the line reaches the largest side.
    void Append(const Atom& atom, std::string text, float width) {
        LaidLine& line = laid_.lines.back();
        if (line.width + width > static_cast<float>(maxSide_)) {
            const auto [bytes, fitted] = Prefix(atom, text, static_cast<float>(maxSide_) - line.width);
            text.resize(bytes);
            width = fitted;
        }
        if (text.empty() && !atom.text.empty()) return;
        line.pieces.push_back({atom.run, std::move(text), line.width, width});
        line.width += width;
    }

    static void TrimTrailingSpaces(LaidLine& line) {
        // Trailing spaces do not count against the line they end.
        while (!line.pieces.empty() && line.pieces.back().text.find_first_not_of(' ') == std::string::npos) {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
    }

    // Every step of this loop takes at least one atom, or one character of a word being broken,
    // or starts a line (of which there are at most maxLines_): it ends whatever was measured.
    void PlaceAtoms() {
        std::size_t i = 0;
        while (i < atoms_.size()) {
            if (atoms_[i].newLine && i > 0 && !NewLine()) return;
            if (atoms_[i].space) {
                // Spaces at the start of a wrapped line are dropped; they are kept on a fresh line.
                const LaidLine& line = laid_.lines.back();
                const bool wrappedStart = line.pieces.empty() && laid_.lines.size() > 1 && !atoms_[i].newLine;
                if (!wrappedStart) Append(atoms_[i], atoms_[i].text, Measure(atoms_[i], atoms_[i].text));
                ++i;
                continue;
            }
            // A word: the non-space atoms up to the next space or line break, possibly across runs.
            std::size_t end = i;
            float wordWidth = 0.0f;
            widths_.clear();
            while (end < atoms_.size() && !atoms_[end].space && (end == i || !atoms_[end].newLine)) {
                widths_.push_back(Measure(atoms_[end], atoms_[end].text));
                wordWidth += widths_.back();
                ++end;
            }
            LaidLine* line = &laid_.lines.back();
            if (line->width + wordWidth > limit_ && !line->pieces.empty()) {
                TrimTrailingSpaces(*line);
                if (!NewLine()) return;
                line = &laid_.lines.back();
            }
            if (!label_.wrap || wordWidth <= limit_) {
                for (std::size_t k = i; k < end; ++k) Append(atoms_[k], atoms_[k].text, widths_[k - i]);
                i = end;
                continue;
            }
            if (!BreakWord(i, end)) return;
            i = end;
        }
    }

    // A word wider than any line, broken where each line is full, at least one character a
    // line. False when the lines ran out.
    bool BreakWord(std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const std::string& text = atoms_[k].text;
            std::size_t done = 0;
            while (done < text.size()) {
                const std::string_view rest = std::string_view(text).substr(done);
                const LaidLine& current = laid_.lines.back();
                auto [bytes, width] = Prefix(atoms_[k], rest, limit_ - current.width);
                if (bytes == 0 && !current.pieces.empty()) {
                    if (!NewLine()) return false;
                    continue;
                }
                if (bytes == 0) {
                    bytes = CharacterAt(rest, 0);
                    width = Measure(atoms_[k], rest.substr(0, bytes));
                }
                Append(atoms_[k], std::string(rest.substr(0, bytes)), width);
                done += bytes;
                if (done < text.size() && !NewLine()) return false;
            }
        }
        return true;
    }

    const Label& label_;
    float boxWidth_;
    int maxSide_;
    TextMeasurer& measurer_;
    std::vector<Atom> atoms_;
    std::vector<float> widths_;
    LaidText laid_;
    int px_ = 0;
    float limit_ = 1.0f;
    std::size_t maxLines_ = 1;
};
} // namespace

std::pair<std::size_t, float> TextMeasurer::FitPrefix(const TextFont& font, std::string_view text, float room) {
    if (!(room > 0.0f) || text.empty()) return {0, 0.0f};
    // Only the first bytes that could possibly fit are looked at (a character is at least a
    // pixel wide and at most four bytes long), so a very long word costs no more than its lines.
    const std::size_t window = std::min(text.size(), static_cast<std::size_t>(std::min(room, LargestWidth)) * 4 + 16);
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < window;) {
        at += CharacterAt(text, at);
        ends.push_back(at);
    }
    // The most characters whose width is measured within room.
    std::size_t fit = 0, tooMany = ends.size() + 1;
    float fitWidth = 0.0f;
    while (tooMany - fit > 1) {
        const std::size_t count = fit + (tooMany - fit) / 2;
        const float width = Width(font, text.substr(0, ends[count - 1]));
        if (width <= room) {
            fit = count;
            fitWidth = width;
        } else {
            tooMany = count;
        }
    }
    return {fit == 0 ? 0 : ends[fit - 1], fitWidth};
}

float LaidText::LineStart(const LaidLine& line, HAlign align) const {
    switch (align) {
    case HAlign::Left: return 0.0f;
    case HAlign::Center: return (static_cast<float>(width) - line.width) / 2.0f;
    case HAlign::Right: return static_cast<float>(width) - line.width;
    }
    return 0.0f;
}

TextFont FontOfRun(const Label& label, const TextRun& run, int px) {
    return {label.face, run.bold || label.bold, run.italic, px};
}

LaidText LayOutLabel(const Label& label, float pixelSize, float boxWidth, float boxHeight, int maxSide,
                     TextMeasurer& measurer) {
    maxSide = std::max(4, maxSide);
    if (label.Runs().runs.empty()) return {};
    int px = pixelSize >= 4.0f ? static_cast<int>(std::lround(std::min(pixelSize, static_cast<float>(maxSide)))) : 4;
    const bool shrinks = label.minFontSize > 0.0f && label.fontSize > 0.0f;
    // Whole pixel sizes only: the smallest is the first whole size at or above the label's
    // smallest size on this screen. That size is fractional on most screens (a phone's page is
    // 0.36 of the reference width), and the shrinking must end at the whole size, not at it.
    int smallestPx = px;
    if (shrinks) {
        const float minPx = std::max(4.0f, label.minFontSize * (pixelSize / label.fontSize));
        smallestPx = std::clamp(static_cast<int>(std::ceil(std::min(minPx, static_cast<float>(px)))), 4, px);
    }
    Arranger arranger(label, boxWidth, maxSide, measurer);
    LaidText laid = arranger.Arrange(px, maxSide);
    const auto overflows = [&](const LaidText& t) {
        return t.height > boxHeight + 0.5f || (!label.wrap && t.width > boxWidth + 0.5f);
    };
    // px falls by at least one pixel a step and never below smallestPx: at most px - 4 steps.
    while (shrinks && px > smallestPx && overflows(laid)) {
        px = std::max(smallestPx, px - std::max(1, px / 12));
        laid = arranger.Arrange(px, maxSide);
    }
    // A label that shrinks to fit its box and still does not fit shows the lines that do.
    if (shrinks && label.wrap && laid.height > boxHeight + 0.5f && boxHeight >= 1.0f) {
        laid = arranger.Arrange(px, static_cast<int>(std::min(boxHeight, static_cast<float>(maxSide))));
    }
    return laid;
}
