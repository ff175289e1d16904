#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cpu/BandWorkers.h"
#include "platform/cpu/FrameCovers.h"
#include "platform/cpu/PictureLevels.h"
#include "platform/cpu/ShapeCache.h"
#include "platform/cpu/SoftwareTriangles.h"
#include "platform/sdl/SdlTextures.h"

// The Renderer primitives on the processor: on SDL's software renderer (a window's, or one over
// an offscreen surface for headless screenshots), and in the window straight into the pixels
// SDL shows, by our own fill. Owns the textures it makes; does not own the SDL_Renderer.
class CpuRenderer : public SdlTextures {
public:
    explicit CpuRenderer(SDL_Renderer* renderer);
    ~CpuRenderer() override;

    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const Rect* clip) override;

    // Every pixel of a frame costs processor time, and most frames of a card game show what
    // the last one showed, or change a small part of it. When on, a frame's drawing is gathered
    // first and compared with the last frame's: shapes that are the same (same place, same
    // colours, same texture with the same pixels) are not drawn again; only the part of the
    // surface that the differing shapes cover, old and new, is drawn afresh (everything in it,
    // in order), and a frame with no difference is not drawn at all. For a target whose pixels
    // stay between frames: the window's surface. Frames are then held (see HoldFrames).
    void SkipUnchangedFrames(bool on) {
        skipUnchanged_ = on;
        HoldFrames(on);
    }
    // With frames skipped, a frame is drawn straight into the pixels of the surface SDL shows
    // (`surface` is asked each frame: a window's surface is made again when it is resized) by
    // the CPU fill (see SoftwareFill) rather than through SDL, whose blending of a tinted or
    // faded picture costs several times as much. What the fill cannot draw, SDL still does.
    void DrawInto(std::function<SDL_Surface*()> surface) {
        surface_ = std::move(surface);
        // Its pictures are drawn small from halved copies: those of large ones are made ahead.
        halveAhead_->store(surface_ != nullptr);
    }
    // Drawn that way, what opaque shapes drawn later hide is left out; on unless turned off
    // (to compare the two).
    void SkipCoveredPixels(bool on) { hideCovered_ = on; }
    // Drawn that way, the frame is cut into bands of rows drawn at once by `threads` besides
    // the frame's own (0: one after the other); by default as many as the machine has cores
    // to spare (see BandWorkers). Every way draws the same pixels.
    void DrawingThreads(int threads);
    // Steady batches of shapes are drawn from textures made once (see ShapeCache); on unless
    // turned off (to compare the two).
    void CacheShapes(bool on) { cacheShapes_ = on; }
    void Invalidate() override { drawAll_ = true; }
    // How the last frame was drawn, for tests: the part of the surface drawn afresh.
    const SDL_Rect& LastDrawnRegion() const { return lastRegion_; }
    int TextureCount() const override { return SdlTextures::TextureCount() + shapes_.TextureCount(); }

    // What the loader works out ahead for the fill: how far in from its edges a picture is
    // opaque all over (see FrameCovers) and, when asked, the halved copies of a large one.
    struct FillExtra : PictureLoader::Extra {
        int opaqueInset = 0;
        PictureLevels::Halves halves;
    };
    static std::unique_ptr<PictureLoader::Extra> WorkOut(const SDL_Surface& picture, bool halve);

private:
    // A texture of the surface's pixels; the surface may be converted first (and is replaced
    // by the converted one, the caller's to free).
    SDL_Texture* MakeTexture(SDL_Surface*& surface);
    // A texture of the surface's pixels, which it takes: drawn by the CPU fill, the surface is
    // kept as it is; otherwise SDL's texture is made of it and it is freed.
    TextureInfo AdoptSurface(SDL_Surface* surface) override;
    void AdoptPicture(std::uint32_t id, PictureLoader::Decoded& picture) override;
    void Forgetting(const Slot& slot) override;

    // One frame's drawing, gathered: shapes (with their texture) and clip changes in order.
    struct Command {
        std::uint32_t id = 0;  // the texture's id; 0: shapes of plain colour
        std::uint64_t generation = 0;  // of the texture: a texture made again has new pixels
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool clip = false;  // a clip change rather than shapes
        bool hasClip = false;
        SDL_Rect clipRect{};
        bool operator==(const Command& o) const {
            return id == o.id && generation == o.generation && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   indexCount == o.indexCount && clip == o.clip && hasClip == o.hasClip &&
                   (!hasClip || (clipRect.x == o.clipRect.x && clipRect.y == o.clipRect.y && clipRect.w == o.clipRect.w &&
                                 clipRect.h == o.clipRect.h));
        }
    };
    struct FrameDrawing {
        Color clear{};
        int width = 0, height = 0;
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
    };
    // The pixels of a command's texture for the fill (`locked`: the texture to unlock after);
    // false when the fill cannot read them.
    bool PixelsOf(const Command& command, FillPixels& pixels, SDL_Texture*& locked);
    // SDL's texture for a command, made from kept pixels if need be.
    SDL_Texture* TextureFor(const Command& command);
    // The same command in two drawings: its fields, vertices and indices (not where they lie).
    static bool SameCommand(const FrameDrawing& a, std::size_t i, const FrameDrawing& b, std::size_t j);
    // The pixels the shapes of commands [from, to) may touch, grown to `region`; false when a
    // clip change is among them.
    static bool Cover(const FrameDrawing& drawing, std::size_t from, std::size_t to, SDL_Rect& region, bool& any);
    void Geometry(std::uint32_t id, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount);
    void Clip(const SDL_Rect* clip);
    // Draws shapes now: from the shape cache under the software renderer when it can.
    void Submit(SDL_Texture* texture, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                const int* indices, int indexCount);
    // Draws shapes through SDL as they are; a failure is logged once.
    void DrawWithSdl(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // Draws the drawing, all of it or only within region.
    void Replay(const FrameDrawing& drawing, const SDL_Rect* region);
    // The same, straight into the surface's pixels; false (nothing drawn) for a surface whose
    // pixels the fill does not write.
    bool ReplayInto(SDL_Surface* surface, const FrameDrawing& drawing, const SDL_Rect* region);
    // One command's shapes into the pixels, within `clip`; false when the fill cannot draw them.
    bool FillCommand(const FillPixels& target, const FrameDrawing& drawing, const Command& command, const SDL_Rect& clip,
                     const std::vector<FillCover>& covers);
    // How far in from its edges a picture is opaque all over (see FrameCovers), worked out
    // once a picture.
    int OpaqueInset(std::uint64_t generation, const FillPixels& picture);
    // The shapes of `drawing` within `area` into the pixels, band by band on the drawing
    // threads; false when the fill cannot draw one of them (some pixels may have been drawn).
    bool FillInBands(const FillPixels& target, const FrameDrawing& drawing, const SDL_Rect& area);

    // One batch for the fill, with all it needs worked out beforehand.
    struct FillJob {
        const SDL_Vertex* vertices = nullptr;
        int vertexCount = 0;
        const int* indices = nullptr;
        int indexCount = 0;
        bool textured = false;
        FillPixels source;  // the picture (at the level the batch is drawn from)
        SDL_Rect clip{}, box{};
        std::size_t firstCover = 0, coverCount = 0;
    };
    // Rows in one band of a frame drawn on the drawing threads.
    static constexpr int BandRows = 48;

    ShapeCache shapes_;
    std::function<SDL_Surface*()> surface_;
    PictureLevels levels_;  // halved pictures for frames drawn straight into the surface
    std::vector<int> sequence_;
    FrameCovers covers_;
    std::vector<SDL_Rect> clips_;
    int drawingThreads_ = -1;  // not chosen yet: the machine's suggestion
    std::unique_ptr<BandWorkers> workers_;
    std::vector<FillJob> jobs_;
    std::vector<FillCover> jobCovers_;
    std::vector<std::pair<std::uint32_t, FillPixels>> pictures_;  // id -> pixels, for one frame
    std::vector<SDL_Texture*> locked_;
    std::unordered_map<std::uint64_t, int> insets_;  // picture generation -> opaque inset
    bool hideCovered_ = true;
    std::vector<SDL_Vertex> scratch_;
    // SDL's software renderer needs large turned pictures cut down (see SoftwareTriangles).
    SoftwareTriangles softwareTriangles_;
    std::vector<int> fittedIndices_;
    bool drawFailureReported_ = false;
    bool skipUnchanged_ = false;
    bool cacheShapes_ = true;
    bool gathering_ = false;
    bool drawAll_ = true;
    FrameDrawing drawing_, lastDrawing_;
    SDL_Rect lastRegion_{};
    // Whether the loader halves large pictures ahead (read on its thread).
    std::shared_ptr<std::atomic<bool>> halveAhead_ = std::make_shared<std::atomic<bool>>(false);
};
