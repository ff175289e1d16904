/*
 * Switches a box between a picture and a plain fill by replacing sprite_, returning the image for
 * chained calls.
 */
#include "platform/Image.h"

Image& Image::SetImage(const std::string& packagePath) {
    sprite_ = packagePath.empty() ? Sprite{} : Sprite::FromPackage(packagePath);
    return *this;
}

Image& Image::SetSprite(Sprite sprite) {
    sprite_ = std::move(sprite);
    return *this;
}

Image& Image::SetFill(Color fill, float radius) {
    sprite_ = {};
    color = fill;
    cornerRadius = radius;
    return *this;
}
