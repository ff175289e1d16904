#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A picture made from PNG bytes. The bytes are shared, so copying a Sprite is cheap; the
// renderer turns them into a texture on first use and caches it by `Key()`. Two sprites with
// the same key are taken to be the same picture.
class Sprite {
public:
    Sprite() = default;

    // Reads the picture from the package ("portrait/male/male12.png"); the path is the key.
    // Throws GameError when the file is missing or is not a PNG picture.
    static Sprite FromPackage(const std::string& packagePath);
    // Wraps PNG bytes obtained elsewhere under the given key. Throws GameError when the bytes
    // are not a PNG picture.
    static Sprite FromPngBytes(std::string key, std::vector<std::uint8_t> bytes);

    bool IsEmpty() const { return data_ == nullptr; }
    const std::string& Key() const;
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    const std::vector<std::uint8_t>& Bytes() const;

private:
    struct Data {
        std::string key;
        std::vector<std::uint8_t> bytes;
        int width = 0;
        int height = 0;
    };
    std::shared_ptr<const Data> data_;
};
