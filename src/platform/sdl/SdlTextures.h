#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/PictureLoader.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/TextLayout.h"

// What both of the window's renderers do alike: the textures a frame asks for. Pictures are
// decoded on a loader thread as soon as their sprite is made (the renderer is the sprites'
// preparer while it lives), so that a draw only makes their texture; text textures are kept per
// label and dropped a few seconds after their label was last drawn; a picture's texture is
// released once no part holds its sprite and it has not been drawn for a while.
//
// When frames are held (the window), a frame does not wait: once it has spent its share of
// making textures, or when a picture it shows is still being decoded, it asks for no more, is
// not shown, and the next frames make the rest (the window keeps showing the last frame).
//
// A texture is SDL's texture, or pixels kept in memory for a renderer that reads them itself
// (the CPU fill), or both; the renderer above says how a surface becomes one.
class SdlTextures : public Renderer {
public:
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;
    ~SdlTextures() override;

    TextureInfo SpriteTexture(const Sprite& sprite) final;
    TextureInfo CornerTexture(int radius, int blur) final;
    TextureInfo TextTexture(const TextRequest& request) final;
    int OutputWidth() const override;
    int OutputHeight() const override;

    SDL_Renderer* Handle() const { return renderer_; }
    // Frames that would wait for textures are not shown (see above); off unless turned on.
    void HoldFrames(bool on) { hold_ = on; }
    // The last frame was drawn and must be presented; false when it was left undrawn or held
    // back.
    bool LastFrameDrawn() const { return lastFrameDrawn_; }
    // The last frame was held back (not shown) while the texts or pictures it shows are made.
    bool LastFrameHeldBack() const { return heldFrames_ > 0; }
    // The next frame is drawn whatever it holds (the window was exposed, resized, restored).
    virtual void Invalidate() {}
    // SDL says the renderer's textures are gone (a graphics device reset): each is made again
    // when next drawn.
    virtual void TexturesLost() { Invalidate(); }
    // Textures alive (for the benchmark and tests).
    virtual int TextureCount() const;
    // Pictures with a texture (for tests).
    int PictureTextureCount() const { return static_cast<int>(sprites_.size()); }
    // The texture made of a picture, which may be a halved copy (see ReducePictures); null
    // when it has none (for tests).
    SDL_Texture* PictureTexture(const Sprite& sprite) const;
    // Returns once every picture asked for so far is decoded (for tests: waited for, not timed).
    void WaitUntilPicturesDecoded() { loader_.WaitUntilDecoded(); }
    // How many times a large picture can be halved and still have a pixel for every pixel it
    // covers in a window of this size, where the game's screen is drawn at the layout's scale.
    static int PictureLevelFor(int windowWidth, int windowHeight);

    // Frames a picture that no part holds keeps its texture after its last draw.
    static constexpr std::uint64_t PictureKeepFrames = 600;
    // What one frame may spend making textures (of texts, of pictures) before the rest are left
    // for the next frames, when frames are held.
    static constexpr double MakingBudgetSeconds = 0.006;
    // Frames held back in a row at most: then a frame makes all it shows (texts that change
    // every frame must not keep the window from ever being drawn). A third of a second: enough
    // for a whole new screen of texts at start-up.
    static constexpr int MostHeldFrames = 20;

protected:
    explicit SdlTextures(SDL_Renderer* renderer);

    // A texture slot: SDL's texture, pixels kept in its place, or both.
    struct Slot {
        SDL_Texture* texture = nullptr;
        SDL_Surface* kept = nullptr;
        std::uint64_t generation = 0;  // a texture made again has new pixels, and a new generation
    };
    // The texture of a surface, which it takes (frees or keeps); {} when none could be made.
    virtual TextureInfo AdoptSurface(SDL_Surface* surface) = 0;
    // A picture's texture was made: what the loader worked out ahead for it, for the renderer.
    virtual void AdoptPicture(std::uint32_t, PictureLoader::Decoded&) {}
    // A texture is about to go.
    virtual void Forgetting(const Slot&) {}
    // Large pictures are made into textures only as large as the window draws them (halved
    // once in a window of half the game's size), the halving done on the loader thread; when
    // the window grows past a picture's copy, the picture is decoded again for the new size
    // and keeps its smaller texture until then. The texture's size reported to the drawing is
    // the picture's own, so a picture's places keep their coordinates. Off unless turned on.
    void ReducePictures(bool on);

    // A new slot for a texture and/or kept pixels; its id (never 0).
    std::uint32_t NewId(SDL_Texture* texture, SDL_Surface* kept);
    // The slot of an id; null for 0, an unknown id or a free slot.
    Slot* SlotOf(std::uint32_t id);
    const Slot* SlotOf(std::uint32_t id) const;
    void Release(std::uint32_t id);
    // Gives back every texture and forgets which picture, text or corner had which.
    void ForgetTextures();
    // The texture, set to blend and to sample between pixels as every texture here does.
    static SDL_Texture* Blended(SDL_Texture* texture);
    TextureInfo Adopt(SDL_Texture* texture);

    // Called at the start and end of every frame: the frame's budget, the held count, and
    // the release of textures not drawn for a while.
    void StartFrame();
    // Ends the frame; `drawn`: whether it was drawn for presenting (ignored when held back).
    void FinishFrame(bool drawn);
    // Whether this frame has left something for the next frames (it is then not shown).
    bool Deferred() const { return deferred_; }
    std::uint64_t Frame() const { return frame_; }

    PictureLoader loader_;

private:
    struct CachedPicture {
        TextureInfo texture;
        std::weak_ptr<const void> owner;  // the sprite drawn last
        std::uint64_t lastFrame = 0;
        int level = 0;          // times the texture's pixels were halved from the picture's
        bool remaking = false;  // decoded again on the loader thread for a larger window
    };
    // The picture's texture made of its decoded pixels (0 when none could be made).
    TextureInfo MakePicture(const Sprite& sprite, PictureLoader::Decoded picture, int& level);
    // The window's size decides the level large pictures are made at (see ReducePictures).
    void FollowWindowSize();
    struct CachedText {
        TextStyleKey key;
        TextureInfo texture;
        std::uint64_t lastFrame = 0;
    };
    bool OverMakingBudget() const;

    SdlLibraries libraries_;
    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    int maxTextSide_ = MAX_TEXT_SURFACE_SIDE;
    std::vector<Slot> slots_;  // id - 1 -> slot
    std::vector<std::uint32_t> freeIds_;
    std::uint64_t nextGeneration_ = 0;
    std::unordered_map<std::string, CachedPicture> sprites_;
    std::unordered_map<std::uint64_t, TextureInfo> corners_;
    std::unordered_map<std::uint64_t, CachedText> texts_;
    std::vector<std::uint64_t> expired_;
    std::vector<std::string> expiredPictures_;
    bool hold_ = false;
    bool reduce_ = false;
    int pictureLevel_ = 0;
    bool deferred_ = false;
    bool lastFrameDrawn_ = true;
    int heldFrames_ = 0;
    std::uint64_t makingTicks_ = 0;  // spent on new textures this frame
    std::uint64_t frame_ = 0;
};
