#pragma once
#include <cstdint>
#include <vector>

// A PNG picture decoded to straight-alpha RGBA bytes, row by row; width 0 when the bytes are
// not a picture.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

DecodedPicture DecodePng(const std::vector<std::uint8_t>& bytes);
