#include "platform/sdl/GpuRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

GpuRenderer::GpuRenderer(SDL_Renderer* renderer) : SdlTextures(renderer) {
    // The card's driver keeps a copy of every texture in the process's memory (Mesa's does):
    // pictures are made no larger than the window shows them.
    ReducePictures(true);
}

void GpuRenderer::BeginFrame(Color clear) {
    StartFrame();
    SDL_RenderSetClipRect(Handle(), nullptr);
    SDL_SetRenderDrawColor(Handle(), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(Handle());
}

void GpuRenderer::EndFrame() { FinishFrame(true); }

TextureInfo GpuRenderer::AdoptSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    // The pixels come in the layout the card's textures take (see PictureLoader::Kept): the
    // upload is one copy.
    const TextureInfo info = Adopt(SDL_CreateTextureFromSurface(Handle(), surface));
    SDL_FreeSurface(surface);
    return info;
}

void GpuRenderer::DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        const Slot* slot = SlotOf(texture);
        if (!slot || !slot->texture) return;
        sdlTexture = slot->texture;
    }
    // Blended, shapes with no opacity anywhere leave every pixel as it was (a fade at its end).
    if (std::all_of(vertices, vertices + vertexCount, [](const Vertex& v) { return v.color.a == 0; })) return;
    scratch_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[static_cast<std::size_t>(i)] = SDL_Vertex{SDL_FPoint{v.position.x, v.position.y},
                                                           SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                                                           SDL_FPoint{v.uv.x, v.uv.y}};
    }
    if (SDL_RenderGeometry(Handle(), sdlTexture, scratch_.data(), vertexCount, indices, indexCount) != 0 &&
        !drawFailureReported_) {
        drawFailureReported_ = true;  // once: it would repeat every frame
        Log::Error(std::string("Shapes could not be drawn: ") + SDL_GetError());
    }
}

void GpuRenderer::SetClip(const Rect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(Handle(), nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->Right())), y1 = static_cast<int>(std::ceil(clip->Bottom()));
    const SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(Handle(), &r);
}
