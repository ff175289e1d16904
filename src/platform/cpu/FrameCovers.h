#pragma once
#include <SDL.h>

#include <vector>

#include "platform/cpu/SoftwareFill.h"

// A frame drawn on the CPU pays for every pixel of every shape, also for those that a card
// drawn afterwards hides: a card's shadow and glow, the table under it. The covers of a frame
// are its opaque four-cornered pieces (a picture's middle where all its pixels are opaque, a
// box of one solid colour); a shape is drawn but for what the covers drawn after it hide.
class FrameCovers {
public:
    static constexpr int MostCovers = 6;  // per shape: the largest that overlap it

    void Clear() { covers_.clear(); }
    // The shapes of draw number `order`, within `clip`: their opaque quads become covers.
    // `picture`: what they are drawn from (none: a plain colour), opaque all over from
    // `inset` picture pixels in from its edges (negative: not so); a quad taking from a small
    // part of the picture is looked at pixel by pixel.
    void Add(int order, const SDL_Vertex* vertices, const int* indices, int indexCount, const FillPixels* picture,
             int inset, const SDL_Rect& clip);
    // The covers drawn after draw number `order` that overlap `box`.
    const std::vector<FillCover>& Over(int order, const SDL_Rect& box);
    // How far in from its edges a picture is opaque all over; negative when it is not.
    static int OpaqueInset(const FillPixels& picture);

private:
    struct Entry {
        int order;
        FillCover cover;
        SDL_Rect box;
        long long area;
    };
    std::vector<Entry> covers_;
    std::vector<const Entry*> found_;
    std::vector<FillCover> over_;
};
