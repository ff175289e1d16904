#include "platform/cpu/ShapeCache.h"

#include "platform/cpu/SoftwareFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

ShapeCache::~ShapeCache() {
    if (scratch_) SDL_DestroyTexture(scratch_);
    if (fill_) SDL_DestroyTexture(fill_);
    for (auto& [hash, entry] : entries_) {
        if (entry.drawn) SDL_DestroyTexture(entry.drawn);
    }
}

bool ShapeCache::Entry::Same(const Entry& o) const {
    return source == o.source && generation == o.generation && width == o.width && height == o.height &&
           vertices.size() == o.vertices.size() && indices == o.indices &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

int ShapeCache::TextureCount() const {
    return (scratch_ != nullptr ? 1 : 0) + (fill_ != nullptr ? 1 : 0) + static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.drawn != nullptr; }));
}

bool ShapeCache::Draw(SDL_Texture* texture, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount, int surfaceWidth, int surfaceHeight) {
    if (vertices == nullptr || indices == nullptr || vertexCount < 4 || indexCount < 6 || indexCount % 3 != 0) return false;
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    bool uniform = true, whole = true;
    Uint8 alpha = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        // Only shapes on whole pixels look the same wherever they are drawn.
        whole = whole && v.position.x == std::floor(v.position.x) && v.position.y == std::floor(v.position.y);
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
        uniform = uniform && SameColor(v.color, vertices[0].color);
        alpha = std::max(alpha, v.color.a);
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    }
    if (Overlapping(vertices, vertexCount, indices, indexCount)) return false;
    // What a single upright shape already costs little: a plain colour filled, a picture copied
    // at its own size.
    if (vertexCount == 4 && indexCount == 6 && uniform) {
        if (texture == nullptr) return false;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        if (static_cast<float>(w) == right - left && static_cast<float>(h) == bottom - top) return false;
    }
    // The part on the surface; what lies beyond its edges is never seen.
    const int x0 = std::max(0, static_cast<int>(std::floor(left))), y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(surfaceWidth, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(surfaceHeight, static_cast<int>(std::ceil(bottom)));
    if (x1 - x0 <= 0 || y1 - y0 <= 0 || (x1 - x0) * (y1 - y0) < LeastArea) return false;
    if (alpha == 0) return true; // wholly transparent: nothing to draw

    Entry& probe = probe_;
    probe.source = texture;
    probe.generation = texture != nullptr ? generation : 0;
    probe.width = x1 - x0;
    probe.height = y1 - y0;
    probe.vertices.assign(vertices, vertices + vertexCount);
    probe.indices.assign(indices, indices + indexCount);
    const SDL_Color tint = vertices[0].color;
    for (SDL_Vertex& v : probe.vertices) {
        v.position.x -= static_cast<float>(x0);
        v.position.y -= static_cast<float>(y0);
        // One colour goes on the copy; a gradient keeps its colours, its fade goes on the copy.
        if (uniform) {
            v.color = {255, 255, 255, 255};
        } else {
            v.color.a = static_cast<Uint8>(std::lround(v.color.a * 255.0 / alpha));
        }
    }
    const SDL_Color copyTint = uniform ? tint : SDL_Color{255, 255, 255, 255};
    if (!whole) return DrawThrough(probe, x0, y0, copyTint, alpha);
    std::uint64_t hash = 1469598103934665603ull;
    hash = Mix(hash, &probe.source, sizeof probe.source);
    hash = Mix(hash, &probe.generation, sizeof probe.generation);
    hash = Mix(hash, &probe.width, sizeof probe.width);
    hash = Mix(hash, &probe.height, sizeof probe.height);
    hash = Mix(hash, probe.vertices.data(), probe.vertices.size() * sizeof(SDL_Vertex));
    hash = Mix(hash, probe.indices.data(), probe.indices.size() * sizeof(int));

    auto it = entries_.find(hash);
    if (it == entries_.end() || !it->second.Same(probe)) {
        // First seen (or a different batch under the same hash): filled this time, as a shape
        // that changes every frame (a card growing as it comes in) is each time.
        if (it != entries_.end()) Forget(it->second);
        Entry& entry = entries_[hash];
        entry = probe;
        entry.drawn = nullptr;
        entry.lastFrame = frame_;
        return FillThrough(probe, x0, y0, copyTint, alpha);
    }
    Entry& entry = it->second;
    if (entry.drawn == nullptr) {
        // Twice in one frame is not yet a steady shape.
        if (entry.lastFrame == frame_) return FillThrough(probe, x0, y0, copyTint, alpha);
        const long long pixels = static_cast<long long>(entry.width) * entry.height;
        if (heldPixels_ + pixels > MostPixels) return false; // full: drawn as it is until some are released
        entry.drawn = Make(entry);
        if (entry.drawn == nullptr) return false;
        heldPixels_ += pixels;
    }
    entry.lastFrame = frame_;
    if (uniform) {
        SDL_SetTextureColorMod(entry.drawn, tint.r, tint.g, tint.b);
    } else {
        SDL_SetTextureColorMod(entry.drawn, 255, 255, 255);
    }
    SDL_SetTextureAlphaMod(entry.drawn, alpha);
    const SDL_Rect target{x0, y0, entry.width, entry.height};
    return SDL_RenderCopy(renderer_, entry.drawn, nullptr, &target) == 0;
}

bool ShapeCache::Overlapping(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    // The shapes are the groups of triangles joined by shared corners: a picture's two
    // triangles, a nine-sliced box's eighteen. Within one the pieces tile; two shapes, though,
    // may lie over each other, and drawn without blending the later would wipe out the earlier.
    if (vertexCount > MostVertices) return true;
    parent_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) parent_[static_cast<std::size_t>(i)] = i;
    const auto root = [this](int i) {
        while (parent_[static_cast<std::size_t>(i)] != i) i = parent_[static_cast<std::size_t>(i)] = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(i)])];
        return i;
    };
    for (int t = 0; t < indexCount; t += 3) {
        const int a = root(indices[t]);
        for (int k = 1; k < 3; ++k) {
            const int b = root(indices[t + k]);
            if (a != b) parent_[static_cast<std::size_t>(b)] = a;
        }
    }
    boxes_.clear();
    for (int t = 0; t < indexCount; t += 3) {
        const int group = root(indices[t]);
        auto box = std::find_if(boxes_.begin(), boxes_.end(), [group](const Box& b) { return b.group == group; });
        if (box == boxes_.end()) {
            if (boxes_.size() >= MostShapes) return true;
            const SDL_FPoint& p = vertices[indices[t]].position;
            boxes_.push_back({group, p.x, p.y, p.x, p.y});
            box = boxes_.end() - 1;
        }
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint& p = vertices[indices[t + k]].position;
            box->left = std::min(box->left, p.x);
            box->top = std::min(box->top, p.y);
            box->right = std::max(box->right, p.x);
            box->bottom = std::max(box->bottom, p.y);
        }
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
            const Box& a = boxes_[i];
            const Box& b = boxes_[j];
            // Boxes that only touch share no pixel.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) return true;
        }
    }
    return false;
}

bool ShapeCache::Grow(SDL_Texture*& texture, int& width, int& height, const Entry& shapes, int access) {
    if (texture != nullptr && width >= shapes.width && height >= shapes.height) return true;
    if (texture) SDL_DestroyTexture(texture);
    width = std::max(width, shapes.width);
    height = std::max(height, shapes.height);
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (texture == nullptr) {
        width = height = 0;
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return true;
}

bool ShapeCache::DrawThrough(const Entry& shapes, int x, int y, SDL_Color tint, Uint8 alpha) {
    // A turned shape changes every frame: it is filled on the CPU into a scratch texture and
    // the scratch blended over the surface in one copy.
    if (FillThrough(shapes, x, y, tint, alpha)) return true;
    // A picture the fill cannot read: drawn without blending into a scratch texture (the
    // software renderer's quick way: picture pixels copied as they are) and the scratch
    // blended over the surface, instead of blending each pixel of each triangle on its own.
    if (!Grow(scratch_, scratchWidth_, scratchHeight_, shapes, SDL_TEXTUREACCESS_TARGET)) return false;
    const SDL_Rect part{0, 0, shapes.width, shapes.height};
    if (!Render(scratch_, shapes, &part)) return false;
    SDL_SetTextureColorMod(scratch_, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(scratch_, alpha);
    const SDL_Rect target{x, y, shapes.width, shapes.height};
    return SDL_RenderCopy(renderer_, scratch_, &part, &target) == 0;
}

bool ShapeCache::FillThrough(const Entry& shapes, int x, int y, SDL_Color tint, Uint8 alpha) {
    FillPixels picture;
    if (shapes.source != nullptr) {
        if (!PictureLevels::Lock(shapes.source, picture)) return false;
        const int level = PictureLevels::LevelFor(shapes.vertices.data(), shapes.indices.data(),
                                                  static_cast<int>(shapes.indices.size()), picture.width, picture.height);
        picture = levels_.Level(shapes.generation, picture, level);
    }
    if (!Grow(fill_, fillWidth_, fillHeight_, shapes, SDL_TEXTUREACCESS_STREAMING)) {
        if (shapes.source) SDL_UnlockTexture(shapes.source);
        return false;
    }
    const SDL_Rect part{0, 0, shapes.width, shapes.height};
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(fill_, &part, &pixels, &pitch) == 0;
    if (ok) {
        FillPixels target{static_cast<std::uint32_t*>(pixels), shapes.width, shapes.height, pitch / 4, false};
        for (int row = 0; row < shapes.height; ++row) {
            std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch, shapes.width, 0u);
        }
        // The colour and fade go into the pixels: a copy without them is SDL's quickest blend.
        ok = SoftwareFill::Fill(target, shapes.source ? &picture : nullptr, shapes.vertices.data(),
                                static_cast<int>(shapes.vertices.size()), shapes.indices.data(),
                                static_cast<int>(shapes.indices.size()), tint, alpha);
        SDL_UnlockTexture(fill_);
    }
    if (shapes.source) SDL_UnlockTexture(shapes.source);
    if (!ok) return false;
    SDL_SetTextureColorMod(fill_, 255, 255, 255);
    SDL_SetTextureAlphaMod(fill_, 255);
    const SDL_Rect target{x, y, shapes.width, shapes.height};
    return SDL_RenderCopy(renderer_, fill_, &part, &target) == 0;
}

bool ShapeCache::Render(SDL_Texture* into, const Entry& shapes, const SDL_Rect* part) {
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode sourceMode = SDL_BLENDMODE_BLEND, drawMode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
    if (shapes.source) SDL_GetTextureBlendMode(shapes.source, &sourceMode);
    bool ok = SDL_SetRenderTarget(renderer_, into) == 0;
    if (ok) {
        // Drawn without blending onto transparent pixels: the texture holds exactly what the
        // shapes would lay over the surface.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        if (part) {
            SDL_RenderSetClipRect(renderer_, part);
            SDL_RenderFillRect(renderer_, part);
        } else {
            SDL_RenderClear(renderer_);
        }
        if (shapes.source) SDL_SetTextureBlendMode(shapes.source, SDL_BLENDMODE_NONE);
        ok = SDL_RenderGeometry(renderer_, shapes.source, shapes.vertices.data(), static_cast<int>(shapes.vertices.size()),
                                shapes.indices.data(), static_cast<int>(shapes.indices.size())) == 0;
        if (shapes.source) SDL_SetTextureBlendMode(shapes.source, sourceMode);
        SDL_SetRenderDrawBlendMode(renderer_, drawMode);
        if (part) SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_SetRenderTarget(renderer_, before);
    return ok;
}

SDL_Texture* ShapeCache::Make(const Entry& entry) {
    SDL_Texture* drawn =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, entry.width, entry.height);
    if (drawn == nullptr) return nullptr;
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    if (!Render(drawn, entry, nullptr)) {
        SDL_DestroyTexture(drawn);
        return nullptr;
    }
    return drawn;
}

void ShapeCache::Forget(Entry& entry) {
    if (entry.drawn == nullptr) return;
    SDL_DestroyTexture(entry.drawn);
    entry.drawn = nullptr;
    heldPixels_ -= static_cast<long long>(entry.width) * entry.height;
}

void ShapeCache::EndFrame() {
    ++frame_;
    levels_.EndFrame();
    if (frame_ % 30 != 0) return;
    expired_.clear();
    for (const auto& [hash, entry] : entries_) {
        // A batch seen once and not again is forgotten soon; a drawn one is kept a while.
        const std::uint64_t keep = entry.drawn ? KeepFrames : 2;
        if (frame_ - entry.lastFrame > keep) expired_.push_back(hash);
    }
    for (std::uint64_t hash : expired_) {
        Forget(entries_[hash]);
        entries_.erase(hash);
    }
}
