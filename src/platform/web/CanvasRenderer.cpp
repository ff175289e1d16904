/*
 * Draws the scene on a web page's canvas through the web_ imports, keeping on this side the ids of
 * the textures the page holds. Pictures and corner masks are cached until the renderer is
 * destroyed; label textures are kept one to an owner, remade when their style key changes and
 * released after going undrawn for a while. EndFrame advances the frame count by which those
 * labels age. Triangles are repacked into flat arrays before they are handed over.
 */
#include "platform/web/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/CornerMask.h"
#include "platform/LabelLayout.h"
#include "platform/Log.h"
#include "platform/PackageFiles.h"
#include "platform/web/WebImports.h"

namespace {
// A label not drawn for this many frames gives its texture back.
constexpr std::uint64_t TextKeepFrames = 180;
// The largest side of a text texture.
constexpr int MaxTextSide = 8192;

// The page's canvas fonts as the label layout measures them.
class CanvasMeasurer : public TextMeasurer {
public:
    float Width(const TextFont& font, std::string_view text) override {
        // The import takes a terminated string, so the view is copied first; one scratch string
        // serves all calls and keeps its capacity.
        scratch_.assign(text);
        return static_cast<float>(web_text_width(font.face == FontFace::Display ? 1 : 0, font.bold ? 1 : 0,
                                                 font.italic ? 1 : 0, font.px, scratch_.c_str()));
    }
    float LineSkip(const TextFont& font) override {
        return static_cast<float>(web_line_skip(font.face == FontFace::Display ? 1 : 0, font.bold ? 1 : 0,
                                                font.italic ? 1 : 0, font.px));
    }

private:
    std::string scratch_;
};

// The laid-out label's pieces with their colours resolved, as the page draws them:
// [{t, x, line, r, g, b, a, bold, italic}], x in pixels from the texture's left edge.
std::string PiecesJson(const Label& label, const LaidText& laid) {
    nlohmann::json pieces = nlohmann::json::array();
    // A piece carries its line's index rather than a y; the line height goes to the page
    // separately, with the whole text.
    for (std::size_t l = 0; l < laid.lines.size(); ++l) {
        const LaidLine& line = laid.lines[l];
        const float start = laid.LineStart(line, label.hAlign);
        for (const LaidPiece& piece : line.pieces) {
            // True for empty pieces as well as those of spaces only.
            if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
            const TextRun& run = label.Runs().runs[piece.run];
            Color c = run.color.value_or(label.color);
            c.a = static_cast<std::uint8_t>((c.a * run.alpha + 127) / 255);
            pieces.push_back({{"t", piece.text}, {"x", start + piece.x}, {"line", l}, {"r", c.r}, {"g", c.g},
                              {"b", c.b}, {"a", c.a}, {"bold", run.bold || label.bold}, {"italic", run.italic}});
        }
    }
    // Invalid UTF-8 in a label is written as the replacement character; the default handler would
    // throw instead.
    return pieces.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

// The page starts fetching and decoding a picture as soon as the game makes its sprite (a card
// is made before it is shown), so that it is usually there by its first draw.
CanvasRenderer::CanvasRenderer() {
    // Only the caching matters here, so the returned texture is dropped. The callback holds this
    // renderer's address, which is why the destructor must take it back.
    Sprite::SetPreparer([this](const Sprite& sprite) { SpriteTexture(sprite); });
}

CanvasRenderer::~CanvasRenderer() {
    // Cleared before anything is released, so that no sprite made later calls into a destroyed
    // renderer.
    Sprite::SetPreparer(nullptr);
    for (const auto& [key, texture] : sprites_) web_texture_release(texture.id);
    for (const auto& [key, texture] : corners_) web_texture_release(texture.id);
    for (const auto& [key, cached] : texts_) web_texture_release(cached.texture.id);
}

int CanvasRenderer::OutputWidth() const { return web_canvas_width(); }
int CanvasRenderer::OutputHeight() const { return web_canvas_height(); }

void CanvasRenderer::BeginFrame(Color clear) { web_begin_frame(clear.r, clear.g, clear.b); }

void CanvasRenderer::EndFrame() {
    web_end_frame();
    ++frame_;
    // The sweep runs every 60th frame, so a label outlives its limit a little: one last drawn in
    // frame 10 is 170 frames old at 180 and stays, then goes at 240.
    if (frame_ % 60 != 0) return;
    // Owners are gathered first because erasing from the map inside the loop over it would
    // invalidate the loop's iterator.
    expired_.clear();
    for (const auto& [owner, cached] : texts_) {
        if (frame_ - cached.lastFrame > TextKeepFrames) expired_.push_back(owner);
    }
    for (std::uint64_t owner : expired_) {
        // The id lives in the entry, so it is released before the entry is erased.
        web_texture_release(texts_[owner].texture.id);
        texts_.erase(owner);
    }
}

TextureInfo CanvasRenderer::SpriteTexture(const Sprite& sprite) {
    if (sprite.IsEmpty()) return {};
    // The key alone decides a match; a sprite with a known key gets the size stored with the first
    // one.
    if (auto it = sprites_.find(sprite.Key()); it != sprites_.end()) return it->second;
    // The package holds the picture's size; the page fetches the picture and the browser decodes
    // it, drawing nothing of it until then.
    TextureInfo info;
    try {
        const std::string file = PackageFiles::Resolve(sprite.Key()).string();
        info = {web_picture_texture(file.c_str(), sprite.Width(), sprite.Height()), sprite.Width(), sprite.Height()};
    } catch (const std::exception& error) {
        Log::Error("Picture could not be drawn: " + sprite.Key() + ": " + error.what());
    }
    sprites_.emplace(sprite.Key(), info); // a broken picture is reported once
    return info;
}

TextureInfo CanvasRenderer::CornerTexture(int radius, int blur) {
    // Clamped before the key is built, so a radius of 2000 shares the entry of 1024, and a
    // negative value becomes 0 instead of spilling into the other half of the key.
    radius = std::clamp(radius, 0, 1024);
    blur = std::clamp(blur, 0, 256);
    // Radius in the upper 32 bits, blur in the lower: no two pairs of clamped values share a key.
    const std::uint64_t key = (static_cast<std::uint64_t>(radius) << 32) | static_cast<std::uint32_t>(blur);
    if (auto it = corners_.find(key); it != corners_.end()) return it->second;
    const CornerMask mask = CornerMask::Make(radius, blur);
    // Every pixel starts white and opaque; the mask then replaces only its alpha, which for pixel
    // 2 is byte 11.
    std::vector<std::uint8_t> rgba(mask.alpha.size() * 4, 255);
    for (std::size_t i = 0; i < mask.alpha.size(); ++i) rgba[i * 4 + 3] = mask.alpha[i];
    const TextureInfo info{web_texture_from_rgba(rgba.data(), mask.side, mask.side), mask.side, mask.side};
    corners_.emplace(key, info);
    return info;
}

TextureInfo CanvasRenderer::TextTexture(const TextRequest& request) {
    const Label& label = *request.label;
    // Returns without touching the cache: a texture this owner had from earlier text stays until
    // the sweep finds it too old.
    if (label.Runs().runs.empty()) return {};
    const TextStyleKey key = TextStyleKey::Of(request);
    auto it = texts_.find(request.ownerId);
    if (it != texts_.end() && it->second.key == key) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    // The owner's style has changed. The old texture is released now, since storing the new entry
    // below overwrites its id.
    if (it != texts_.end()) web_texture_release(it->second.texture.id);
    CanvasMeasurer measurer;
    const LaidText laid = LayOutLabel(label, request.pixelSize, request.boxWidth, request.boxHeight, MaxTextSide, measurer);
    TextureInfo info;
    // A layout with nothing to show is cached too, with a default TextureInfo, so it is not laid
    // out again until the key changes.
    if (!laid.Empty()) {
        const std::string pieces = PiecesJson(label, laid);
        const int width = std::min(laid.width, MaxTextSide), height = std::min(laid.height, MaxTextSide);
        info = {web_text_texture(pieces.c_str(), label.face == FontFace::Display ? 1 : 0, laid.px, laid.lineHeight, width,
                                 height),
                width, height};
    }
    texts_[request.ownerId] = CachedText{key, info, frame_};
    return info;
}

void CanvasRenderer::DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
    // Four values a vertex in each array: x, y, u, v in one and r, g, b, a in the other. Both are
    // members, so later calls reuse their memory.
    positions_.resize(static_cast<std::size_t>(vertexCount) * 4);
    colors_.resize(static_cast<std::size_t>(vertexCount) * 4);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const auto k = static_cast<std::size_t>(i) * 4;
        positions_[k] = v.position.x;
        positions_[k + 1] = v.position.y;
        positions_[k + 2] = v.uv.x;
        positions_[k + 3] = v.uv.y;
        colors_[k] = v.color.r;
        colors_[k + 1] = v.color.g;
        colors_[k + 2] = v.color.b;
        colors_[k + 3] = v.color.a;
    }
    web_draw_triangles(texture, positions_.data(), colors_.data(), vertexCount, indices, indexCount);
}

void CanvasRenderer::SetClip(const Rect* clip) {
    if (!clip) {
        // The leading 0 switches clipping off.
        web_set_clip(0, 0, 0, 0, 0);
        return;
    }
    // Rounded outwards to whole pixels. The extra pixel makes up for what floor takes from the
    // origin: x 10.9 and width 20 end at 30.9, where 10 + 20 would stop at 30 but 10 + 21 reaches
    // 31.
    web_set_clip(1, std::floor(clip->x), std::floor(clip->y), std::ceil(clip->w) + 1.0f, std::ceil(clip->h) + 1.0f);
}
