#include "platform/sdl/SdlTextures.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/CornerMask.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
// A label not drawn for this many frames gives its texture back.
constexpr std::uint64_t TextKeepFrames = 180;
} // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    // No text texture larger than the renderer can take (0 means it names no limit).
    for (const int limit : {info.max_texture_width, info.max_texture_height}) {
        if (known && limit > 0) maxTextSide_ = std::min(maxTextSide_, limit);
    }
    Sprite::SetPreparer([this](const Sprite& sprite) { loader_.Prepare(sprite); });
}

SdlTextures::~SdlTextures() {
    Sprite::SetPreparer(nullptr);
    for (Slot& slot : slots_) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        if (slot.kept) SDL_FreeSurface(slot.kept);
    }
}

int SdlTextures::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlTextures::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int SdlTextures::TextureCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.texture || s.kept; }));
}

std::uint32_t SdlTextures::NewId(SDL_Texture* texture, SDL_Surface* kept) {
    std::uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        slots_.emplace_back();
        id = static_cast<std::uint32_t>(slots_.size());
    }
    slots_[id - 1] = Slot{texture, kept, ++nextGeneration_};
    return id;
}

SdlTextures::Slot* SdlTextures::SlotOf(std::uint32_t id) {
    if (id == 0 || id > slots_.size()) return nullptr;
    Slot& slot = slots_[id - 1];
    return slot.texture || slot.kept ? &slot : nullptr;
}

const SdlTextures::Slot* SdlTextures::SlotOf(std::uint32_t id) const {
    return const_cast<SdlTextures*>(this)->SlotOf(id);
}

void SdlTextures::Release(std::uint32_t id) {
    Slot* slot = SlotOf(id);
    if (!slot) return;
    Forgetting(*slot);
    if (slot->texture) SDL_DestroyTexture(slot->texture);
    if (slot->kept) SDL_FreeSurface(slot->kept);
    slot->texture = nullptr;
    slot->kept = nullptr;
    freeIds_.push_back(id);
}

void SdlTextures::ForgetTextures() {
    for (std::uint32_t id = 1; id <= slots_.size(); ++id) Release(id);
    sprites_.clear();
    texts_.clear();
    corners_.clear();
}

SDL_Texture* SdlTextures::Blended(SDL_Texture* texture) {
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

TextureInfo SdlTextures::Adopt(SDL_Texture* texture) {
    if (!Blended(texture)) return {};
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return {NewId(texture, nullptr), w, h};
}

int SdlTextures::PictureLevelFor(int windowWidth, int windowHeight) {
    const double scale = std::min(windowWidth / static_cast<double>(Scene::ReferenceWidth),
                                  windowHeight / static_cast<double>(Scene::ReferenceHeight));
    if (!(scale > 0.0)) return 0;
    // The most halvings whose copy is still at least as large as the picture is drawn: a
    // picture is never made softer than the window shows it.
    int level = 0;
    while (level < PictureLevels::MostLevels && scale * static_cast<double>(1 << (level + 1)) <= 1.0 + 1e-9) ++level;
    return level;
}

void SdlTextures::ReducePictures(bool on) {
    reduce_ = on;
    FollowWindowSize();
}

void SdlTextures::FollowWindowSize() {
    int w = 0, h = 0;
    pictureLevel_ = reduce_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 ? PictureLevelFor(w, h) : 0;
    loader_.ReduceLargePictures(pictureLevel_);
}

SDL_Texture* SdlTextures::PictureTexture(const Sprite& sprite) const {
    const auto it = sprites_.find(sprite.Key());
    const Slot* slot = it == sprites_.end() ? nullptr : SlotOf(it->second.texture.id);
    return slot ? slot->texture : nullptr;
}

void SdlTextures::StartFrame() {
    if (reduce_) FollowWindowSize();
    makingTicks_ = 0;
    deferred_ = false;
}

void SdlTextures::FinishFrame(bool drawn) {
    if (hold_ && deferred_) {
        lastFrameDrawn_ = false;
        ++heldFrames_;
    } else {
        lastFrameDrawn_ = drawn;
        heldFrames_ = 0;
    }
    ++frame_;
    if (frame_ % 60 != 0) return;
    expired_.clear();
    for (const auto& [owner, cached] : texts_) {
        if (frame_ - cached.lastFrame > TextKeepFrames) expired_.push_back(owner);
    }
    for (std::uint64_t owner : expired_) {
        Release(texts_[owner].texture.id);
        texts_.erase(owner);
    }
    // A picture no part holds can only come back through a new sprite, which the loader
    // decodes ahead again.
    expiredPictures_.clear();
    for (const auto& [key, cached] : sprites_) {
        if (cached.owner.expired() && frame_ - cached.lastFrame > PictureKeepFrames) expiredPictures_.push_back(key);
    }
    for (const std::string& key : expiredPictures_) {
        Release(sprites_[key].texture.id);
        sprites_.erase(key);
    }
    loader_.DropUnused();
}

bool SdlTextures::OverMakingBudget() const {
    return hold_ && heldFrames_ < MostHeldFrames &&
           makingTicks_ > static_cast<std::uint64_t>(MakingBudgetSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
}

TextureInfo SdlTextures::MakePicture(const Sprite& sprite, PictureLoader::Decoded picture, int& level) {
    TextureInfo info;
    level = picture.level;
    if (picture.surface) {
        info = AdoptSurface(std::exchange(picture.surface, nullptr));
        if (info.id != 0) AdoptPicture(info.id, picture);
        // Drawn by the picture's own size, whatever copy of it the texture holds: the texture's
        // corners are 0 and 1 either way.
        if (info.id != 0 && picture.level > 0) info = {info.id, picture.width, picture.height};
    }
    if (info.id == 0) Log::Error("Picture could not be drawn: " + sprite.Key() + " (" + SDL_GetError() + ")");
    return info;
}

TextureInfo SdlTextures::SpriteTexture(const Sprite& sprite) {
    if (sprite.IsEmpty()) return {};
    if (auto it = sprites_.find(sprite.Key()); it != sprites_.end()) {
        CachedPicture& cached = it->second;
        cached.lastFrame = frame_;
        if (cached.owner.expired()) cached.owner = sprite.Lifetime();
        if (cached.level > pictureLevel_ && cached.texture.id != 0) {
            // The window grew past the picture's copy: the loader decodes it again for the new
            // size, and until then the smaller copy is drawn (a frame drawn whatever it holds
            // waits for the new one).
            if (!cached.remaking) {
                loader_.Prepare(sprite);
                cached.remaking = true;
            }
            if (loader_.Ready(sprite) || !hold_) {
                const std::uint64_t started = SDL_GetPerformanceCounter();
                int level = 0;
                const TextureInfo info = MakePicture(sprite, loader_.Take(sprite), level);
                cached.remaking = false;
                if (info.id != 0) {
                    Release(cached.texture.id);
                    cached.texture = info;
                    cached.level = level;
                }
                makingTicks_ += SDL_GetPerformanceCounter() - started;
            }
        }
        return cached.texture;
    }
    // A held frame does not wait for a picture still being decoded, nor makes more textures
    // once it has spent its share on them: a later frame shows the picture.
    if (hold_ && heldFrames_ < MostHeldFrames && (!loader_.Ready(sprite) || OverMakingBudget())) {
        deferred_ = true;
        return {};
    }
    // Decoded on the loader thread since the sprite was made, as a rule: only the texture
    // is made here.
    const std::uint64_t started = SDL_GetPerformanceCounter();
    int level = 0;
    const TextureInfo info = MakePicture(sprite, loader_.Take(sprite), level);
    makingTicks_ += SDL_GetPerformanceCounter() - started;
    sprites_.emplace(sprite.Key(), CachedPicture{info, sprite.Lifetime(), frame_, level}); // a broken picture is reported once
    return info;
}

TextureInfo SdlTextures::CornerTexture(int radius, int blur) {
    radius = std::clamp(radius, 0, 1024);
    blur = std::clamp(blur, 0, 256);
    const std::uint64_t key = (static_cast<std::uint64_t>(radius) << 32) | static_cast<std::uint32_t>(blur);
    if (auto it = corners_.find(key); it != corners_.end()) return it->second;
    const CornerMask mask = CornerMask::Make(radius, blur);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.side, mask.side, 32, SDL_PIXELFORMAT_ARGB8888);
    TextureInfo info;
    if (surface) {
        SDL_LockSurface(surface);
        for (int y = 0; y < mask.side; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < mask.side; ++x) {
                const std::uint32_t a = mask.alpha[static_cast<std::size_t>(y * mask.side + x)];
                row[x] = (a << 24) | 0x00FFFFFFu;
            }
        }
        SDL_UnlockSurface(surface);
        info = AdoptSurface(surface);
    }
    corners_.emplace(key, info);
    return info;
}

TextureInfo SdlTextures::TextTexture(const TextRequest& request) {
    const Label& label = *request.label;
    const TextStyleKey key = TextStyleKey::Of(request);
    auto it = texts_.find(request.ownerId);
    if (it != texts_.end() && it->second.key == key) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    // Laying out and rendering text is the costliest thing a frame can ask for (a new screen
    // full of labels): a held frame stops making text textures once it has spent its share.
    if (OverMakingBudget()) {
        deferred_ = true;
        return {};
    }
    const std::uint64_t started = SDL_GetPerformanceCounter();
    if (it != texts_.end()) Release(it->second.texture.id);
    TextureInfo info;
    if (SDL_Surface* surface = RenderLabelText(fonts_, label, request.pixelSize, request.boxWidth, request.boxHeight, maxTextSide_)) {
        info = AdoptSurface(surface);
    }
    texts_[request.ownerId] = CachedText{key, info, frame_};
    makingTicks_ += SDL_GetPerformanceCounter() - started;
    return info;
}
