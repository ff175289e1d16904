#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Sprite.h"
#include "platform/cpu/PictureLevels.h"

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

    // What a renderer has worked out of a picture's pixels on the loader thread, besides
    // decoding them (the CPU fill's halved copies, for one); its own kind.
    struct Extra {
        virtual ~Extra() = default;
    };
    // Works out a decoded picture's extra, on the loader thread (or wherever Take decodes).
    using ExtraWork = std::function<std::unique_ptr<Extra>(const SDL_Surface& picture)>;

    // A picture as the loader leaves it.
    struct Decoded {
        SDL_Surface* surface = nullptr;  // the taker's to free; null when the bytes are no picture
        std::unique_ptr<Extra> extra;    // null unless asked for (see WorkOutAhead)
        int level = 0;                   // times the surface was halved (see ReduceLargePictures)
        int width = 0, height = 0;       // the picture's own size, which the surface may be halved from
    };

    void Prepare(const Sprite& sprite);
    // The decoded picture.
    Decoded Take(const Sprite& sprite);
    // Every picture decoded from now on also gets `work` done on it (nothing: none). A renderer
    // that needs nothing but the pixels asks for nothing.
    void WorkOutAhead(ExtraWork work);
    // Every large picture (a side of ReducedSide or more) decoded from now on is halved `level`
    // times (0: none), after any extra work: a window drawn at half the game's size or less
    // needs no more of its pixels. Smaller pictures are kept whole.
    void ReduceLargePictures(int level);
    static constexpr int ReducedSide = PictureLevels::AheadSide;
    // Whether Take would give the picture without waiting for the loader thread.
    bool Ready(const Sprite& sprite) const;
    // Frees decoded pictures that no part can show any more (every sprite of them is gone).
    void DropUnused();
    // Pictures decoded or waiting to be, for tests.
    std::size_t Held() const;
    // Returns once every picture handed to Prepare so far is decoded (for tests: a decode is
    // waited for, not timed).
    void WaitUntilDecoded();

    // Decodes PNG bytes into 32-bit pixels as every renderer here takes them (see Kept), with
    // the extra `work` gives; no surface (SDL's error set) when they are no picture.
    // A large picture is then halved `level` times (see ReduceLargePictures).
    static Decoded Decode(const std::vector<std::uint8_t>& bytes, const ExtraWork& work, int level = 0);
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
    ExtraWork Work() const;

#ifndef __EMSCRIPTEN__
    mutable std::mutex workMutex_;
#endif
    ExtraWork work_;
    std::atomic<int> level_{0};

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
