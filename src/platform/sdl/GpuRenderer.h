#pragma once
#include <cstdint>
#include <vector>

#include "platform/sdl/SdlTextures.h"

// The Renderer primitives on an SDL renderer that draws on a graphics card: every batch goes
// to SDL's geometry call as it comes, with SDL's own textures. Owns the textures it makes;
// does not own the SDL_Renderer. Pictures come decoded from the loader thread, and in the
// window (see HoldFrames) a frame that would wait for a picture or make more textures than its
// share is not presented: the window shows the last frame while the next ones catch up.
class GpuRenderer : public SdlTextures {
public:
    explicit GpuRenderer(SDL_Renderer* renderer);

    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const Rect* clip) override;
    void TexturesLost() override { ForgetTextures(); }

private:
    TextureInfo AdoptSurface(SDL_Surface* surface) override;

    std::vector<SDL_Vertex> scratch_;
    bool drawFailureReported_ = false;
};
