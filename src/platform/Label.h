#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Node.h"
#include "platform/RichText.h"

enum class FontFace { Body, Display }; // Display: titles and numbers on banners
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A rich-text label (see RichText for the tags). The text is parsed into runs when it is set,
// not when it is drawn. Runs without a colour tag use `color`.
class Label : public Node {
public:
    explicit Label(std::string name, std::string text = {});
    NodeKind Kind() const override { return NodeKind::Label; }

    // The text as set, tags included (what the `widgets` dump shows).
    const std::string& Text() const { return text_; }
    Label& SetText(std::string text);
    const RichText& Runs() const { return runs_; }

    // Any change to these is seen by the renderer through the style key, so just assign.
    Color color = Colors::Black;
    float fontSize = 40.0f; // reference units (line height is about 1.25 x this)
    FontFace face = FontFace::Body;
    bool bold = false;      // the whole label in bold (as if wrapped in <b>)
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;       // break lines at spaces to fit the box width
    // When the text does not fit the box, shrink the font down to this size (0: never shrink).
    float minFontSize = 0.0f;
    // The player's text size: every label is drawn at this many times its font size (the
    // large-text setting), shrinking to fit as usual where a minFontSize is set.
    static inline float textScale = 1.0f;
    float lineSpacing = 1.0f; // multiplier of the font's line height
    // An optional drop shadow behind the text, for legibility on wood or pictures.
    std::optional<Color> shadowColor;
    Vec2 shadowOffset{0.0f, 3.0f};

    // Changes whenever the text changes (the renderer's cache key, with the style).
    std::uint64_t TextVersion() const { return version_; }

private:
    std::string text_;
    RichText runs_;
    std::uint64_t version_ = 0;
};
