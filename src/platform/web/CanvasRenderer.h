#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"

// The Renderer primitives on the page's 2D canvas. Pictures are fetched and decoded by the page
// (web-files.json names each picture's file beside the page); text is laid out by the shared label layout, measured and drawn by the canvas
// with the game's own fonts.
// Text textures are kept per label and dropped a few seconds after their label was last drawn.
class CanvasRenderer : public Renderer {
public:
    CanvasRenderer();
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    TextureInfo SpriteTexture(const Sprite& sprite) override;
    TextureInfo CornerTexture(int radius, int blur) override;
    TextureInfo TextTexture(const TextRequest& request) override;
    void DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const Rect* clip) override;

private:
    struct CachedText {
        TextStyleKey key;
        TextureInfo texture;
        std::uint64_t lastFrame = 0;
    };

    std::unordered_map<std::string, TextureInfo> sprites_;
    std::unordered_map<std::uint64_t, TextureInfo> corners_;
    std::unordered_map<std::uint64_t, CachedText> texts_;
    std::vector<float> positions_;
    std::vector<std::uint8_t> colors_;
    std::vector<std::uint64_t> expired_;
    std::uint64_t frame_ = 0;
};
