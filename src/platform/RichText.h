#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

// A piece of text drawn in one style. Runs never span a line break: "\n" ends a run and the
// next run starts with `newLine` set.
struct TextRun {
    std::string text;
    std::optional<Color> color; // nothing: the label's own colour
    std::uint8_t alpha = 255;   // from <alpha=#AA>, multiplies the colour's own alpha
    bool bold = false;
    bool italic = false;
    bool newLine = false; // this run starts a new line

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Rich text parsed once when a label's text is set. Understood tags:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=name> ... </color>   (nested)
//   <alpha=#AA> ... </alpha>   the alpha of the text that follows
//   <b> ... </b>  bold,  <i> ... </i>  italic
// A colour value may be quoted (<color="red">). Closing tags pop the innermost matching tag;
// a closing tag with nothing open is dropped. Anything else that looks like a tag (unknown
// name, bad colour, missing '>') is shown literally, as the player would otherwise lose text.
struct RichText {
    std::vector<TextRun> runs;

    static RichText Parse(std::string_view text);
    // The text without its tags.
    std::string PlainText() const;
};
