/*
 * Turns tagged text into runs of one style each, and joins runs back into plain text. Parser walks
 * the input once: known tags change the stacks and counters of open styles, and other characters
 * gather in text_ until the style changes, a line breaks or the input ends. Flush then moves the
 * gathered text into a run.
 */
#include "platform/RichText.h"

#include <vector>

namespace {
struct Style {
    std::optional<Color> color;
    std::uint8_t alpha = 255;
    bool bold = false;
    bool italic = false;
    bool operator==(const Style&) const = default;
};

// Strips one pair of matching quotes around a tag value.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

class Parser {
public:
    RichText Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            // The line before the break is closed first. The flags then mark the next run as a
            // line start and make Flush emit it even when empty: "a\n\nb" gives "a", an empty run
            // and "b", the last two with newLine set.
            if (c == '\n') {
                Flush();
                pendingNewLine_ = true;
                forceRun_ = true;
                ++i;
                continue;
            }
            if (c == '<') {
                // When the tag is refused, just the '<' is appended and scanning goes on at the
                // next character, so a known tag starting inside the refused text is still found.
                const std::size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(c);
            ++i;
        }
        Flush();
        return std::move(result_);
    }

private:
    Style Current() const {
        Style s;
        if (!colors_.empty()) s.color = colors_.back();
        if (!alphas_.empty()) s.alpha = alphas_.back();
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        return s;
    }

    void Append(char c) {
        const Style s = Current();
        // Gathered text keeps the style it began with, so it must go out before a character of
        // another style joins it.
        if (!text_.empty() && !(s == style_)) Flush();
        if (text_.empty()) style_ = s;
        text_.push_back(c);
    }

    void Flush() {
        if (text_.empty() && !forceRun_) return;
        // A blank line has no character to fix its style, so it takes the tags open now.
        if (text_.empty()) style_ = Current();
        TextRun run{std::move(text_), style_.color, style_.alpha, style_.bold, style_.italic, pendingNewLine_};
        // Text in the same style on the same line belongs to one run.
        if (!result_.runs.empty() && !run.newLine && !run.text.empty()) {
            TextRun& last = result_.runs.back();
            if (last.color == run.color && last.alpha == run.alpha && last.bold == run.bold && last.italic == run.italic) {
                last.text += run.text;
                text_.clear();
                return;
            }
        }
        result_.runs.push_back(std::move(run));
        // A moved-from string has unspecified content; Append and Flush both rely on it being
        // empty.
        text_.clear();
        pendingNewLine_ = false;
        forceRun_ = false;
    }

    // Applies a tag's content (between '<' and '>'); false when it is not a tag we know.
    bool ApplyTag(std::string_view tag) {
        if (tag == "b") return ++bold_, true;
        if (tag == "i") return ++italic_, true;
        // Counting lets bold nest: after two opening tags, one closing tag leaves the text bold.
        if (tag == "/b") { if (bold_ > 0) --bold_; return true; }
        if (tag == "/i") { if (italic_ > 0) --italic_; return true; }
        if (tag == "/color") { if (!colors_.empty()) colors_.pop_back(); return true; }
        if (tag == "/alpha") { if (!alphas_.empty()) alphas_.pop_back(); return true; }
        constexpr std::string_view colorTag = "color=";
        if (tag.substr(0, colorTag.size()) == colorTag) {
            const auto color = ParseColor(Unquote(tag.substr(colorTag.size())));
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        constexpr std::string_view alphaTag = "alpha=";
        if (tag.substr(0, alphaTag.size()) == alphaTag) {
            const std::string_view value = Unquote(tag.substr(alphaTag.size()));
            if (value.size() != 3 || value[0] != '#') return false;
            // The two digits are parsed as the red part of a colour: "#80" becomes "#800000", and
            // the red byte read back is 128.
            const auto color = ParseColor(std::string("#") + std::string(value.substr(1)) + "0000");
            if (!color) return false;
            alphas_.push_back(color->r);
            return true;
        }
        return false;
    }

    RichText result_;
    std::string text_;
    Style style_;
    std::vector<Color> colors_;
    std::vector<std::uint8_t> alphas_;
    int bold_ = 0;
    int italic_ = 0;
    bool pendingNewLine_ = false;
    bool forceRun_ = false;
};
} // namespace

RichText RichText::Parse(std::string_view text) { return Parser().Run(text); }

std::string RichText::PlainText() const {
    std::string plain;
    for (const auto& run : runs) {
        if (run.newLine) plain.push_back('\n');
        plain += run.text;
    }
    return plain;
}
