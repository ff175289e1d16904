#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One text of the save file written as a JSON string, kept from one save to the next. The
// roster, the deck and the achievements are long texts of which a decision changes one record:
// only the stretch that differs from the text written last time is escaped again, and the
// rest of the string is copied from last time. The result is always exactly what escaping the
// whole text gives (see JsonTextBuffer::String).
class KeptJsonString {
public:
    // text's JSON string, quotes included, appended to out. Raises std::runtime_error, and
    // keeps what it had, for text that is not UTF-8.
    void AppendTo(std::string& out, const std::string& text);

private:
    void Update(const std::string& text);
    // Where raw position `at` of the text kept lands in its escaped form.
    std::size_t EscapedAt(std::size_t at) const;

    // A raw position of the kept text and where it lands in the escaped one, about every
    // MARK_SPACING bytes, so that finding a position needs no scan from the start.
    struct Mark {
        std::size_t raw = 0;
        std::size_t escaped = 0;
    };
    static constexpr std::size_t MARK_SPACING = 1024;

    std::string raw_;
    std::string escaped_;  // raw_ escaped, without the quotes
    std::vector<Mark> marks_{Mark{}};
    bool known_ = false;
};
