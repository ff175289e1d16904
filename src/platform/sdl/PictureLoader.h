#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Sprite.h"

struct SDL_Surface;

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

// Decodes pictures before they are drawn. A sprite handed to Prepare is decoded on a loader
// thread at once (a screen makes its sprites when it is built or filled, frames before they
// are shown); the renderer's first draw then only turns the pixels into a texture. Take gives
// the decoded pixels, waiting for a decode under way, or decoding at once a sprite never
// prepared. Without threads (the browser build) Take always decodes at once.
class PictureLoader {
public:
    PictureLoader();
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    void Prepare(const Sprite& sprite);
    // The picture's pixels, the caller's to free; null when the bytes are no picture.
    SDL_Surface* Take(const Sprite& sprite);
    // Whether Take would give the picture without waiting for the loader thread.
    bool Ready(const Sprite& sprite) const;
    // Frees decoded pictures that no part can show any more (every sprite of them is gone).
    void DropUnused();
    // Pictures decoded or waiting to be, for tests.
    std::size_t Held() const;

    // Decodes PNG bytes into 32-bit pixels as the software renderer keeps them (see Kept),
    // with how far in from its edges the picture is opaque all over (see OpaqueInset); null
    // (with SDL's error set) when they are no picture.
    static SDL_Surface* Decode(const std::vector<std::uint8_t>& bytes);
    // The pixels in 0xAARRGGBB, or 0x00RRGGBB for a picture without transparency (the
    // surface is converted and freed when it is in another layout); null on failure.
    static SDL_Surface* Kept(SDL_Surface* surface);
    // For a decoded picture, how far in from its edges it is opaque all over (negative: not
    // so; see FrameCovers), worked out on the loader thread; NotWorkedOut for other surfaces.
    static int OpaqueInset(const SDL_Surface* surface);
    static constexpr int NotWorkedOut = -1000;

private:
    struct Entry {
        Sprite sprite;                   // held until decoded
        std::weak_ptr<const void> owner; // the sprite's lifetime
        SDL_Surface* surface = nullptr;
        bool done = false;
    };

#ifndef __EMSCRIPTEN__
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::vector<std::string> queue_;  // keys, oldest first
    std::unordered_map<std::string, Entry> entries_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is made
#endif
};
