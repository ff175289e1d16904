/*
 * Counts its holders across the whole program so that the first one starts SDL2_ttf and then
 * SDL2_image, and later ones just add to the count.
 */
#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/Backend.h"

namespace {
int& Holders() {
    static int holders = 0;
    return holders;
}
} // namespace

SdlLibraries::SdlLibraries() {
    if (Holders()++ > 0) return;
    if (TTF_Init() != 0) {
        // Undone because no destructor runs when a constructor throws.
        --Holders();
        throw BackendUnavailable(std::string("Text rendering could not start: ") + TTF_GetError());
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        TTF_Quit();
        --Holders();
        throw BackendUnavailable(std::string("PNG pictures could not be loaded: ") + IMG_GetError());
    }
}

SdlLibraries::~SdlLibraries() {
    if (--Holders() > 0) return;
    IMG_Quit();
    TTF_Quit();
}
