#pragma once
#include <string>
#include <utility>

// The records last parsed from one stored text, kept beside that text. The roster and the
// achievements are read many times between two changes (every roster query, every screen
// row), and parsing them again each time would cost far more than handing out a copy.
// A read is served from here only when the stored text is exactly the text the records came
// from, so a copy from here is the same as a fresh parse.
template <class T>
class ParsedTextCache {
public:
    template <class Parse>
    T Get(const std::string& text, Parse&& parse) {
        return Peek(text, std::forward<Parse>(parse));
    }
    // The records without a copy, for a look that keeps nothing (a count on screen).
    template <class Parse>
    const T& Peek(const std::string& text, Parse&& parse) {
        if (!filled || source != text) {
            T parsed = parse(text);  // a text that does not parse leaves the cache as it was
            Fill(text, std::move(parsed));
        }
        return value;
    }

    // The records of text, moved out to be changed and remembered again: no copy. The cache
    // is empty until then.
    template <class Parse>
    T Take(const std::string& text, Parse&& parse) {
        if (!filled || source != text) return parse(text);
        filled = false;
        return std::move(value);
    }

    // Records that parse(text) would give: the writer has just made text from records.
    void Remember(const std::string& text, T records) { Fill(text, std::move(records)); }

private:
    void Fill(const std::string& text, T records) {
        // Emptied first: a copy of the text that runs out of memory must not leave the new
        // records beside the old text.
        filled = false;
        value = std::move(records);
        source = text;
        filled = true;
    }

    std::string source;
    T value{};
    bool filled = false;
};
