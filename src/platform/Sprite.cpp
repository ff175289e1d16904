#include "platform/Sprite.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "platform/GameError.h"
#include "platform/PackageFiles.h"

namespace {
constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

const std::string& EmptyKey() {
    static const std::string empty;
    return empty;
}

Sprite::Preparer& ThePreparer() {
    static Sprite::Preparer preparer;
    return preparer;
}
} // namespace

void Sprite::SetPreparer(Preparer preparer) { ThePreparer() = std::move(preparer); }

Sprite Sprite::FromPackage(const std::string& packagePath) {
    // Many parts show the same picture (confetti pieces, icons on every card): while one
    // sprite of a file is alive, later ones share it. Keyed by the resolved file, so a
    // different package root never shares a picture.
    static std::map<std::string, std::weak_ptr<const Data>> alive;
    // The bytes of every file read, kept: the card picture is shown anew every day, and
    // reading its megabytes again would cost a frame its budget.
    static std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> read;
    const std::string file = PackageFiles::Resolve(packagePath).string();
    if (auto it = alive.find(file); it != alive.end()) {
        if (auto data = it->second.lock(); data && data->key == packagePath) {
            Sprite shared;
            shared.data_ = std::move(data);
            return shared;
        }
    }
    auto& bytes = read[file];
    if (!bytes) {
        auto fresh = std::make_shared<const std::vector<std::uint8_t>>(PackageFiles::ReadBytes(packagePath));
        Sprite checked = Make(packagePath, fresh);  // a file that is no picture is not kept
        bytes = std::move(fresh);
        alive[file] = checked.data_;
        return checked;
    }
    Sprite sprite = Make(packagePath, bytes);
    alive[file] = sprite.data_;
    return sprite;
}

Sprite Sprite::FromPngBytes(std::string key, std::vector<std::uint8_t> bytes) {
    return Make(std::move(key), std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

Sprite Sprite::Make(std::string key, std::shared_ptr<const std::vector<std::uint8_t>> shared) {
    const std::vector<std::uint8_t>& bytes = *shared;
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || !std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin()) ||
        bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
        throw GameError("Not a PNG picture: " + key);
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        throw GameError("PNG picture of unusable size: " + key);
    }
    Sprite sprite;
    sprite.data_ = std::make_shared<const Data>(Data{std::move(key), std::move(shared), static_cast<int>(width),
                                                     static_cast<int>(height)});
    if (const auto& prepare = ThePreparer()) prepare(sprite);
    return sprite;
}

const std::string& Sprite::Key() const { return data_ ? data_->key : EmptyKey(); }

const std::vector<std::uint8_t>& Sprite::Bytes() const {
    static const std::vector<std::uint8_t> none;
    return data_ ? *data_->bytes : none;
}
