#pragma once
#include <vector>

#include "platform/Renderer.h"
#include "platform/Scene.h"

// Draws a Scene with a Renderer's primitives: pictures (stretched, nine-sliced, aspect-fitted),
// rounded fills with outlines and shadows, labels, toggles and sliders, honouring transforms,
// alpha and clipping. Keeps its vertex buffers between frames, so a steady frame allocates
// nothing.
class SceneRenderer {
public:
    void Draw(const Scene& scene, Renderer& renderer);

private:
    void DrawVisit(const Scene::Visit& visit, Renderer& renderer, float scale);
    void DrawImage(const Scene::Visit& v, const class Image& image, Renderer& r, float scale, Color dim);
    void DrawLabel(const Scene::Visit& v, const Label& label, Renderer& r, float scale);
    void DrawToggle(const Scene::Visit& v, const class Toggle& toggle, Renderer& r, float scale);
    void DrawSlider(const Scene::Visit& v, const class Slider& slider, Renderer& r, float scale);
    // A rounded box of `rect` (local reference units) under `world`.
    void RoundedBox(Renderer& r, const Affine& world, Rect rect, float radiusUnits, float blurUnits,
                    Color top, Color bottom, float scale);
    void Quad(Renderer& r, std::uint32_t texture, const Affine& world, Rect rect, Rect uv, Color color);
    void Flush(Renderer& r, std::uint32_t texture);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    const Rect* currentClip_ = nullptr;
    Rect clipValue_;
    bool clipSet_ = false;
};
