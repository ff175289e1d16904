#pragma once
#include <cstdint>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Label.h"
#include "platform/Sprite.h"

// A texture the renderer made; id 0 means "no texture" (a plain colour).
struct TextureInfo {
    std::uint32_t id = 0;
    int width = 0;  // pixels
    int height = 0; // pixels
};

// One corner of a triangle, in screen pixels; uv in 0 ... 1 of the texture.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// What a label asks the renderer to lay out and draw, in screen pixels.
struct TextRequest {
    std::uint64_t ownerId = 0; // the label's Node::Id; one cached texture per owner
    const Label* label = nullptr;
    float pixelSize = 0.0f;    // font size in screen pixels
    float boxWidth = 0.0f;     // screen pixels; lines wrap at this width when the label wraps
    float boxHeight = 0.0f;    // screen pixels; used by minFontSize shrinking
};

// Everything that changes how a label's text looks, as a cache key: a renderer keeps a label's
// text texture while its key stays the same.
struct TextStyleKey {
    std::uint64_t version = 0;
    float pixelSize = 0, boxWidth = 0, boxHeight = 0;
    Color color;
    FontFace face = FontFace::Body;
    bool bold = false, wrap = false;
    HAlign hAlign = HAlign::Center;
    float minFontSize = 0, lineSpacing = 0;
    bool operator==(const TextStyleKey&) const = default;

    static TextStyleKey Of(const TextRequest& request) {
        const Label& label = *request.label;
        return {label.TextVersion(), request.pixelSize, label.wrap ? request.boxWidth : 0.0f,
                label.minFontSize > 0.0f ? request.boxHeight : 0.0f, label.color, label.face, label.bold, label.wrap,
                label.hAlign, label.minFontSize, label.lineSpacing};
    }
};

// The drawing primitives a back end provides. Everything the scene looks like is built from
// them by SceneRenderer, the same code for the window and for headless screenshots.
// Implementations cache their textures: a steady frame makes no new ones.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Size of the surface drawn to, pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;

    // The picture's texture, made on first use and kept by the sprite's key.
    virtual TextureInfo SpriteTexture(const Sprite& sprite) = 0;
    // A white, anti-aliased rounded-corner mask: a square texture of side 2 * q + 1, whose four
    // q-pixel quarters are the corners (arcs of `radius` centred on the middle row and column,
    // fading over about `blur` pixels, or one pixel when blur is 0) around a middle row and
    // column wholly inside. Nine-sliced, it draws rounded boxes and soft shadows of any size.
    virtual TextureInfo CornerTexture(int radius, int blur) = 0;
    // The label's text laid out and rendered in its own colours, cached per owner until the
    // label's text version, style or pixel size changes. The texture's size is the text's size.
    virtual TextureInfo TextTexture(const TextRequest& request) = 0;

    // Triangles (three indices each), texture 0 for plain colour. Vertex colours multiply.
    virtual void DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Restricts drawing to a screen rectangle; nullptr lifts the restriction.
    virtual void SetClip(const Rect* clip) = 0;
};
