#pragma once
#include <cstdint>
#include <vector>

// The coverage of a rounded-corner mask (see Renderer::CornerTexture): a square of side
// 2 * quarter + 1 pixels, one byte of alpha per pixel, row by row. Every back end makes its
// texture from these same bytes, so corners look alike in the window and in the browser.
struct CornerMask {
    int side = 0;
    std::vector<std::uint8_t> alpha;

    // radius and blur in pixels, already clamped by the caller.
    static CornerMask Make(int radius, int blur);
};
