#pragma once

// Holds SDL2_ttf and SDL2_image (PNG) open while any renderer or back end needs them; the
// last holder to go closes them. Video and audio are opened by the back ends that use them.
// Throws BackendUnavailable when a library cannot start.
class SdlLibraries {
public:
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};
