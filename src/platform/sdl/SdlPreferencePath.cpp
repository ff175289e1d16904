/*
 * Asks SDL for the per-user folder and copies SDL's string into a path, so the string can be freed
 * before returning the folder.
 */
#include "platform/sdl/SdlPreferencePath.h"

#include <SDL.h>

#include "platform/Backend.h"

std::filesystem::path PlatformDataFolder(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (path == nullptr) {
        throw BackendUnavailable(std::string("No folder for saves could be found (") + SDL_GetError() + ")");
    }
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}
