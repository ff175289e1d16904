#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/PictureLoader.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SoftwareTriangles.h"
#include "platform/sdl/TextLayout.h"

// The Renderer primitives on an SDL_Renderer (a window's, or a software renderer over an
// offscreen surface for headless screenshots). Owns the textures it makes; does not own the
// SDL_Renderer. Text textures are kept per label and dropped a few seconds after their label
// was last drawn. Pictures are decoded on a loader thread as soon as their sprite is made (the
// renderer is the sprites' preparer while it lives), and a picture's texture is released once
// no part holds its sprite and it has not been drawn for a while.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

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

    SDL_Renderer* Handle() const { return renderer_; }
    // Textures alive (for the benchmark and tests).
    int TextureCount() const;
    // Pictures with a texture (for tests).
    int PictureTextureCount() const { return static_cast<int>(sprites_.size()); }
    // Frames a picture that no part holds keeps its texture after its last draw.
    static constexpr std::uint64_t PictureKeepFrames = 600;

private:
    struct CachedPicture {
        TextureInfo texture;
        std::weak_ptr<const void> owner;  // the sprite drawn last
        std::uint64_t lastFrame = 0;
    };
    struct CachedText {
        TextStyleKey key;
        TextureInfo texture;
        std::uint64_t lastFrame = 0;
    };

    TextureInfo Adopt(SDL_Texture* texture);
    void Release(std::uint32_t id);

    SdlLibraries libraries_;
    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    std::vector<SDL_Texture*> textures_; // id - 1 -> texture; null slots are free
    std::vector<std::uint32_t> freeIds_;
    std::unordered_map<std::string, CachedPicture> sprites_;
    std::unordered_map<std::uint64_t, TextureInfo> corners_;
    std::unordered_map<std::uint64_t, CachedText> texts_;
    std::vector<SDL_Vertex> scratch_;
    // SDL's software renderer needs large turned pictures cut down (see SoftwareTriangles).
    bool software_ = false;
    int maxTextSide_ = MAX_TEXT_SURFACE_SIDE;
    SoftwareTriangles softwareTriangles_;
    std::vector<int> fittedIndices_;
    bool drawFailureReported_ = false;
    std::vector<std::uint64_t> expired_;
    std::uint64_t frame_ = 0;
    std::vector<std::string> expiredPictures_;
    PictureLoader loader_;
};
