#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A picture made from PNG bytes. The bytes are shared, so copying a Sprite is cheap; the
// renderer turns them into a texture on first use and caches it by `Key()`. Two sprites with
// the same key are taken to be the same picture.
//
// A package file is read once per package folder and its bytes kept for the run (packed
// content does not change while the game runs). Every new sprite is told to the preparer, if
// one is set: the window's renderer decodes it on a loader thread at once, so that the picture
// is ready when it is first drawn.
class Sprite {
public:
    Sprite() = default;

    // Reads the picture from the package ("portrait/male/male12.png"); the path is the key.
    // Throws GameError when the file is missing or is not a PNG picture.
    static Sprite FromPackage(const std::string& packagePath);
    // Wraps PNG bytes obtained elsewhere under the given key. Throws GameError when the bytes
    // are not a PNG picture.
    static Sprite FromPngBytes(std::string key, std::vector<std::uint8_t> bytes);

    // Told of every sprite made from now on (none: nobody is told). Set by a renderer that
    // decodes pictures ahead of their first draw; called on the thread that makes the sprite.
    using Preparer = std::function<void(const Sprite&)>;
    static void SetPreparer(Preparer preparer);

    bool IsEmpty() const { return data_ == nullptr; }
    // Lives exactly as long as this sprite and its copies: a renderer keeps a weak reference
    // to know when no part can show the picture any more.
    std::weak_ptr<const void> Lifetime() const { return data_; }
    const std::string& Key() const;
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    const std::vector<std::uint8_t>& Bytes() const;

private:
    struct Data {
        std::string key;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        int width = 0;
        int height = 0;
    };
    static Sprite Make(std::string key, std::shared_ptr<const std::vector<std::uint8_t>> bytes);

    std::shared_ptr<const Data> data_;
};
