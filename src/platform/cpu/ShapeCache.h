#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/cpu/PictureLevels.h"

// Under SDL's software renderer a stretched picture, a nine-sliced box, a soft shadow or a
// gradient is worked out pixel by pixel (stretched through temporary surfaces, or filled
// triangle by triangle) every time it is drawn. A batch of shapes that comes back the same,
// frame after frame, is drawn once into a texture of the size it shows at, without blending,
// and from then on that texture is copied to the surface: a plain copy with the batch's colour
// and fade applied, which blends to the same pixels. The same batch moved by whole pixels, or
// fading, uses the same texture. A batch is kept only from its second frame on, so shapes that
// change every frame (a card growing as it flies) cost nothing more than before.
class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Draws the batch (positions in surface pixels) from its texture and returns true, or
    // returns false when the caller must draw it as it is. `generation` tells pictures that
    // share an SDL_Texture pointer over time apart.
    bool Draw(SDL_Texture* texture, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
              const int* indices, int indexCount, int surfaceWidth, int surfaceHeight);
    // Ends a frame: textures not drawn for a while are released.
    void EndFrame();
    // Textures held (for tests and the benchmark).
    int TextureCount() const;

    // Frames a batch keeps its texture after its last draw.
    static constexpr std::uint64_t KeepFrames = 120;
    // Pixels all kept textures may hold together (16 MB): about eight window-sized layers.
    static constexpr long long MostPixels = 4LL * 1024 * 1024;
    // Smaller batches are cheap to draw as they are.
    static constexpr int LeastArea = 64 * 64;

private:
    struct Entry {
        SDL_Texture* source = nullptr;
        std::uint64_t generation = 0;
        int width = 0, height = 0;
        std::vector<SDL_Vertex> vertices; // moved to the texture's origin, colours without the fade
        std::vector<int> indices;
        SDL_Texture* drawn = nullptr;     // the batch drawn, once it has come back
        std::uint64_t lastFrame = 0;
        bool Same(const Entry& o) const;
    };
    SDL_Texture* Make(const Entry& entry);
    void Forget(Entry& entry);  // releases the entry's texture
    bool DrawThrough(const Entry& shapes, int x, int y, SDL_Color tint, Uint8 alpha);
    // Makes `texture` (a scratch of `access`) at least as large as the shapes.
    bool Grow(SDL_Texture*& texture, int& width, int& height, const Entry& shapes, int access);
    // The same, filled on the CPU (see SoftwareFill); false when the picture cannot be read.
    bool FillThrough(const Entry& shapes, int x, int y, SDL_Color tint, Uint8 alpha);
    // Draws the shapes into the texture without blending, over transparent pixels (only within
    // `part` when given).
    bool Render(SDL_Texture* into, const Entry& shapes, const SDL_Rect* part);
    // Whether two of the batch's shapes cover some pixel both (or the batch is too large to tell).
    bool Overlapping(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    static constexpr int MostVertices = 1024;
    static constexpr std::size_t MostShapes = 64;
    struct Box {
        int group;
        float left, top, right, bottom;
    };
    std::vector<int> parent_;
    std::vector<Box> boxes_;

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    Entry probe_;
    std::vector<std::uint64_t> expired_;
    std::uint64_t frame_ = 1;
    long long heldPixels_ = 0;
    SDL_Texture* scratch_ = nullptr;  // turned shapes pass through it
    int scratchWidth_ = 0, scratchHeight_ = 0;
    PictureLevels levels_;            // halved pictures for the fill
    SDL_Texture* fill_ = nullptr;     // turned shapes filled on the CPU pass through it
    int fillWidth_ = 0, fillHeight_ = 0;
};
