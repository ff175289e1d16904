/*
 * Maps a face, weight, slant and size to an open SDL_ttf font. Get looks in its cache, then
 * FileFor walks the Candidates list and returns the first file that exists; Get opens that file,
 * adds whatever style it lacks and caches the result. The library owns the fonts, so callers must
 * not close them or use them after it is gone.
 */
#include "platform/sdl/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace {
const char* const Lato = "/usr/share/fonts/truetype/lato/";
const char* const Libertine = "/usr/share/fonts/opentype/linux-libertine/";
const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/";

struct Candidate {
    std::string path;
    bool synthetic; // the file lacks the style; SDL_ttf draws it
};

// Best match first: the face's own file, DejaVu in the same style, DejaVu in the right weight but
// upright, then plain DejaVu Sans. The last two are flagged synthetic when a wanted style is
// missing from them.
std::vector<Candidate> Candidates(FontFace face, bool bold, bool italic) {
    const std::string d = DejaVu;
    if (face == FontFace::Display) {
        const std::string g = Libertine;
        const char* file = bold && italic ? "LinLibertine_RBI.otf" : bold ? "LinLibertine_RB.otf"
                           : italic       ? "LinLibertine_RI.otf"
                                          : "LinLibertine_R.otf";
        const char* serif = bold && italic ? "DejaVuSerif-BoldItalic.ttf" : bold ? "DejaVuSerif-Bold.ttf"
                            : italic       ? "DejaVuSerif-Italic.ttf"
                                           : "DejaVuSerif.ttf";
        return {{g + file, false}, {d + serif, false}, {d + (bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf"), italic},
                {d + "DejaVuSans.ttf", bold || italic}};
    }
    const std::string l = Lato;
    const char* file = bold && italic ? "Lato-BoldItalic.ttf" : bold ? "Lato-Bold.ttf" : italic ? "Lato-Italic.ttf" : "Lato-Regular.ttf";
    const char* sans = bold && italic ? "DejaVuSans-BoldOblique.ttf" : bold ? "DejaVuSans-Bold.ttf"
                       : italic       ? "DejaVuSans-Oblique.ttf"
                                      : "DejaVuSans.ttf";
    return {{l + file, false}, {d + sans, false}, {d + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), italic},
            {d + "DejaVuSans.ttf", bold || italic}};
}
} // namespace

// Must run before SDL_ttf is shut down, as the fonts belong to it.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
}

std::string FontLibrary::FileFor(FontFace face, bool bold, bool italic, bool* synthetic) {
    for (const Candidate& c : Candidates(face, bold, italic)) {
        // The error_code overload reports an unreadable path as false instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(c.path, error)) {
            if (synthetic) *synthetic = c.synthetic;
            return c.path;
        }
    }
    return {};
}

TTF_Font* FontLibrary::Get(FontFace face, bool bold, bool italic, int pixelSize) {
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::make_tuple(static_cast<int>(face), bold, italic, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    bool synthetic = false;
    const std::string file = FileFor(face, bold, italic, &synthetic);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (font) {
        int style = TTF_STYLE_NORMAL;
        // Only what the file lacks is added: bold italic served by DejaVuSans-Bold.ttf gets the
        // italic style alone, while DejaVuSans.ttf gets both.
        if (synthetic && bold && file.find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
        if (synthetic && italic && file.find("Italic") == std::string::npos && file.find("Oblique") == std::string::npos)
            style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    } else if (!warned_) {
        warned_ = true;
        Log::Error("No font could be opened (install fonts-lato or fonts-dejavu-core): " +
                   (file.empty() ? std::string("no font file found") : std::string(TTF_GetError())));
    }
    // A failure is cached as nullptr, so the same style and size is not looked up again.
    fonts_.emplace(key, font);
    return font;
}
