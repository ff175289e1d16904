/*
 * Turns the visible part of a scene into batches of textured triangles, walking the nodes in
 * drawing order. For each node it picks a drawing routine by kind, and these routines build the
 * picture from rounded boxes, nine-slice grids and plain quads. All of them append to one shared
 * vertex and index buffer, which goes to the renderer when the texture or clip rectangle changes
 * and once more at the end of the frame. Shapes are laid out in a node's local reference units and
 * become screen positions only as vertices are added; the scale passed along serves to size masks
 * and text in pixels.
 */
#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

namespace {
// Mixes each channel on its own, rounding to the nearest step: 200 towards 100 at t = 0.25 gives
// 175. t must lie in 0..1, since the result is cast to 8 bits without a clamp.
Color Lerp(Color a, Color b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Multiplies the colour's own alpha instead of replacing it, so a half-transparent colour on a
// node at alpha 0.5 ends at a quarter.
Color Faded(Color c, float alpha) { return c.WithAlpha(c.Alpha() * std::clamp(alpha, 0.0f, 1.0f)); }

// Screen position of a local point. Upright shapes land on whole pixels, so neighbouring
// pieces of one shape meet without a seam and edges stay crisp.
Vec2 Place(const Affine& world, Vec2 local) {
    const Vec2 p = world.Apply(local);
    // Turned or sheared points keep their fractions, because rounding each corner by itself would
    // bend the shape.
    if (world.b == 0.0f && world.c == 0.0f) return {std::round(p.x), std::round(p.y)};
    return p;
}

// Compares by value, as equal clips can sit at different addresses; no clip equals only no clip.
bool SameClip(const Rect* a, const Rect* b) {
    if (!a || !b) return a == b;
    return *a == *b;
}
} // namespace

void SceneRenderer::Draw(const Scene& scene, Renderer& renderer) {
    renderer.BeginFrame(scene.clearColor);
    // Texture 0 stands for a plain colour fill. The batch state is reset together with the
    // renderer's clip, so that the first node is compared with what is really set.
    texture_ = 0;
    clipSet_ = false;
    renderer.SetClip(nullptr);
    const float scale = scene.Scale();
    scene.ForEachVisible([&](const Scene::Visit& visit) { DrawVisit(visit, renderer, scale); });
    // The last batch has no later texture or clip change to push it out, so it is sent here, while
    // its clip is still set.
    Flush(renderer);
    renderer.SetClip(nullptr);
    renderer.EndFrame();
}

void SceneRenderer::DrawVisit(const Scene::Visit& v, Renderer& r, float scale) {
    // These exits come before the clip is compared, so a node that draws nothing does not split a
    // batch.
    if (v.alpha <= 0.0f || v.size.x <= 0.0f || v.size.y <= 0.0f) return;
    if (v.clip && (v.clip->w <= 0.0f || v.clip->h <= 0.0f)) return; // scrolled out of sight
    if (!SameClip(v.clip, clipSet_ ? &clipValue_ : nullptr)) {
        // Triangles already collected belong to the old clip and must be drawn before it is
        // replaced.
        Flush(r);
        clipSet_ = v.clip != nullptr;
        // Keeps a copy, not the pointer: the rectangle is a local of the scene walk and is gone
        // once that subtree is done.
        if (v.clip) clipValue_ = *v.clip;
        r.SetClip(v.clip);
    }
    if (&v.node == Input::Focused()) {
        // The keyboard's focus: a ring of gold around the button, drawn behind it.
        constexpr float Ring = 12.0f;
        constexpr Color Gold{255, 200, 60, 255};
        const Color ring = Faded(Gold, v.alpha);
        RoundedBox(r, v.world, {-Ring, -Ring, v.size.x + 2.0f * Ring, v.size.y + 2.0f * Ring}, 2.0f * Ring, 0.0f, ring,
                   ring, scale);
    }
    switch (v.node.Kind()) {
    case NodeKind::Button: {
        const auto& button = static_cast<const Button&>(v.node);
        // A button is drawn as its image, with the disabled look coming only from the tint
        // multiplied in.
        DrawImage(v, button, r, scale, button.interactable ? Colors::White : button.disabledTint);
        break;
    }
    case NodeKind::Image: DrawImage(v, static_cast<const Image&>(v.node), r, scale, Colors::White); break;
    case NodeKind::Label: DrawLabel(v, static_cast<const Label&>(v.node), r, scale); break;
    case NodeKind::Toggle: DrawToggle(v, static_cast<const Toggle&>(v.node), r, scale); break;
    case NodeKind::Slider: DrawSlider(v, static_cast<const Slider&>(v.node), r, scale); break;
    // These draw nothing themselves; the scene walk visits their children separately.
    case NodeKind::Group:
    case NodeKind::ScrollList: break;
    }
}

void SceneRenderer::DrawImage(const Scene::Visit& v, const Image& image, Renderer& r, float scale, Color dim) {
    const Rect box{0.0f, 0.0f, v.size.x, v.size.y};
    // Drawn first so that it lies under the picture. It follows the box and corner radius, even
    // when a sprite is drawn on top.
    if (image.shadowColor) {
        const Rect shadow{box.x + image.shadowOffset.x, box.y + image.shadowOffset.y, box.w, box.h};
        const Color c = Faded(*image.shadowColor, v.alpha);
        RoundedBox(r, v.world, shadow, image.cornerRadius, image.shadowBlur, c, c, scale);
    }
    const Color tint = Faded(image.color * dim, v.alpha);
    const Sprite& sprite = image.GetSprite();
    if (sprite.IsEmpty()) {
        const Color bottom = image.gradientBottom ? Faded(*image.gradientBottom * dim, v.alpha) : tint;
        if (image.outlineWidth > 0.0f) {
            const Color outline = Faded(image.outlineColor * dim, v.alpha);
            // The outline is a whole box in the outline colour with the fill laid over it, smaller
            // by the outline width on each side. Reducing the radius by the same width keeps the
            // arcs concentric: radius 20 and width 4 give an inner radius of 16.
            RoundedBox(r, v.world, box, image.cornerRadius, 0.0f, outline, outline, scale);
            const float w = image.outlineWidth;
            const Rect inner{w, w, box.w - 2 * w, box.h - 2 * w};
            if (inner.w > 0 && inner.h > 0) {
                RoundedBox(r, v.world, inner, std::max(0.0f, image.cornerRadius - w), 0.0f, tint, bottom, scale);
            }
        } else {
            RoundedBox(r, v.world, box, image.cornerRadius, 0.0f, tint, bottom, scale);
        }
        return;
    }
    const TextureInfo tex = r.SpriteTexture(sprite);
    // Also guards the divisions by the texture's size further down.
    if (tex.id == 0 || tex.width <= 0 || tex.height <= 0) return;
    const bool sliced = image.sliceLeft > 0 || image.sliceTop > 0 || image.sliceRight > 0 || image.sliceBottom > 0;
    if (sliced) {
        const float s = image.sliceScale;
        // Slices are measured in texture pixels. With a slice of 30 on a texture 120 wide and a
        // slice scale of 0.5, the border is 15 units on screen and 0.25 in texture coordinates.
        // Slicing returns here, so the two aspect options below have no effect on a sliced image.
        NineSlice(r, tex.id, v.world, box, {image.sliceLeft * s, image.sliceTop * s, image.sliceRight * s, image.sliceBottom * s},
                  {image.sliceLeft / tex.width, image.sliceTop / tex.height, image.sliceRight / tex.width,
                   image.sliceBottom / tex.height},
                  tint, tint);
        return;
    }
    Rect target = box;
    if (image.preserveAspect) {
        // The smaller ratio makes the whole picture fit. A 50 x 50 texture in a 200 x 100 box gets
        // min(4, 2) = 2, so it is 100 x 100 and starts at x = 50. If cropToFill is set too, it
        // overwrites this target.
        const float fit = std::min(box.w / tex.width, box.h / tex.height);
        const float w = tex.width * fit, h = tex.height * fit;
        target = {(box.w - w) * 0.5f, (box.h - h) * 0.5f, w, h};
    }
    if (image.cropToFill && box.w > 0.0f && box.h > 0.0f) {
        // The whole picture, scaled to cover the box and centred on it: what overhangs lies
        // beyond the window's edges. (Drawing a part of the picture instead would ask the
        // software renderer for an offset into a large picture, which it cannot fill right.)
        const float cover = std::max(box.w / tex.width, box.h / tex.height);
        const float w = tex.width * cover, h = tex.height * cover;
        target = {(box.w - w) * 0.5f, (box.h - h) * 0.5f, w, h};
    }
    Quad(r, tex.id, v.world, target, {0.0f, 0.0f, 1.0f, 1.0f}, tint, tint);
}

void SceneRenderer::DrawLabel(const Scene::Visit& v, const Label& label, Renderer& r, float scale) {
    if (label.Runs().runs.empty()) return;
    TextRequest request;
    request.ownerId = label.Id();
    request.label = &label;
    // The text is requested at its size in screen pixels. A node's own scaling is not included, so
    // scaling a label stretches the texture without changing the requested size.
    request.pixelSize = label.fontSize * Label::textScale * scale;
    request.boxWidth = v.size.x * scale;
    request.boxHeight = v.size.y * scale;
    const TextureInfo tex = r.TextTexture(request);
    if (tex.id == 0) return;
    // Back from pixels to reference units: a texture 200 pixels wide at scale 0.5 takes up 400
    // units. Text wider than a centred box gets a negative x and overhangs equally on both sides.
    const float w = tex.width / scale, h = tex.height / scale;
    float x = 0.0f, y = 0.0f;
    switch (label.hAlign) {
    case HAlign::Left: x = 0.0f; break;
    case HAlign::Center: x = (v.size.x - w) * 0.5f; break;
    case HAlign::Right: x = v.size.x - w; break;
    }
    switch (label.vAlign) {
    case VAlign::Top: y = 0.0f; break;
    case VAlign::Middle: y = (v.size.y - h) * 0.5f; break;
    case VAlign::Bottom: y = v.size.y - h; break;
    }
    // Whole pixels keep text crisp when nothing turns or scales it.
    const Vec2 screen = v.world.Apply({x, y});
    if (v.world.b == 0.0f && v.world.c == 0.0f) {
        // The rounding error is in screen pixels, so it is divided by the axis scale to become a
        // local shift: at 100.4 with a scale of 0.5, x moves by -0.8 units, which is -0.4 pixels.
        x += (std::round(screen.x) - screen.x) / v.world.a;
        y += (std::round(screen.y) - screen.y) / v.world.d;
    }
    if (label.shadowColor) {
        const Color c = Faded(*label.shadowColor, v.alpha);
        // The shadow reuses the text's texture, so both quads fit in one batch.
        Quad(r, tex.id, v.world, {x + label.shadowOffset.x, y + label.shadowOffset.y, w, h}, {0, 0, 1, 1}, c, c);
    }
    const Color white = Faded(Colors::White, v.alpha);
    Quad(r, tex.id, v.world, {x, y, w, h}, {0, 0, 1, 1}, white, white);
}

void SceneRenderer::DrawToggle(const Scene::Visit& v, const Toggle& toggle, Renderer& r, float scale) {
    const Rect box{0.0f, 0.0f, v.size.x, v.size.y};
    const float radius = box.h * 0.5f;
    const Color dim = toggle.interactable ? Colors::White : Color{170, 170, 170, 255};
    const float t = toggle.KnobPosition();
    const Color track = Faded(Lerp(toggle.trackOff, toggle.trackOn, t) * dim, v.alpha);
    RoundedBox(r, v.world, box, radius, 0.0f, track, track, scale);
    // A tenth of the height, but at least 4 units, so a low toggle still shows some track around
    // its knob.
    const float inset = std::max(4.0f, box.h * 0.1f);
    const float knobSize = box.h - 2.0f * inset;
    // In a 120 x 60 box the inset is 6 and the knob 48, so the knob's left edge runs from 6 at t =
    // 0 to 66 at t = 1, leaving 6 free at the right.
    const float knobX = inset + (box.w - 2.0f * inset - knobSize) * t;
    const Color shadow = Faded({0, 0, 0, 70}, v.alpha);
    RoundedBox(r, v.world, {knobX, inset + 3.0f, knobSize, knobSize}, knobSize * 0.5f, 6.0f, shadow, shadow, scale);
    const Color knob = Faded(toggle.knob * dim, v.alpha);
    RoundedBox(r, v.world, {knobX, inset, knobSize, knobSize}, knobSize * 0.5f, 0.0f, knob, knob, scale);
}

void SceneRenderer::DrawSlider(const Scene::Visit& v, const Slider& slider, Renderer& r, float scale) {
    const float knobR = std::min(slider.knobRadius, v.size.y * 0.5f);
    // The knob's centre moves between one radius from the left and one from the right, which keeps
    // the knob inside the box at both ends. With a width of 400 and radius 20 the travel is 360,
    // and a value of 0.5 puts the centre at 200.
    const float travel = std::max(0.0f, v.size.x - 2.0f * knobR);
    const float th = std::min(slider.trackHeight, v.size.y);
    const float cy = v.size.y * 0.5f;
    const Color dim = slider.interactable ? Colors::White : Color{170, 170, 170, 255};
    const Color track = Faded(slider.track * dim, v.alpha);
    const Color fill = Faded(slider.fill * dim, v.alpha);
    const Rect trackRect{knobR, cy - th * 0.5f, travel, th};
    RoundedBox(r, v.world, trackRect, th * 0.5f, 0.0f, track, track, scale);
    const float knobX = knobR + travel * slider.Value();
    if (knobX > knobR) RoundedBox(r, v.world, {knobR, trackRect.y, knobX - knobR, th}, th * 0.5f, 0.0f, fill, fill, scale);
    const Color shadow = Faded({0, 0, 0, 80}, v.alpha);
    RoundedBox(r, v.world, {knobX - knobR, cy - knobR + 4.0f, 2 * knobR, 2 * knobR}, knobR, 8.0f, shadow, shadow, scale);
    // A full disc in the fill colour; the smaller knob disc drawn over it leaves the ring visible.
    RoundedBox(r, v.world, {knobX - knobR, cy - knobR, 2 * knobR, 2 * knobR}, knobR, 0.0f, fill, fill, scale);
    const float ring = std::max(3.0f, knobR * 0.18f);
    const Color knob = Faded(slider.knob * dim, v.alpha);
    RoundedBox(r, v.world, {knobX - knobR + ring, cy - knobR + ring, 2 * (knobR - ring), 2 * (knobR - ring)}, knobR - ring,
               0.0f, knob, knob, scale);
}

void SceneRenderer::RoundedBox(Renderer& r, const Affine& world, Rect rect, float radiusUnits, float blurUnits, Color top,
                               Color bottom, float scale) {
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    // A radius beyond half the shorter side would make the corners overlap; at exactly half, the
    // box becomes a pill or a circle.
    radiusUnits = std::clamp(radiusUnits, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    const int radiusPx = static_cast<int>(std::lround(radiusUnits * scale));
    const int blurPx = static_cast<int>(std::lround(std::max(0.0f, blurUnits) * scale));
    if (radiusPx <= 0 && blurPx <= 0) {
        Quad(r, 0, world, rect, {0, 0, 1, 1}, top, bottom);
        return;
    }
    const TextureInfo tex = r.CornerTexture(radiusPx, blurPx);
    // Three pixels is the least that gives each corner a pixel and leaves a middle line; without
    // such a mask the box is drawn with square corners.
    if (tex.id == 0 || tex.width < 3) {
        Quad(r, 0, world, rect, {0, 0, 1, 1}, top, bottom);
        return;
    }
    // Each quarter of the mask is one corner; its arc is centred on the mask's middle lines.
    const int quarterPx = (tex.width - 1) / 2;
    const float quarter = quarterPx / scale;
    // Uses the rounded pixel radius, the one the mask was requested with. With a quarter of 20
    // pixels, a radius of 12 and a scale of 0.5, the spill is 40 - 24 = 16 units, and the grid
    // grows by that on each side.
    const float spill = quarter - radiusPx / scale; // how far the soft edge reaches past the box
    const Rect outer{rect.x - spill, rect.y - spill, rect.w + 2 * spill, rect.h + 2 * spill};
    const float uvQuarter = static_cast<float>(quarterPx) / static_cast<float>(tex.width);
    NineSlice(r, tex.id, world, outer, {quarter, quarter, quarter, quarter}, {uvQuarter, uvQuarter, uvQuarter, uvQuarter},
              top, bottom);
}

void SceneRenderer::NineSlice(Renderer& r, std::uint32_t texture, const Affine& world, Rect rect, Insets border,
                              Insets uvBorder, Color top, Color bottom) {
    // Borders wider than the box share it evenly.
    const float sx = border.left + border.right > rect.w ? rect.w / (border.left + border.right) : 1.0f;
    // Borders of 30 + 30 in a height of 40 are scaled by 2/3 to 20 each, which leaves the middle
    // row empty.
    const float sy = border.top + border.bottom > rect.h ? rect.h / (border.top + border.bottom) : 1.0f;
    const float xs[4] = {rect.x, rect.x + border.left * sx, rect.Right() - border.right * sx, rect.Right()};
    const float ys[4] = {rect.y, rect.y + border.top * sy, rect.Bottom() - border.bottom * sy, rect.Bottom()};
    const float us[4] = {0.0f, uvBorder.left, 1.0f - uvBorder.right, 1.0f};
    const float vs[4] = {0.0f, uvBorder.top, 1.0f - uvBorder.bottom, 1.0f};
    // Must come before the base index is taken: changing texture flushes and empties the vertex
    // list, which would leave an earlier base pointing past its end.
    Use(r, texture);
    const int base = static_cast<int>(vertices_.size());
    for (int row = 0; row < 4; ++row) {
        // The gradient follows real height, not the row number: with borders of 20 in a height of
        // 100 the rows get 0, 0.2, 0.8 and 1.
        const float t = rect.h > 0.0f ? std::clamp((ys[row] - rect.y) / rect.h, 0.0f, 1.0f) : 0.0f;
        const Color c = top == bottom ? top : Lerp(top, bottom, t);
        for (int col = 0; col < 4; ++col) vertices_.push_back({Place(world, {xs[col], ys[row]}), c, {us[col], vs[row]}});
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells without area, such as those of a zero border, add no triangles; their vertices
            // stay, so the index arithmetic holds.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // The grid is four vertices wide, so i + 4 lies below i and i + 5 diagonally opposite.
            // Row 1, column 2 starts at base + 6.
            const int i = base + row * 4 + col;
            indices_.insert(indices_.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
        }
    }
}

void SceneRenderer::Quad(Renderer& r, std::uint32_t texture, const Affine& world, Rect rect, Rect uv, Color top,
                         Color bottom) {
    Use(r, texture);
    // Read after the texture switch for the same reason as in NineSlice, since that switch may
    // empty the list.
    const int i = static_cast<int>(vertices_.size());
    vertices_.push_back({Place(world, {rect.x, rect.y}), top, {uv.x, uv.y}});
    vertices_.push_back({Place(world, {rect.Right(), rect.y}), top, {uv.Right(), uv.y}});
    vertices_.push_back({Place(world, {rect.Right(), rect.Bottom()}), bottom, {uv.Right(), uv.Bottom()}});
    vertices_.push_back({Place(world, {rect.x, rect.Bottom()}), bottom, {uv.x, uv.Bottom()}});
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void SceneRenderer::Use(Renderer& r, std::uint32_t texture) {
    if (texture != texture_) {
        // Flushing draws with the stored texture, so it has to happen before the new one is
        // stored.
        Flush(r);
        texture_ = texture;
    }
}

void SceneRenderer::Flush(Renderer& r) {
    if (!indices_.empty()) {
        r.DrawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                        static_cast<int>(indices_.size()));
    }
    // Indices count from the start of the current batch, so both lists are emptied together.
    vertices_.clear();
    indices_.clear();
}
