#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/Label.h"

typedef struct _TTF_Font TTF_Font;

// The game's fonts, opened per face, weight, slant and pixel size on first use. Body text is
// Lato (fonts-lato), titles Linux Libertine (fonts-linuxlibertine); either falls back to DejaVu
// (fonts-dejavu-core) when its package is missing. A style without a file of its own (no bold
// file at all) is drawn by SDL_ttf's synthetic style.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // nullptr (logged once) when no font file can be found at all.
    TTF_Font* Get(FontFace face, bool bold, bool italic, int pixelSize);

    // The file used for a style, or "" when none exists. Exposed for diagnostics and tests.
    static std::string FileFor(FontFace face, bool bold, bool italic, bool* synthetic = nullptr);

private:
    std::map<std::tuple<int, bool, bool, int>, TTF_Font*> fonts_;
    bool warned_ = false;
};
