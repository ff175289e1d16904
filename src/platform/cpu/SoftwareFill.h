#pragma once
#include <SDL.h>

#include <cstdint>

// 32-bit pixels in memory, 0xAARRGGBB (or 0x??RRGGBB when `opaque`).
struct FillPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;        // pixels from one row to the next
    bool opaque = false;  // the top byte is not alpha: every pixel counts as opaque
};

// A shape drawn later that hides everything under it: its corners in order (convex), drawn
// within `clip`.
struct FillCover {
    SDL_FPoint corners[4];
    SDL_Rect clip;
};

// SDL's software renderer fills a turned or stretched triangle at 20 to 30 ns a pixel and
// takes the nearest picture pixel, so a card flying across the screen costs a third of a
// frame and glitters as it turns. This fills the same triangles on the CPU in a few ns a
// pixel, sampling between the four nearest picture pixels (as a graphics card does), for the
// renderer to blend over the screen in one copy.
class SoftwareFill {
public:
    // Largest picture side the sampling's arithmetic takes.
    static constexpr int MostPictureSide = 16384;

    // Sets every pixel of `target` whose centre lies inside one of the triangles (and inside
    // `clip`, when given) to the picture's colour there (none: white) times the corners'
    // colours (blended across the triangle), `tint` and `alpha`: as it is, or laid over the
    // pixel by its alpha when `blend`. Positions are in target pixels and picture places in
    // 0 ... 1; two triangles sharing an edge leave no pixel between them, and a part drawn
    // again within a clip comes out as it did drawn whole. Pixels outside every triangle are
    // left as they are, and so are those a pixel or more inside one of `covers` (which are
    // drawn over them afterwards). Returns false, having drawn nothing, for a batch it cannot
    // draw (a bad index, a position too far away, a picture too large).
    static bool Fill(const FillPixels& target, const FillPixels* picture, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount, SDL_Color tint, Uint8 alpha, bool blend = false,
                     const SDL_Rect* clip = nullptr, const FillCover* covers = nullptr, int coverCount = 0);
};
