#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/cpu/SoftwareFill.h"

// A picture drawn at half its size or less samples pixels far apart: it shimmers as it moves
// and, for a large picture, reads from all over memory. The CPU fill takes such pictures
// from copies halved once or more (each pixel the mean of four), made on first use and kept
// while the picture is drawn that way.
class PictureLevels {
public:
    // The picture halved `level` times (0: the picture itself). `picture` is the full-size
    // picture behind `generation`, which names one picture for as long as it lives.
    FillPixels Level(std::uint64_t generation, const FillPixels& picture, int level);
    // The level a batch should be drawn from: the one nearest to a picture pixel to a screen
    // pixel along the way the picture is squeezed most, in the batch's least squeezed
    // triangle.
    static int LevelFor(const SDL_Vertex* vertices, const int* indices, int indexCount, int pictureWidth,
                        int pictureHeight);
    // The pixels of a picture made under the software renderer (a streaming texture of 32-bit
    // pixels: locking it hands out the pixels it keeps, nothing is copied or cleared); false
    // for any other texture. The caller unlocks the texture once done.
    static bool Lock(SDL_Texture* texture, FillPixels& pixels);
    // The pixels of a surface kept as the software renderer keeps pictures (0xAARRGGBB, or
    // 0x00RRGGBB without transparency; see PictureLoader::Kept), where they lie.
    static FillPixels Pixels(const SDL_Surface* surface);
    // Ends a frame: copies not used for a while are let go.
    void EndFrame();
    // Pixels held in copies (for tests).
    long long HeldPixels() const;

    static constexpr int MostLevels = 4;
    static constexpr std::uint64_t KeepFrames = 600;

    // The picture halved: each pixel the mean of the (up to) four it covers.
    static void Halve(const FillPixels& from, std::vector<std::uint32_t>& into, int& width, int& height);

    // A picture's halved copies: level 1, 2, ... (the views point into the pixels, which stay
    // where they are when the copies are moved).
    struct Halves {
        std::vector<std::vector<std::uint32_t>> pixels;
        std::vector<FillPixels> views;
        void Add(const FillPixels& from);  // one level more, halved from `from`
    };
    // A large picture (a side of AheadSide or more) halved until both sides are below it, as
    // the loader thread makes them ahead of the first draw; none for a smaller one, which is
    // halved as quickly at its first draw.
    static Halves HalveAhead(const FillPixels& picture);
    static constexpr int AheadSide = 512;
    // Copies made ahead for the picture behind `generation`, used as if made here.
    void Adopt(std::uint64_t generation, Halves halves);

private:
    struct Copies {
        Halves halves;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Copies> copies_;
    std::uint64_t frame_ = 0;
};
