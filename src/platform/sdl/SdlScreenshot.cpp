/*
 * Copies the renderer's current pixels into a surface in memory, which SDL_image then encodes as a
 * PNG; a step that fails ends in a std::runtime_error.
 */
#include "platform/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

void SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        throw std::runtime_error(std::string("Screen size unknown: ") + SDL_GetError());
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("No memory for a screenshot: ") + SDL_GetError());
    // The format asked for must match the surface's, since SDL writes converted pixels straight
    // into its memory.
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    // The screen is opaque; what was read is what the player sees.
    if (read) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    const bool written = read && IMG_SavePNG(surface, file.string().c_str()) == 0;
    // Copied before the surface is freed, as later SDL calls may change the message; freeing comes
    // before both throws so neither leaks it.
    const std::string error = SDL_GetError();
    SDL_FreeSurface(surface);
    if (!read) throw std::runtime_error("Screen could not be read: " + error);
    if (!written) throw std::runtime_error("Screenshot could not be written to " + file.string() + ": " + error);
}
