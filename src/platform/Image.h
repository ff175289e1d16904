#pragma once
#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

// A filled box: a picture, or a plain (optionally rounded, outlined, gradient) fill when it has
// no picture. Either is multiplied by `color` and by the node's effective alpha.
class Image : public Node {
public:
    explicit Image(std::string name) : Node(std::move(name)) {}
    NodeKind Kind() const override { return NodeKind::Image; }

    // The picture, read from the package; an empty path removes it. Throws GameError for a
    // missing file.
    Image& SetImage(const std::string& packagePath);
    Image& SetSprite(Sprite sprite);
    const Sprite& GetSprite() const { return sprite_; }
    // Plain fill of the given colour (removes the picture).
    Image& SetFill(Color fill, float radius = 0.0f);

    Color color = Colors::White;       // tint of the picture, or the fill colour
    std::optional<Color> gradientBottom; // fills only: blend from `color` at the top to this
    float cornerRadius = 0.0f;         // fills only, reference units; anti-aliased corners
    float outlineWidth = 0.0f;         // fills only, reference units, drawn inside the box
    Color outlineColor = Colors::Black;
    // A soft shadow under the box (cards, buttons): offset and blur in reference units.
    std::optional<Color> shadowColor;
    Vec2 shadowOffset{0.0f, 8.0f};
    float shadowBlur = 16.0f;
    // Pictures only: nine-slice borders in picture pixels (left, top, right, bottom), drawn at
    // `sliceScale` reference units per picture pixel. All zero: the picture is stretched.
    float sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
    float sliceScale = 1.0f;
    // Pictures only: keep the picture's aspect ratio, fitted and centred in the box.
    bool preserveAspect = false;
    // Pictures only: keep the picture's aspect ratio and cover the whole box, centred; what
    // overhangs is drawn beyond the box, so this is for a background that fills the window
    // (the window's edges crop it).
    bool cropToFill = false;

private:
    Sprite sprite_;
};
