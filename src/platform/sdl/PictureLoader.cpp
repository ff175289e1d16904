/*
 * Turns PNG bytes into 32-bit surfaces, on a loader thread where there is one. Prepare adds an
 * entry and queues its key, Loop decodes the oldest key with the mutex released and stores the
 * result, and Take moves it out to the caller. A mutex guards the entries, the queue and the stop
 * flag; one condition wakes the loader, the other those waiting for a result. The extra work has a
 * mutex of its own and the halving level is atomic, so Decode runs without holding either lock.
 * The browser build decodes inside Take instead.
 */
#include "platform/sdl/PictureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>


SDL_Surface* PictureLoader::Kept(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    // Transparency can come from an alpha channel, a colour key or a palette entry that is not
    // opaque. A palette picture whose entries all have alpha 255, with no colour key, is kept as
    // RGB888.
    bool alpha = surface->format->Amask != 0 || SDL_HasColorKey(surface) == SDL_TRUE;
    if (const SDL_Palette* palette = surface->format->palette) {
        for (int i = 0; i < palette->ncolors && !alpha; ++i) alpha = palette->colors[i].a != SDL_ALPHA_OPAQUE;
    }
    const Uint32 format = alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    if (surface->format->format == format) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    // The source is freed even when the conversion failed, so the caller must use only the
    // returned pointer.
    SDL_FreeSurface(surface);
    return converted;
}

namespace {
// The surface halved (each pixel the mean of the four it covers), in its own layout; the
// surface itself when no copy could be made.
SDL_Surface* Halved(SDL_Surface* surface) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    PictureLevels::Halve(PictureLevels::Pixels(surface), pixels, width, height);
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (!half) return surface;
    // Copied row by row because SDL may pad its rows: the pitch can exceed width * 4, while the
    // halved pixels are packed tight.
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(half->pixels) + static_cast<std::ptrdiff_t>(y) * half->pitch,
                    pixels.data() + static_cast<std::ptrdiff_t>(y) * width, static_cast<std::size_t>(width) * 4);
    }
    SDL_FreeSurface(surface);
    return half;
}
} // namespace

PictureLoader::Decoded PictureLoader::Decode(const std::vector<std::uint8_t>& bytes, const ExtraWork& work, int level) {
    Decoded picture;
    // SDL reads straight from the vector without copying it, so the bytes must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return picture;
    picture.surface = Kept(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (picture.surface == nullptr) return picture;
    // The size is noted before any halving, so callers still learn the picture's own dimensions.
    picture.width = picture.surface->w;
    picture.height = picture.surface->h;
    // The extra work sees the full-size pixels; moved below the loop it would get a halved
    // picture.
    if (work) picture.extra = work(*picture.surface);
    if (std::max(picture.width, picture.height) < ReducedSide) return picture;
    // The level counts halvings really made, so it can end below the one asked for. With level 2,
    // a large 4096 x 2048 picture goes to 2048 x 1024, then 1024 x 512, while width and height
    // stay 4096 and 2048.
    for (; picture.level < std::min(level, PictureLevels::MostLevels); ++picture.level) {
        if (picture.surface->w == 1 && picture.surface->h == 1) break;
        SDL_Surface* half = Halved(picture.surface);
        // The same pointer back means no copy could be made; the picture stays usable at the level
        // reached.
        if (half == picture.surface) break;
        picture.surface = half;
    }
    return picture;
}

// A negative level counts as 0. Decodes already under way keep the level they read at their start.
void PictureLoader::ReduceLargePictures(int level) { level_.store(std::max(0, level)); }

void PictureLoader::WorkOutAhead(ExtraWork work) {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(workMutex_);
#endif
    work_ = std::move(work);
}

PictureLoader::ExtraWork PictureLoader::Work() const {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(workMutex_);
#endif
    // Returns a copy, so the work runs outside the lock and can be replaced meanwhile.
    return work_;
}

#ifdef __EMSCRIPTEN__

PictureLoader::PictureLoader() = default;
PictureLoader::~PictureLoader() = default;
void PictureLoader::Prepare(const Sprite&) {}
PictureLoader::Decoded PictureLoader::Take(const Sprite& sprite) { return Decode(sprite.Bytes(), Work(), level_.load()); }
// Nothing is ever waited for here, as Take decodes on the caller's thread.
bool PictureLoader::Ready(const Sprite&) const { return true; }
void PictureLoader::DropUnused() {}
std::size_t PictureLoader::Held() const { return 0; }
void PictureLoader::WaitUntilDecoded() {}

#else

PictureLoader::PictureLoader() : thread_([this] { Loop(); }) {}

PictureLoader::~PictureLoader() {
    {
        // Set under the lock, so the loader cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined before the entries are freed, since a decode under way still stores its result in
    // them.
    thread_.join();
    for (auto& [key, entry] : entries_) {
        if (entry.picture.surface) SDL_FreeSurface(entry.picture.surface);
    }
}

void PictureLoader::Prepare(const Sprite& sprite) {
    if (sprite.IsEmpty()) return;
    {
        std::lock_guard lock(mutex_);
        auto [it, added] = entries_.try_emplace(sprite.Key());
        if (!added) {
            // Already decoded or on its way: the newest sprite of the picture keeps it alive.
            it->second.owner = sprite.Lifetime();
            return;
        }
        // The copy keeps the picture's bytes at hand until the loader gets to it.
        it->second.sprite = sprite;
        it->second.owner = sprite.Lifetime();
        queue_.push_back(sprite.Key());
    }
    wake_.notify_all();
}

PictureLoader::Decoded PictureLoader::Take(const Sprite& sprite) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(sprite.Key());
    if (it == entries_.end()) {
        lock.unlock();
        return Decode(sprite.Bytes(), Work(), level_.load());
    }
    if (!it->second.done) {
        // Not started yet: the draw needs it now, so it is decoded here instead.
        if (auto queued = std::find(queue_.begin(), queue_.end(), sprite.Key()); queued != queue_.end()) {
            // The key and its entry leave together under one lock, so the loader does not decode
            // the picture a second time.
            queue_.erase(queued);
            entries_.erase(it);
            lock.unlock();
            return Decode(sprite.Bytes(), Work(), level_.load());
        }
        decoded_.wait(lock, [&] {
            // Looked up afresh at each wake: while the lock was released, another Prepare may have
            // rehashed the map or another Take may have removed the entry.
            it = entries_.find(sprite.Key());
            return it == entries_.end() || it->second.done;
        });
        if (it == entries_.end()) {
            lock.unlock();
            return Decode(sprite.Bytes(), Work(), level_.load());
        }
    }
    Decoded picture = std::move(it->second.picture);
    // Erasing frees no surface, as the entry holds a plain pointer; it now belongs to the caller.
    // A later Take of the same sprite decodes again.
    entries_.erase(it);
    return picture;
}

void PictureLoader::DropUnused() {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Entries not yet done are left alone, because the queue or the loader still refers to
        // them.
        if (it->second.done && it->second.owner.expired()) {
            if (it->second.picture.surface) SDL_FreeSurface(it->second.picture.surface);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t PictureLoader::Held() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void PictureLoader::WaitUntilDecoded() {
    std::unique_lock lock(mutex_);
    // Nothing queued and nothing under way: an entry not done is being decoded on the thread.
    decoded_.wait(lock, [this] {
        return queue_.empty() && std::all_of(entries_.begin(), entries_.end(), [](const auto& entry) { return entry.second.done; });
    });
}

bool PictureLoader::Ready(const Sprite& sprite) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(sprite.Key());
    // A sprite with no entry counts as ready, since Take decodes it on the spot.
    return it == entries_.end() || it->second.done;
}

void PictureLoader::Loop() {
    // SDL keeps an error text per thread (a broken picture sets one): it goes with the thread.
    struct ThreadEnd {
        ~ThreadEnd() { SDL_TLSCleanup(); }
    } end;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Stopping wins over a filled queue: pictures still waiting are not decoded.
        if (stopping_) return;
        const std::string key = queue_.front();
        queue_.erase(queue_.begin());
        auto it = entries_.find(key);
        if (it == entries_.end()) continue;
        const Sprite sprite = std::move(it->second.sprite);
        // The entry lets go of its sprite here; holding it would keep the owner alive and
        // DropUnused could never free the picture.
        it->second.sprite = Sprite{};
        // Unlocked for the slow part, so Prepare, Ready and Take go on for other pictures.
        lock.unlock();
        Decoded picture = Decode(sprite.Bytes(), Work(), level_.load());
        lock.lock();
        it = entries_.find(key);
        if (it == entries_.end()) {
            if (picture.surface) SDL_FreeSurface(picture.surface);
        } else {
            it->second.picture = std::move(picture);
            it->second.done = true;
        }
        decoded_.notify_all();
    }
}

#endif
