#pragma once
#include <cstdint>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Scene.h"

class Image;
class Toggle;
class Slider;

// Draws a Scene with a Renderer's primitives: pictures (stretched, nine-sliced, aspect-fitted),
// rounded fills with outlines, gradients and soft shadows, labels, toggles and sliders,
// honouring transforms, alpha and clipping. Consecutive shapes on one texture go to the
// renderer as one batch. Keeps its buffers between frames, so a steady frame allocates nothing.
class SceneRenderer {
public:
    void Draw(const Scene& scene, Renderer& renderer);

private:
    struct Insets {
        float left, top, right, bottom;
    };
    void DrawVisit(const Scene::Visit& visit, Renderer& r, float scale);
    void DrawImage(const Scene::Visit& v, const Image& image, Renderer& r, float scale, Color dim);
    void DrawLabel(const Scene::Visit& v, const Label& label, Renderer& r, float scale);
    void DrawToggle(const Scene::Visit& v, const Toggle& toggle, Renderer& r, float scale);
    void DrawSlider(const Scene::Visit& v, const Slider& slider, Renderer& r, float scale);
    // A rounded box of `rect` (local reference units) under `world`, blending top to bottom.
    void RoundedBox(Renderer& r, const Affine& world, Rect rect, float radiusUnits, float blurUnits, Color top,
                    Color bottom, float scale);
    void NineSlice(Renderer& r, std::uint32_t texture, const Affine& world, Rect rect, Insets border, Insets uvBorder,
                   Color top, Color bottom);
    void Quad(Renderer& r, std::uint32_t texture, const Affine& world, Rect rect, Rect uv, Color top, Color bottom);
    void Use(Renderer& r, std::uint32_t texture);
    void Flush(Renderer& r);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::uint32_t texture_ = 0;
    Rect clipValue_;
    bool clipSet_ = false;
};
