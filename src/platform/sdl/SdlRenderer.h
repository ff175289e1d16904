#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Renderer.h"
#include "platform/sdl/BandWorkers.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/FrameCovers.h"
#include "platform/sdl/PictureLevels.h"
#include "platform/sdl/PictureLoader.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/ShapeCache.h"
#include "platform/sdl/SoftwareTriangles.h"
#include "platform/sdl/TextLayout.h"

// The Renderer primitives on an SDL_Renderer (a window's, or a software renderer over an
// offscreen surface for headless screenshots). Owns the textures it makes; does not own the
// SDL_Renderer. Text textures are kept per label and dropped a few seconds after their label
// was last drawn. Pictures are decoded on a loader thread as soon as their sprite is made (the
// renderer is the sprites' preparer while it lives), and a picture's texture is released once
// no part holds its sprite and it has not been drawn for a while.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    TextureInfo SpriteTexture(const Sprite& sprite) override;
    TextureInfo CornerTexture(int radius, int blur) override;
    TextureInfo TextTexture(const TextRequest& request) override;
    void DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void SetClip(const Rect* clip) override;

    SDL_Renderer* Handle() const { return renderer_; }

    // With SDL's software renderer every pixel of a frame costs processor time, and most
    // frames of a card game show what the last one showed, or change a small part of it. When
    // on, a frame's drawing is gathered first and compared with the last frame's: shapes that
    // are the same (same place, same colours, same texture with the same pixels) are not
    // drawn again; only the part of the surface that the differing shapes cover, old and new,
    // is drawn afresh (everything in it, in order), and a frame with no difference is not
    // drawn at all. For a target whose pixels stay between frames: the window's surface under
    // the software renderer.
    void SkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    // With frames skipped under the software renderer, a frame is drawn straight into the
    // pixels of the surface SDL shows (`surface` is asked each frame: a window's surface is
    // made again when it is resized) by the CPU fill (see SoftwareFill) rather than through
    // SDL, whose blending of a tinted or faded picture costs several times as much. What the
    // fill cannot draw, SDL still does.
    void DrawInto(std::function<SDL_Surface*()> surface) {
        surface_ = std::move(surface);
        // Its pictures are drawn small from halved copies: those of large ones are made ahead.
        loader_.HalveLargePictures(software_ && surface_ != nullptr);
    }
    // Drawn that way, what opaque shapes drawn later hide is left out; on unless turned off
    // (to compare the two).
    void SkipCoveredPixels(bool on) { hideCovered_ = on; }
    // Drawn that way, the frame is cut into bands of rows drawn at once by `threads` besides
    // the frame's own (0: one after the other); by default as many as the machine has cores
    // to spare (see BandWorkers). Every way draws the same pixels.
    void DrawingThreads(int threads);
    // Under the software renderer, steady batches of shapes are drawn from textures made once
    // (see ShapeCache); on unless turned off (to compare the two).
    void CacheShapes(bool on) { cacheShapes_ = on; }
    // The last frame was handed to SDL (it must be presented); false when it was skipped,
    // or held back while the texts it shows are made over a few frames or a picture it shows
    // is still being decoded.
    bool LastFrameDrawn() const { return lastFrameDrawn_; }
    // The last frame was held back (not shown) while the texts or pictures it shows are made.
    bool LastFrameHeldBack() const { return heldFrames_ > 0; }
    // The next frame is drawn whatever it holds (the window was exposed, resized, restored).
    void Invalidate() { drawAll_ = true; }
    // How the last frame was drawn, for tests: the part of the surface drawn afresh.
    const SDL_Rect& LastDrawnRegion() const { return lastRegion_; }
    // Textures alive (for the benchmark and tests).
    int TextureCount() const;
    // Pictures with a texture (for tests).
    int PictureTextureCount() const { return static_cast<int>(sprites_.size()); }
    // Frames a picture that no part holds keeps its texture after its last draw.
    static constexpr std::uint64_t PictureKeepFrames = 600;
    // With frames skipped, what one frame may spend making textures (of texts, of pictures)
    // before the rest are left for the next frames (the frame is then not shown).
    static constexpr double MakingBudgetSeconds = 0.006;
    // Frames held back in a row at most: then a frame makes all it shows (texts that change
    // every frame must not keep the window from ever being drawn).
    // A third of a second: enough for a whole new screen of texts at start-up.
    static constexpr int MostHeldFrames = 20;

private:
    struct CachedPicture {
        TextureInfo texture;
        std::weak_ptr<const void> owner;  // the sprite drawn last
        std::uint64_t lastFrame = 0;
    };
    struct CachedText {
        TextStyleKey key;
        TextureInfo texture;
        std::uint64_t lastFrame = 0;
    };

    // A texture of the surface's pixels; under the software renderer the surface may be
    // converted first (and is replaced by the converted one, the caller's to free).
    SDL_Texture* MakeTexture(SDL_Surface*& surface);
    TextureInfo Adopt(SDL_Texture* texture);
    // The texture, set to blend and to sample between pixels as every texture here does.
    static SDL_Texture* Blended(SDL_Texture* texture);
    // A texture of the surface's pixels, which it takes: drawn by the CPU fill, the surface is
    // kept as it is; otherwise SDL's texture is made of it and it is freed.
    TextureInfo AdoptSurface(SDL_Surface* surface);
    std::uint32_t NewId(SDL_Texture* texture, SDL_Surface* kept);
    void Release(std::uint32_t id);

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
    // In the window, whether this frame has spent its share of making textures.
    bool OverMakingBudget() const;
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

    SdlLibraries libraries_;
    SDL_Renderer* renderer_;
    FontLibrary fonts_;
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
    std::vector<SDL_Texture*> textures_; // id - 1 -> texture
    // id - 1 -> pixels kept in place of a texture when the CPU fill draws the frames (no copy
    // into SDL's texture, which would clear its pixels first); a slot with neither is free.
    std::vector<SDL_Surface*> kept_;
    std::vector<std::uint32_t> freeIds_;
    std::unordered_map<std::string, CachedPicture> sprites_;
    std::unordered_map<std::uint64_t, TextureInfo> corners_;
    std::unordered_map<std::uint64_t, CachedText> texts_;
    std::vector<SDL_Vertex> scratch_;
    // SDL's software renderer needs large turned pictures cut down (see SoftwareTriangles).
    bool software_ = false;
    int maxTextSide_ = MAX_TEXT_SURFACE_SIDE;
    SoftwareTriangles softwareTriangles_;
    std::vector<int> fittedIndices_;
    bool drawFailureReported_ = false;
    bool skipUnchanged_ = false;
    bool cacheShapes_ = true;
    bool deferred_ = false;
    std::uint64_t makingTicks_ = 0;  // spent on new textures this frame
    int heldFrames_ = 0;
    bool gathering_ = false;
    bool lastFrameDrawn_ = true;
    bool drawAll_ = true;
    FrameDrawing drawing_, lastDrawing_;
    std::vector<std::uint64_t> generations_;  // id - 1 -> generation of the texture there
    std::uint64_t nextGeneration_ = 0;
    SDL_Rect lastRegion_{};
    std::vector<std::uint64_t> expired_;
    std::uint64_t frame_ = 0;
    std::vector<std::string> expiredPictures_;
    PictureLoader loader_;
};
