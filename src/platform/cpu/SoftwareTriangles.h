#pragma once
#include <SDL.h>

#include <vector>

// SDL's software renderer fills a textured triangle with 32-bit whole-number arithmetic: it
// multiplies the picture position of the triangle's third corner by eight times the triangle's
// area in pixels. A large picture drawn large and turned (a card being dragged or flying away)
// overflows that product, and the triangle is filled from the wrong rows of its picture or from
// memory outside it: stripes and coloured noise. Upright rectangles are spared only because
// SDL draws them as plain copies.
//
// Rewrites a batch of textured triangles so that every one stays within that arithmetic. Each
// triangle is turned (keeping its winding and its edges, so it covers the same pixels) to end
// on its corner nearest the picture's top-left: for a whole picture that corner is the
// picture's origin, and the product is zero. When a triangle is still too large (a nine-slice
// middle far into a big picture, a shape much larger than the screen), every triangle of the
// batch is cut into the same number of smaller ones, their shared edges cut at the same
// points, so neighbouring pieces still meet without gaps. Triangles wholly outside the surface
// are dropped. Keeps its buffers between calls.
class SoftwareTriangles {
public:
    // `vertices` (positions in surface pixels) may grow; `fitted` receives the triangles to draw.
    void Fit(std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount, int textureWidth,
             int textureHeight, int surfaceWidth, int surfaceHeight, std::vector<int>& fitted);

    // The product SDL forms for the triangle (a, b, c) in that order; it must stay below
    // 2^31 for the triangle to be drawn right. For tests and for choosing the cuts.
    static double RasterProduct(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                                int textureHeight);

private:
    void Emit(const std::vector<SDL_Vertex>& vertices, int a, int b, int c, int textureWidth, int textureHeight,
              std::vector<int>& fitted) const;

    std::vector<int> kept_;
    std::vector<int> grid_;
    float surfaceWidth_ = 0.0f, surfaceHeight_ = 0.0f;
};
