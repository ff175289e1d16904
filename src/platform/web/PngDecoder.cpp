/*
 * Decodes PNG bytes from memory with stb_image, whose implementation is compiled into this source.
 */
#include "platform/web/PngDecoder.h"

#include <climits>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

DecodedPicture DecodePng(const std::vector<std::uint8_t>& bytes) {
    DecodedPicture picture;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return picture;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the picture stores, so a 2 by 3 picture gives 24 bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return picture;
    picture.width = w;
    picture.height = h;
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return picture;
}
