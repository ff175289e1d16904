#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Sprite.h"
#include "platform/sdl/PictureLevels.h"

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

    // A picture as the loader leaves it.
    struct Decoded {
        SDL_Surface* surface = nullptr;  // the taker's to free; null when the bytes are no picture
        int opaqueInset = -1000;         // how far in it is opaque all over (see FrameCovers)
        PictureLevels::Halves halves;    // of a large picture, when asked for (see HalveLargePictures)
    };
    static constexpr int NotWorkedOut = -1000;  // an opaque inset not known

    void Prepare(const Sprite& sprite);
    // The decoded picture.
    Decoded Take(const Sprite& sprite);
    // Large pictures are also halved on the loader thread (for the window's CPU fill, which
    // draws them small from halved copies; see PictureLevels).
    void HalveLargePictures(bool on) { halve_.store(on); }
    // Whether Take would give the picture without waiting for the loader thread.
    bool Ready(const Sprite& sprite) const;
    // Frees decoded pictures that no part can show any more (every sprite of them is gone).
    void DropUnused();
    // Pictures decoded or waiting to be, for tests.
    std::size_t Held() const;
    // Returns once every picture handed to Prepare so far is decoded (for tests: a decode is
    // waited for, not timed).
    void WaitUntilDecoded();

    // Decodes PNG bytes into 32-bit pixels as the software renderer keeps them (see Kept),
    // with how far in from its edges the picture is opaque all over and, when `halve`, the
    // halved copies of a large one; no surface (SDL's error set) when they are no picture.
    static Decoded Decode(const std::vector<std::uint8_t>& bytes, bool halve);
    // The pixels in 0xAARRGGBB, or 0x00RRGGBB for a picture without transparency (the
    // surface is converted and freed when it is in another layout); null on failure.
    static SDL_Surface* Kept(SDL_Surface* surface);

private:
    struct Entry {
        Sprite sprite;                   // held until decoded
        std::weak_ptr<const void> owner; // the sprite's lifetime
        Decoded picture;
        bool done = false;
    };
    std::atomic<bool> halve_{false};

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
