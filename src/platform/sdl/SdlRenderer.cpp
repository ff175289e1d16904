/*
 * Draws triangles, labels and pictures through an SDL renderer, or with the CPU straight into a
 * surface under a software renderer. While gathering, a frame only records commands; EndFrame
 * compares them with the last frame shown and replays just the region that changed. Otherwise
 * batches are drawn as they come. Textures are known by an id from 1 up and a generation, so a
 * recorded command can tell when its id has gone to another picture.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/CornerMask.h"
#include "platform/Log.h"
#include "platform/sdl/SoftwareFill.h"
#include "platform/sdl/TextLayout.h"

namespace {
// A label not drawn for this many frames gives its texture back.
constexpr std::uint64_t TextKeepFrames = 180;
} // namespace

// Learns what kind of renderer this is; software_ later decides whether pictures stay as plain
// pixels and whether the CPU fills the frames. If SDL gives no information, software_ is false and
// maxTextSide_ keeps its starting value. The renderer is borrowed: the destructor leaves it alone,
// and it must outlive the textures made here.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), shapes_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // No text texture larger than the renderer can take (0 means it names no limit).
    for (const int limit : {info.max_texture_width, info.max_texture_height}) {
        if (known && limit > 0) maxTextSide_ = std::min(maxTextSide_, limit);
    }
    // The preparer is set for Sprite as a whole and holds this object's address, so the destructor
    // has to take it away.
    Sprite::SetPreparer([this](const Sprite& sprite) { loader_.Prepare(sprite); });
}

SdlRenderer::~SdlRenderer() {
    Sprite::SetPreparer(nullptr);
    for (SDL_Texture* t : textures_) {
        if (t) SDL_DestroyTexture(t);
    }
    for (SDL_Surface* kept : kept_) {
        if (kept) SDL_FreeSurface(kept);
    }
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int SdlRenderer::TextureCount() const {
    int count = shapes_.TextureCount();
    for (std::size_t i = 0; i < textures_.size(); ++i) count += textures_[i] != nullptr || kept_[i] != nullptr ? 1 : 0;
    return count;
}

// Decides once for the whole frame whether shapes are recorded or drawn at once. When recording,
// nothing is drawn before EndFrame; the clear colour and output size are noted because a change in
// either makes EndFrame draw everything. heldFrames_ is not reset here, as it counts across
// frames.
void SdlRenderer::BeginFrame(Color clear) {
    gathering_ = skipUnchanged_;
    makingTicks_ = 0;
    deferred_ = false;
    if (gathering_) {
        drawing_.Clear();
        drawing_.clear = clear;
        SDL_GetRendererOutputSize(renderer_, &drawing_.width, &drawing_.height);
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// Each side's corners and indices are read through its own offsets, because an unchanged shape
// sits elsewhere in the arrays once an earlier one has gained or lost corners. Corners are
// compared byte by byte, so 0.0 against -0.0 counts as a change and costs only a redraw.
bool SdlRenderer::SameCommand(const FrameDrawing& a, std::size_t i, const FrameDrawing& b, std::size_t j) {
    const Command& x = a.commands[i];
    const Command& y = b.commands[j];
    if (!(x == y)) return false;
    if (x.clip) return true;
    return std::memcmp(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                       static_cast<std::size_t>(x.vertexCount) * sizeof(SDL_Vertex)) == 0 &&
           std::equal(a.indices.begin() + x.firstIndex, a.indices.begin() + x.firstIndex + x.indexCount,
                      b.indices.begin() + y.firstIndex);
}

// Grows region to hold the corners of the commands in [from, to). any tells whether region holds
// anything yet, so EndFrame can call this twice and get one box around old and new shapes. False
// means no box is enough and the whole frame must be drawn; an empty range gives true and leaves
// region alone.
bool SdlRenderer::Cover(const FrameDrawing& drawing, std::size_t from, std::size_t to, SDL_Rect& region, bool& any) {
    for (std::size_t c = from; c < to; ++c) {
        const Command& command = drawing.commands[c];
        // A clip changed changes what every later shape draws, wherever it is.
        if (command.clip) return false;
        for (int v = 0; v < command.vertexCount; ++v) {
            const SDL_FPoint& p = drawing.vertices[static_cast<std::size_t>(command.firstVertex + v)].position;
            // A pixel more on each side: filtering and rounding reach the next pixel.
            const int x0 = static_cast<int>(std::floor(p.x)) - 1, y0 = static_cast<int>(std::floor(p.y)) - 1;
            const int x1 = static_cast<int>(std::ceil(p.x)) + 1, y1 = static_cast<int>(std::ceil(p.y)) + 1;
            if (!any) {
                region = {x0, y0, x1 - x0, y1 - y0};
                any = true;
                continue;
            }
            // The far edges are worked out before x and y move, since they are made from the old x
            // and y.
            const int rx1 = std::max(region.x + region.w, x1), ry1 = std::max(region.y + region.h, y1);
            region.x = std::min(region.x, x0);
            region.y = std::min(region.y, y0);
            region.w = rx1 - region.x;
            region.h = ry1 - region.y;
        }
    }
    return true;
}

namespace {
// Each triangle from the copy that suits how much it is squeezed: a nine-sliced card's
// corners keep their size while its middle shrinks. Calls each(source, first index, count)
// for every run of triangles drawn from one level.
template <typename Each>
void ForEachLevelRun(PictureLevels& levels, std::uint64_t generation, const SDL_Vertex* vertices, const int* indices,
                     int indexCount, const FillPixels& picture, Each each) {
    // A run ends where the level changes, even if that level comes back later, so triangles keep
    // their order and blend as given. Levels 0, 0, 1, 1, 0 give three runs: 6 indices from 0, 6
    // from 6 and 3 from 12.
    for (int from = 0; from < indexCount;) {
        const int level = PictureLevels::LevelFor(vertices, indices + from, 3, picture.width, picture.height);
        int to = from + 3;
        while (to < indexCount && PictureLevels::LevelFor(vertices, indices + to, 3, picture.width, picture.height) == level) to += 3;
        if (!each(levels.Level(generation, picture, level), from, to - from)) return;
        from = to;
    }
}

// The pixels a batch may touch, with a pixel to spare all round.
SDL_Rect Bounds(const SDL_Vertex* vertices, int vertexCount) {
    // Needs at least one corner; callers test AllClear first, which is true for an empty batch and
    // so skips it. From left 10.4 to right 20.6 the box starts at 9 and is 11 + 3 = 14 wide,
    // ending at 23.
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (int v = 1; v < vertexCount; ++v) {
        left = std::min(left, vertices[v].position.x), right = std::max(right, vertices[v].position.x);
        top = std::min(top, vertices[v].position.y), bottom = std::max(bottom, vertices[v].position.y);
    }
    return SDL_Rect{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                    static_cast<int>(std::ceil(right - left)) + 3, static_cast<int>(std::ceil(bottom - top)) + 3};
}

bool AllClear(const SDL_Vertex* vertices, int vertexCount) {
    return std::all_of(vertices, vertices + vertexCount, [](const SDL_Vertex& v) { return v.color.a == 0; });
}
} // namespace

// Fills one recorded batch on the calling thread, one level run at a time. False means that a fill
// failed or the picture's pixels cannot be had; ReplayInto then gives the batch to SDL.
bool SdlRenderer::FillCommand(const FillPixels& target, const FrameDrawing& drawing, const Command& command,
                              const SDL_Rect& clip, const std::vector<FillCover>& covers) {
    const SDL_Vertex* vertices = drawing.vertices.data() + command.firstVertex;
    const int* indices = drawing.indices.data() + command.firstIndex;
    int indexCount = command.indexCount;
    if (indexCount == 0) {
        // Corners taken three by three.
        sequence_.resize(static_cast<std::size_t>(command.vertexCount));
        std::iota(sequence_.begin(), sequence_.end(), 0);
        indices = sequence_.data();
        // Left-over corners make no triangle and are dropped: 7 corners give 6 indices.
        indexCount = command.vertexCount - command.vertexCount % 3;
    }
    if (command.id == 0) {
        return SoftwareFill::Fill(target, nullptr, vertices, command.vertexCount, indices, indexCount, {255, 255, 255, 255},
                                  255, true, &clip, covers.data(), static_cast<int>(covers.size()));
    }
    FillPixels picture;
    SDL_Texture* locked = nullptr;
    if (!PixelsOf(command, picture, locked)) return false;
    bool drawn = true;
    ForEachLevelRun(levels_, command.generation, vertices, indices, indexCount, picture,
                    [&](const FillPixels& source, int from, int count) {
                        drawn = SoftwareFill::Fill(target, &source, vertices, command.vertexCount, indices + from, count,
                                                   {255, 255, 255, 255}, 255, true, &clip, covers.data(),
                                                   static_cast<int>(covers.size()));
                        return drawn;
                    });
    if (locked) SDL_UnlockTexture(locked);
    return drawn;
}

// With 0, batches are filled one after the other on the calling thread. The stored number is never
// below 0, so ReplayInto will not replace it with a suggested one. Dropping the workers makes
// FillInBands create new ones with the new number.
void SdlRenderer::DrawingThreads(int threads) {
    drawingThreads_ = std::max(0, threads);
    workers_.reset();
}

// Draws the whole frame with the fill alone. Commands become jobs on this thread; then each band
// goes through the jobs in order, so later shapes still land on top. False means that a picture's
// pixels could not be had or a fill failed. Some bands may be painted by then, which is why the
// caller clears the area again.
bool SdlRenderer::FillInBands(const FillPixels& target, const FrameDrawing& drawing, const SDL_Rect& area) {
    // Everything the threads read is worked out here first: which pixels each picture has
    // (locked once), its halved copies, the covers over each batch.
    jobs_.clear();
    jobCovers_.clear();
    locked_.clear();
    pictures_.clear();
    // sequence_ is stretched to the longest batch without indices before a job points into it:
    // growing it later could move it and leave earlier jobs with dead pointers.
    int longest = 0;
    for (const Command& command : drawing.commands) {
        if (!command.clip && command.indexCount == 0) longest = std::max(longest, command.vertexCount);
    }
    if (static_cast<int>(sequence_.size()) < longest) {
        sequence_.resize(static_cast<std::size_t>(longest));
        std::iota(sequence_.begin(), sequence_.end(), 0);
    }
    bool ready = true;
    for (std::size_t c = 0; c < drawing.commands.size() && ready; ++c) {
        const Command& command = drawing.commands[c];
        const SDL_Rect& clip = clips_[c];
        if (command.clip || clip.w <= 0 || clip.h <= 0) continue;
        const SDL_Vertex* vertices = drawing.vertices.data() + command.firstVertex;
        if (AllClear(vertices, command.vertexCount)) continue;
        FillJob job;
        job.vertices = vertices;
        job.vertexCount = command.vertexCount;
        job.indices = command.indexCount > 0 ? drawing.indices.data() + command.firstIndex : sequence_.data();
        job.indexCount = command.indexCount > 0 ? command.indexCount : command.vertexCount - command.vertexCount % 3;
        job.clip = clip;
        job.box = Bounds(vertices, command.vertexCount);
        const std::vector<FillCover>& over = covers_.Over(static_cast<int>(c), job.box);
        // Kept as a position and not as a pointer, because jobCovers_ may move while it grows.
        job.firstCover = jobCovers_.size();
        job.coverCount = over.size();
        jobCovers_.insert(jobCovers_.end(), over.begin(), over.end());
        if (command.id == 0) {
            jobs_.push_back(job);
            continue;
        }
        auto picture = std::find_if(pictures_.begin(), pictures_.end(), [&](const auto& known) { return known.first == command.id; });
        if (picture == pictures_.end()) {
            FillPixels pixels;
            SDL_Texture* locked = nullptr;
            if (!PixelsOf(command, pixels, locked)) {
                ready = false;
                break;
            }
            // Stays locked until the bands are done, as the jobs read its pixels; the unlocking at
            // the end also runs when a later picture fails.
            if (locked) locked_.push_back(locked);
            pictures_.emplace_back(command.id, pixels);
            picture = pictures_.end() - 1;
        }
        job.textured = true;
        const int* indices = job.indices;
        ForEachLevelRun(levels_, command.generation, vertices, indices, job.indexCount, picture->second,
                        [&](const FillPixels& source, int from, int count) {
                            job.source = source;
                            job.indices = indices + from;
                            job.indexCount = count;
                            jobs_.push_back(job);
                            return true;
                        });
    }
    bool drawn = ready;
    if (ready) {
        if (!workers_) workers_ = std::make_unique<BandWorkers>(drawingThreads_);
        // Set from the bands and read after Run, which must not return before they are done, as
        // they use this function's locals.
        std::atomic<bool> failed{false};
        // Rounded up to count a last part band: if BandRows were 64, 130 rows would give 193 / 64
        // = 3 bands, the last with 2 rows. Jobs are clipped to their band and bands share no row,
        // so threads do not write the same pixels.
        const int bands = (area.h + BandRows - 1) / BandRows;
        workers_->Run(bands, [&](int band) {
            const SDL_Rect rows{area.x, area.y + band * BandRows, area.w, std::min(BandRows, area.y + area.h - (area.y + band * BandRows))};
            for (const FillJob& job : jobs_) {
                SDL_Rect clip{};
                if (SDL_IntersectRect(&job.clip, &rows, &clip) == SDL_FALSE || SDL_HasIntersection(&job.box, &clip) == SDL_FALSE) continue;
                if (!SoftwareFill::Fill(target, job.textured ? &job.source : nullptr, job.vertices, job.vertexCount, job.indices,
                                        job.indexCount, {255, 255, 255, 255}, 255, true, &clip, jobCovers_.data() + job.firstCover,
                                        static_cast<int>(job.coverCount))) {
                    failed.store(true);
                }
            }
        });
        drawn = !failed.load();
    }
    for (SDL_Texture* texture : locked_) SDL_UnlockTexture(texture);
    locked_.clear();
    return drawn;
}

int SdlRenderer::OpaqueInset(std::uint64_t generation, const FillPixels& picture) {
    if (auto it = insets_.find(generation); it != insets_.end()) return it->second;
    // Worked out once a picture.
    const int inset = FrameCovers::OpaqueInset(picture);
    // Filed by generation and not by id, because ids are used again for other pictures.
    insets_.emplace(generation, inset);
    return inset;
}

// Draws the recorded frame into surface with the CPU, within region if one is given. Returns false
// before touching a pixel when the surface has an unsuitable format, another size than the
// recorded frame, or cannot be locked, so that Replay can go through SDL instead.
bool SdlRenderer::ReplayInto(SDL_Surface* surface, const FrameDrawing& drawing, const SDL_Rect* region) {
    const Uint32 format = surface->format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || surface->w != drawing.width ||
        surface->h != drawing.height) {
        return false;
    }
    SDL_RenderFlush(renderer_);  // anything SDL still has to draw goes first
    const bool mustLock = SDL_MUSTLOCK(surface);
    if (mustLock && SDL_LockSurface(surface) != 0) return false;
    // The pitch is in bytes and the fill counts pixels of 4 bytes: 3200 becomes 800.
    FillPixels target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4, false};
    const SDL_Rect screen{0, 0, surface->w, surface->h};
    SDL_Rect area = screen;
    if (region != nullptr && SDL_IntersectRect(region, &screen, &area) == SDL_FALSE) area = {};
    const Uint32 clear = SDL_MapRGBA(surface->format, drawing.clear.r, drawing.clear.g, drawing.clear.b, drawing.clear.a);
    const auto clearArea = [&] {
        for (int y = area.y; y < area.y + area.h; ++y) {
            std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x, area.w, clear);
        }
    };
    clearArea();
    // Where each command draws: the area, within the clip in force.
    clips_.assign(drawing.commands.size(), SDL_Rect{});
    // A clip command replaces the one before it rather than narrowing it, and one without a
    // rectangle opens the whole area again. With an area from 0 to 100 and a clip from 80 to 150,
    // 80 to 100 is left. Noting the result for each command lets the passes below take a batch
    // without looking back.
    SDL_Rect clip = area;
    for (std::size_t c = 0; c < drawing.commands.size(); ++c) {
        const Command& command = drawing.commands[c];
        if (command.clip) {
            clip = area;
            if (command.hasClip && SDL_IntersectRect(&command.clipRect, &area, &clip) == SDL_FALSE) clip = {};
        }
        clips_[c] = clip;
    }
    covers_.Clear();
    if (hideCovered_) {
        for (std::size_t c = 0; c < drawing.commands.size(); ++c) {
            const Command& command = drawing.commands[c];
            if (command.clip || command.indexCount == 0 || clips_[c].w <= 0) continue;
            const SDL_Vertex* vertices = drawing.vertices.data() + command.firstVertex;
            // Only a batch opaque at every corner may hide what lies under it; a single alpha of
            // 254 rules it out.
            if (!std::all_of(vertices, vertices + command.vertexCount, [](const SDL_Vertex& v) { return v.color.a == 255; })) continue;
            if (command.id == 0) {
                covers_.Add(static_cast<int>(c), vertices, drawing.indices.data() + command.firstIndex, command.indexCount,
                            nullptr, 0, clips_[c]);
                continue;
            }
            FillPixels picture;
            SDL_Texture* locked = nullptr;
            // A picture whose pixels cannot be had hides nothing here; its batch is still drawn
            // below.
            if (!PixelsOf(command, picture, locked)) continue;
            covers_.Add(static_cast<int>(c), vertices, drawing.indices.data() + command.firstIndex, command.indexCount,
                        &picture, OpaqueInset(command.generation, picture), clips_[c]);
            if (locked) SDL_UnlockTexture(locked);
        }
    }
    // Below 0 no number has been chosen yet, so a suggestion is taken once and kept.
    if (drawingThreads_ < 0) drawingThreads_ = BandWorkers::Suggested();
    if (drawingThreads_ > 0) {
        if (FillInBands(target, drawing, area)) {
            if (mustLock) SDL_UnlockSurface(surface);
            return true;
        }
        // A batch only SDL can draw: the frame is drawn again one batch after the other.
        clearArea();
    }
    bool sdlDrew = false;
    for (std::size_t c = 0; c < drawing.commands.size(); ++c) {
        const Command& command = drawing.commands[c];
        clip = clips_[c];
        if (command.clip || clip.w <= 0 || clip.h <= 0) continue;
        const SDL_Vertex* vertices = drawing.vertices.data() + command.firstVertex;
        if (AllClear(vertices, command.vertexCount)) continue;
        if (FillCommand(target, drawing, command, clip, covers_.Over(static_cast<int>(c), Bounds(vertices, command.vertexCount)))) continue;
        // What the fill cannot draw, SDL draws into the same pixels, in its turn.
        if (mustLock) SDL_UnlockSurface(surface);
        // SDL gets the same clip the fill would have had, so the batch stays inside the area being
        // redrawn.
        SDL_RenderSetClipRect(renderer_, &clip);
        sdlDrew = true;
        DrawWithSdl(TextureFor(command), vertices, command.vertexCount,
                    command.indexCount > 0 ? drawing.indices.data() + command.firstIndex : nullptr, command.indexCount);
        // SDL may only have queued the batch; flushing puts it into the pixels before the next
        // fill draws over them.
        SDL_RenderFlush(renderer_);
        if (mustLock && SDL_LockSurface(surface) != 0) return true;
        // The address of the pixels may change between unlocking and locking.
        target.pixels = static_cast<std::uint32_t*>(surface->pixels);
    }
    if (mustLock) SDL_UnlockSurface(surface);
    if (sdlDrew) SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

// Shows a recorded frame, or just the region of it. The CPU fill is tried first under a software
// renderer; if it refuses, the same commands go to SDL from the start. With a region, the clip
// must stay inside it: the pixels outside are right already, and blending over them again would
// change them.
void SdlRenderer::Replay(const FrameDrawing& drawing, const SDL_Rect* region) {
    if (software_ && surface_) {
        if (SDL_Surface* surface = surface_(); surface != nullptr && ReplayInto(surface, drawing, region)) return;
    }
    if (region == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, drawing.clear.r, drawing.clear.g, drawing.clear.b, drawing.clear.a);
        SDL_RenderClear(renderer_);
    } else {
        // The clear ignores the clip: the region is filled with the clear colour instead.
        SDL_RenderSetClipRect(renderer_, region);
        // Blending is off so that the clear colour replaces the old pixels even when its alpha is
        // below 255; afterwards it goes back to what the constructor set.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, drawing.clear.r, drawing.clear.g, drawing.clear.b, drawing.clear.a);
        SDL_RenderFillRect(renderer_, region);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    bool hidden = false;  // the clip in force lies wholly outside the region
    for (const Command& command : drawing.commands) {
        if (command.clip) {
            hidden = false;
            if (region == nullptr) {
                SDL_RenderSetClipRect(renderer_, command.hasClip ? &command.clipRect : nullptr);
            } else if (!command.hasClip) {
                SDL_RenderSetClipRect(renderer_, region);
            } else {
                SDL_Rect both{};
                // When the clip misses the region, SDL's own clip is left as it was and hidden
                // skips the shapes up to the next clip command.
                hidden = SDL_IntersectRect(&command.clipRect, region, &both) == SDL_FALSE;
                if (!hidden) SDL_RenderSetClipRect(renderer_, &both);
            }
            continue;
        }
        if (hidden) continue;
        Submit(TextureFor(command), command.generation, drawing.vertices.data() + command.firstVertex, command.vertexCount,
               command.indexCount > 0 ? drawing.indices.data() + command.firstIndex : nullptr, command.indexCount);
    }
    shapes_.EndFrame();
}

// Draws one batch now. Under a software renderer the cached shapes are tried first, and SDL draws
// what they turn down.
void SdlRenderer::Submit(SDL_Texture* texture, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
    // Blended, shapes with no opacity anywhere leave every pixel as it was (a fade at its end).
    if (AllClear(vertices, vertexCount)) return;
    if (software_ && cacheShapes_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (shapes_.Draw(texture, generation, vertices, vertexCount, indices, indexCount, w, h)) return;
    }
    DrawWithSdl(texture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::DrawWithSdl(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
    const int result = SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
    if (result != 0 && !drawFailureReported_) {
        drawFailureReported_ = true;  // once: it would repeat every frame
        Log::Error(std::string("Shapes could not be drawn: ") + SDL_GetError());
    }
}

// Ends a frame in one of three ways: a deferred one is dropped, a recorded one is compared and
// replayed, and one drawn directly is already done. The frame count and the clearing out of old
// textures go on in each case.
void SdlRenderer::EndFrame() {
    if (gathering_ && deferred_) {
        // Texts or pictures were left for the next frames: this one is not shown, and the
        // surface keeps the last frame shown.
        gathering_ = false;
        // The drawings are not swapped here, so lastDrawing_ still describes what the surface
        // shows and the next frame is compared with that.
        lastFrameDrawn_ = false;
        lastRegion_ = {};
        ++heldFrames_;
    } else if (gathering_) {
        gathering_ = false;
        heldFrames_ = 0;
        const FrameDrawing& now = drawing_;
        const FrameDrawing& before = lastDrawing_;
        bool all = drawAll_ || now.width != before.width || now.height != before.height || now.clear.r != before.clear.r ||
                   now.clear.g != before.clear.g || now.clear.b != before.clear.b || now.clear.a != before.clear.a;
        SDL_Rect region{};
        bool any = false;
        if (!all) {
            // The shapes in front and behind that are the same in both frames; the ones between
            // differ, and the part of the surface they cover (before and now) is drawn afresh.
            const std::size_t n = now.commands.size(), m = before.commands.size();
            // Counts the matching commands at the start, as back does at the end. For A B C D
            // before and A X C D now, front is 1 and back is 2, so only B and X are measured.
            std::size_t front = 0;
            while (front < n && front < m && SameCommand(now, front, before, front)) ++front;
            // Limited to what front left over, so no command is counted twice: for A before and A
            // A now, front is 1, back is 0, and the second A is the change.
            std::size_t back = 0;
            while (back < n - front && back < m - front && SameCommand(now, n - 1 - back, before, m - 1 - back)) ++back;
            // Both frames are measured because a shape that moved leaves a place to clean as well
            // as one to paint. Equal frames give empty ranges, so all and any end up false and
            // nothing is drawn.
            all = !Cover(now, front, n - back, region, any) || !Cover(before, front, m - back, region, any);
            if (!all && any) {
                const SDL_Rect screen{0, 0, now.width, now.height};
                SDL_Rect inside{};
                if (SDL_IntersectRect(&region, &screen, &inside) == SDL_FALSE) {
                    any = false;
                } else {
                    // Cut to the surface first, so that the share below counts only visible
                    // pixels: on 800 x 600, everything is drawn when the region is above 336000 of
                    // the 480000 pixels.
                    region = inside;
                    // Most of the surface: drawing it all is as cheap.
                    all = static_cast<long long>(region.w) * region.h * 10 > static_cast<long long>(now.width) * now.height * 7;
                }
            }
        }
        lastFrameDrawn_ = all || any;
        if (all) {
            Replay(now, nullptr);
            lastRegion_ = {0, 0, now.width, now.height};
        } else if (any) {
            Replay(now, &region);
            lastRegion_ = region;
        } else {
            lastRegion_ = {};
        }
        drawAll_ = false;
        // The frame just handled becomes the one to compare with; the older one's storage is
        // cleared and filled by the next recorded frame.
        std::swap(drawing_, lastDrawing_);
    } else {
        lastFrameDrawn_ = true;
        shapes_.EndFrame();
    }
    levels_.EndFrame();
    ++frame_;
    // Old textures are looked for on every 60th frame. A label last drawn in frame 10 is 170
    // frames old at 180 and stays; at 240 it is 230 old, more than TextKeepFrames, and goes.
    if (frame_ % 60 != 0) return;
    expired_.clear();
    for (const auto& [owner, cached] : texts_) {
        if (frame_ - cached.lastFrame > TextKeepFrames) expired_.push_back(owner);
    }
    for (std::uint64_t owner : expired_) {
        Release(texts_[owner].texture.id);
        texts_.erase(owner);
    }
    // A picture no part holds can only come back through a new sprite, which the loader
    // decodes ahead again.
    expiredPictures_.clear();
    for (const auto& [key, cached] : sprites_) {
        // Both must hold: a picture that a sprite still keeps stays however long it is out of
        // sight.
        if (cached.owner.expired() && frame_ - cached.lastFrame > PictureKeepFrames) expiredPictures_.push_back(key);
    }
    for (const std::string& key : expiredPictures_) {
        Release(sprites_[key].texture.id);
        sprites_.erase(key);
    }
    loader_.DropUnused();
}

// Returns nullptr on failure. The surface comes by reference because Kept may hand back another
// one or none; whether or not a texture was made, the caller frees what surface holds afterwards.
SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface*& surface) {
    if (!software_) return SDL_CreateTextureFromSurface(renderer_, surface);
    // Under the software renderer a picture is kept as a streaming texture of 32-bit pixels,
    // which the CPU fill reads from and which copies to the screen's own pixel layout
    // without reordering bytes (pictures come from the loader in that layout already).
    surface = PictureLoader::Kept(surface);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    return texture;
}

SDL_Texture* SdlRenderer::Blended(SDL_Texture* texture) {
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Takes over the texture and gives it an id. A null texture gives an empty result, whose id of 0
// callers read as failure.
TextureInfo SdlRenderer::Adopt(SDL_Texture* texture) {
    if (!Blended(texture)) return {};
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return {NewId(texture, nullptr), w, h};
}

// Gives out a released id, or a new one. An id is its place in the arrays plus 1, leaving 0 for no
// texture: with 3 places in use, the next is index 3 and id 4. The generation is new even for a
// reused id, so commands recorded for the former picture no longer match.
std::uint32_t SdlRenderer::NewId(SDL_Texture* texture, SDL_Surface* kept) {
    std::uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        textures_.push_back(nullptr);
        kept_.push_back(nullptr);
        id = static_cast<std::uint32_t>(textures_.size());
    }
    textures_[id - 1] = texture;
    kept_[id - 1] = kept;
    generations_.resize(textures_.size());
    generations_[id - 1] = ++nextGeneration_;
    return id;
}

// Takes over surface in every case: it is kept under an id, or made into a texture and freed.
// Callers must not use or free it afterwards.
TextureInfo SdlRenderer::AdoptSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    if (software_ && surface_) {
        // Drawn by the CPU fill, the pixels are the texture: nothing is copied or cleared.
        surface = PictureLoader::Kept(surface);
        if (surface == nullptr) return {};
        if (SDL_MUSTLOCK(surface) == SDL_FALSE) return {NewId(nullptr, surface), surface->w, surface->h};
    }
    const TextureInfo info = Adopt(MakeTexture(surface));
    if (surface) SDL_FreeSurface(surface);
    return info;
}

// Finds a picture's pixels for the CPU fill. Kept pixels are handed out as they are; a texture is
// locked, and the caller must unlock the one returned in locked when it is not null. False for id
// 0, a picture that is gone, or a texture that cannot be locked.
bool SdlRenderer::PixelsOf(const Command& command, FillPixels& pixels, SDL_Texture*& locked) {
    locked = nullptr;
    const std::uint32_t id = command.id;
    if (id == 0 || id > textures_.size() || generations_[id - 1] != command.generation) return false;
    if (const SDL_Surface* kept = kept_[id - 1]) {
        pixels = PictureLevels::Pixels(kept);
        return true;
    }
    if (textures_[id - 1] == nullptr || !PictureLevels::Lock(textures_[id - 1], pixels)) return false;
    locked = textures_[id - 1];
    return true;
}

// Returns nullptr for a plain shape or a picture that is gone. When kept pixels become a texture,
// id and generation stay the same, so commands already recorded still find the picture.
SDL_Texture* SdlRenderer::TextureFor(const Command& command) {
    const std::uint32_t id = command.id;
    if (id == 0 || id > textures_.size() || generations_[id - 1] != command.generation) return nullptr;
    if (textures_[id - 1] == nullptr && kept_[id - 1] != nullptr) {
        // Pixels kept for the CPU fill, wanted by SDL after all (a batch the fill cannot
        // draw): they become a texture of SDL's from now on.
        SDL_Surface* surface = kept_[id - 1];
        kept_[id - 1] = nullptr;
        SDL_Texture* texture = Blended(MakeTexture(surface));
        if (surface) SDL_FreeSurface(surface);
        textures_[id - 1] = texture;
    }
    return textures_[id - 1];
}

// Does nothing for id 0, an unknown id or one already released; without that test an id could
// enter freeIds_ twice and be given to two pictures.
void SdlRenderer::Release(std::uint32_t id) {
    if (id == 0 || id > textures_.size() || (!textures_[id - 1] && !kept_[id - 1])) return;
    insets_.erase(generations_[id - 1]);
    if (textures_[id - 1]) SDL_DestroyTexture(textures_[id - 1]);
    if (kept_[id - 1]) SDL_FreeSurface(kept_[id - 1]);
    textures_[id - 1] = nullptr;
    kept_[id - 1] = nullptr;
    freeIds_.push_back(id);
}

// Returns a sprite's texture, made on first use and then found by its key. A recorded frame may
// get an empty result and be deferred, but after MostHeldFrames held frames in a row it waits for
// the picture instead, so holding back comes to an end.
TextureInfo SdlRenderer::SpriteTexture(const Sprite& sprite) {
    if (sprite.IsEmpty()) return {};
    if (auto it = sprites_.find(sprite.Key()); it != sprites_.end()) {
        it->second.lastFrame = frame_;
        // The sprite that brought the picture is gone; this one now keeps EndFrame from clearing
        // it out.
        if (it->second.owner.expired()) it->second.owner = sprite.Lifetime();
        return it->second.texture;
    }
    // In the window a frame does not wait for a picture still being decoded: it is not
    // shown, and a later frame shows the picture.
    // Nor does it make more textures once it has spent its share on them.
    if (gathering_ && heldFrames_ < MostHeldFrames && (!loader_.Ready(sprite) || OverMakingBudget())) {
        deferred_ = true;
        return {};
    }
    // Decoded on the loader thread since the sprite was made, as a rule: only the texture
    // is made here.
    const std::uint64_t started = SDL_GetPerformanceCounter();
    PictureLoader::Decoded picture = loader_.Take(sprite);
    TextureInfo info;
    if (picture.surface) {
        info = AdoptSurface(picture.surface);
        if (info.id != 0) {
            const std::uint64_t generation = generations_[info.id - 1];
            // The loader may have worked out the inset and halved copies ahead; under the new
            // generation, drawing finds them without making them itself.
            if (picture.opaqueInset != PictureLoader::NotWorkedOut) insets_[generation] = picture.opaqueInset;
            if (!picture.halves.views.empty()) levels_.Adopt(generation, std::move(picture.halves));
        }
    }
    makingTicks_ += SDL_GetPerformanceCounter() - started;
    if (info.id == 0) Log::Error("Picture could not be drawn: " + sprite.Key() + " (" + SDL_GetError() + ")");
    sprites_.emplace(sprite.Key(), CachedPicture{info, sprite.Lifetime(), frame_}); // a broken picture is reported once
    return info;
}

// Makes a white square with the mask's opacity, kept for each pair of radius and blur. Both are
// clamped before the key is built, so a radius of 2000 shares the entry of 1024. A failed one is
// kept too and not tried again.
TextureInfo SdlRenderer::CornerTexture(int radius, int blur) {
    radius = std::clamp(radius, 0, 1024);
    blur = std::clamp(blur, 0, 256);
    // Radius in the upper 32 bits, blur in the lower: 8 and 4 give 0x800000004.
    const std::uint64_t key = (static_cast<std::uint64_t>(radius) << 32) | static_cast<std::uint32_t>(blur);
    if (auto it = corners_.find(key); it != corners_.end()) return it->second;
    const CornerMask mask = CornerMask::Make(radius, blur);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.side, mask.side, 32, SDL_PIXELFORMAT_ARGB8888);
    TextureInfo info;
    if (surface) {
        SDL_LockSurface(surface);
        for (int y = 0; y < mask.side; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < mask.side; ++x) {
                const std::uint32_t a = mask.alpha[static_cast<std::size_t>(y * mask.side + x)];
                // White lets the colour of the triangles' corners tint it; an alpha of 0x80 gives
                // 0x80FFFFFF.
                row[x] = (a << 24) | 0x00FFFFFFu;
            }
        }
        SDL_UnlockSurface(surface);
        info = AdoptSurface(surface);
    }
    corners_.emplace(key, info);
    return info;
}

// makingTicks_ starts each frame at 0, so the first texture is not turned down for time and the
// work moves on. The test comes before the making, so one slow label can still go over. If the
// budget were 0.004 s at 10000000 ticks a second, the limit would be 40000 ticks.
bool SdlRenderer::OverMakingBudget() const {
    return gathering_ && heldFrames_ < MostHeldFrames &&
           makingTicks_ > static_cast<std::uint64_t>(MakingBudgetSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
}

// Keeps one texture for each owner and makes it again when the request's key differs from the
// stored one, or after EndFrame has cleared it out.
TextureInfo SdlRenderer::TextTexture(const TextRequest& request) {
    const Label& label = *request.label;
    const TextStyleKey key = TextStyleKey::Of(request);
    auto it = texts_.find(request.ownerId);
    if (it != texts_.end() && it->second.key == key) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    // Laying out and rendering text is the costliest thing a frame can ask for (a new screen
    // full of labels). In the window a frame stops making text textures once it has spent
    // its share on them; it is not shown, and the next frames make the rest.
    if (OverMakingBudget()) {
        // Nothing has been released yet, so the owner's old texture stays until a later frame
        // makes the new one.
        deferred_ = true;
        return {};
    }
    const std::uint64_t started = SDL_GetPerformanceCounter();
    if (it != texts_.end()) Release(it->second.texture.id);
    TextureInfo info;
    if (SDL_Surface* surface = RenderLabelText(fonts_, label, request.pixelSize, request.boxWidth, request.boxHeight, maxTextSide_)) {
        info = AdoptSurface(surface);
    }
    // Stored even when no texture came out, so a text that gave none is not laid out again each
    // frame.
    texts_[request.ownerId] = CachedText{key, info, frame_};
    makingTicks_ += SDL_GetPerformanceCounter() - started;
    return info;
}

// Turns the corners into SDL's form and passes the batch to Geometry. Texture 0 means plain
// coloured shapes; an id that holds nothing draws nothing.
void SdlRenderer::DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    std::uint64_t generation = 0;
    int textureWidth = 0, textureHeight = 0;
    if (texture != 0) {
        if (texture > textures_.size() || (!textures_[texture - 1] && !kept_[texture - 1])) return;
        generation = generations_[texture - 1];
        if (const SDL_Surface* kept = kept_[texture - 1]) {
            textureWidth = kept->w;
            textureHeight = kept->h;
        } else {
            SDL_QueryTexture(textures_[texture - 1], nullptr, nullptr, &textureWidth, &textureHeight);
        }
    }
    scratch_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[static_cast<std::size_t>(i)] = SDL_Vertex{SDL_FPoint{v.position.x, v.position.y},
                                                           SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                                                           SDL_FPoint{v.uv.x, v.uv.y}};
    }
    if (texture != 0 && software_) {
        int surfaceWidth = 0, surfaceHeight = 0;
        SDL_GetRendererOutputSize(renderer_, &surfaceWidth, &surfaceHeight);
        softwareTriangles_.Fit(scratch_, indices, indexCount, textureWidth, textureHeight, surfaceWidth, surfaceHeight,
                               fittedIndices_);
        // Has to stop here: further on, an index count of 0 stands for corners taken three by
        // three, so an empty list would draw triangles that were meant to be left out.
        if (fittedIndices_.empty()) return;
        Geometry(texture, generation, scratch_.data(), static_cast<int>(scratch_.size()), fittedIndices_.data(),
                 static_cast<int>(fittedIndices_.size()));
    } else {
        Geometry(texture, generation, scratch_.data(), vertexCount, indices, indexCount);
    }
}

void SdlRenderer::Geometry(std::uint32_t id, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount) {
    Command command;
    command.id = id;
    command.generation = generation;
    if (gathering_) {
        // Places are stored, since pointers would go bad as the arrays grow. Indices stay relative
        // to the batch's own first corner: after a batch of 4 corners and 6 indices, the next has
        // firstVertex 4 and firstIndex 6, yet its indices start at 0 again.
        command.firstVertex = static_cast<int>(drawing_.vertices.size());
        command.vertexCount = vertexCount;
        command.firstIndex = static_cast<int>(drawing_.indices.size());
        command.indexCount = indices != nullptr ? indexCount : 0;
        drawing_.vertices.insert(drawing_.vertices.end(), vertices, vertices + vertexCount);
        if (indices != nullptr) drawing_.indices.insert(drawing_.indices.end(), indices, indices + indexCount);
        drawing_.commands.push_back(command);
        return;
    }
    Submit(TextureFor(command), generation, vertices, vertexCount, indices, indexCount);
}

// Recorded in line with the shapes, because a clip holds for those after it up to the next clip.
void SdlRenderer::Clip(const SDL_Rect* clip) {
    if (gathering_) {
        Command command;
        command.clip = true;
        command.hasClip = clip != nullptr;
        if (clip != nullptr) command.clipRect = *clip;
        drawing_.commands.push_back(command);
        return;
    }
    SDL_RenderSetClipRect(renderer_, clip);
}

void SdlRenderer::SetClip(const Rect* clip) {
    if (!clip) {
        Clip(nullptr);
        return;
    }
    // Rounded outwards so that partly covered pixels stay inside: 10.3 to 15.5 becomes 10 to 16, 6
    // wide.
    const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->Right())), y1 = static_cast<int>(std::ceil(clip->Bottom()));
    // A clip with no width or height still gets 1 pixel.
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    Clip(&r);
}
