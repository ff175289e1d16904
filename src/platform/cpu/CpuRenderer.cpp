/*
 * Draws batches of textured or plain triangles on the processor, either at once or gathered into a
 * list that EndFrame compares with the last frame's. A gathered frame is replayed whole, or within
 * the rectangle where the two lists differ: by the CPU fill into the surface's own pixels if it
 * can, otherwise through SDL and the shape cache. The fill works in bands on several threads, or
 * batch by batch with SDL drawing what it refuses. Shapes and clips belong between BeginFrame and
 * EndFrame, which switch the gathering on and off. Insets and halved copies are stored by picture
 * generation, not by id.
 */
#include "platform/cpu/CpuRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/Log.h"
#include "platform/cpu/SoftwareFill.h"

CpuRenderer::CpuRenderer(SDL_Renderer* renderer) : SdlTextures(renderer), shapes_(renderer) {
    // The hook holds its own share of the flag and calls a static function, so it never reaches
    // into this object from the loader's thread. The flag is read for each picture, so a later
    // DrawInto affects the pictures decoded after it.
    loader_.WorkOutAhead([halve = halveAhead_](const SDL_Surface& picture) { return WorkOut(picture, halve->load()); });
}

// The hook is taken back before the members here are destroyed.
CpuRenderer::~CpuRenderer() { loader_.WorkOutAhead(nullptr); }

// Uses nothing but its arguments, because it runs away from the drawing thread. A surface that
// must be locked gives no extra: the picture arrives without one, and its inset is worked out when
// first needed.
std::unique_ptr<PictureLoader::Extra> CpuRenderer::WorkOut(const SDL_Surface& picture, bool halve) {
    if (SDL_MUSTLOCK(&picture) == SDL_TRUE) return nullptr;
    auto extra = std::make_unique<FillExtra>();
    const FillPixels pixels = PictureLevels::Pixels(&picture);
    extra->opaqueInset = FrameCovers::OpaqueInset(pixels);
    if (halve) extra->halves = PictureLevels::HalveAhead(pixels);
    return extra;
}

// The id must already have a slot, as its generation is read unchecked. A picture without an extra
// is left alone, and one that was not halved ahead brings only its inset.
void CpuRenderer::AdoptPicture(std::uint32_t id, PictureLoader::Decoded& picture) {
    auto* extra = dynamic_cast<FillExtra*>(picture.extra.get());
    if (!extra) return;
    const std::uint64_t generation = SlotOf(id)->generation;
    insets_[generation] = extra->opaqueInset;
    if (!extra->halves.views.empty()) levels_.Adopt(generation, std::move(extra->halves));
}

// Without this the map would keep an entry for each picture ever shown, since a generation's inset
// is not removed anywhere else.
void CpuRenderer::Forgetting(const Slot& slot) { insets_.erase(slot.generation); }

void CpuRenderer::BeginFrame(Color clear) {
    StartFrame();
    // Settled once for the whole frame, so that switching the setting between BeginFrame and
    // EndFrame cannot leave half of a frame gathered and half drawn.
    gathering_ = skipUnchanged_;
    if (gathering_) {
        drawing_.Clear();
        drawing_.clear = clear;
        // The size is stored with the drawing so that EndFrame can tell a resized surface from an
        // unchanged one and draw all of it.
        SDL_GetRendererOutputSize(Handle(), &drawing_.width, &drawing_.height);
        return;
    }
    SDL_RenderSetClipRect(Handle(), nullptr);
    SDL_SetRenderDrawColor(Handle(), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(Handle());
}

bool CpuRenderer::SameCommand(const FrameDrawing& a, std::size_t i, const FrameDrawing& b, std::size_t j) {
    const Command& x = a.commands[i];
    const Command& y = b.commands[j];
    if (!(x == y)) return false;
    // A clip change has no vertices or indices, so its fields have already decided.
    if (x.clip) return true;
    // Vertices are compared byte for byte, which is strict: 0.0 and -0.0 count as different, and
    // the price of that is only a needless redraw.
    return std::memcmp(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                       static_cast<std::size_t>(x.vertexCount) * sizeof(SDL_Vertex)) == 0 &&
           std::equal(a.indices.begin() + x.firstIndex, a.indices.begin() + x.firstIndex + x.indexCount,
                      b.indices.begin() + y.firstIndex);
}

// Grows what it is given rather than starting afresh, so calls for the new and the old frame can
// share one region. While `any` is false the region holds nothing meaningful, and an empty range
// leaves both as they were.
bool CpuRenderer::Cover(const FrameDrawing& drawing, std::size_t from, std::size_t to, SDL_Rect& region, bool& any) {
    for (std::size_t c = from; c < to; ++c) {
        const Command& command = drawing.commands[c];
        // A clip changed changes what every later shape draws, wherever it is.
        if (command.clip) return false;
        for (int v = 0; v < command.vertexCount; ++v) {
            const SDL_FPoint& p = drawing.vertices[static_cast<std::size_t>(command.firstVertex + v)].position;
            // A pixel more on each side: filtering and rounding reach the next pixel.
            const int x0 = static_cast<int>(std::floor(p.x)) - 1, y0 = static_cast<int>(std::floor(p.y)) - 1;
            // Corners from x 10.2 to 19.5 give x0 = 9 and x1 = 21, a width of 12 that takes in
            // pixels 9 to 20.
            const int x1 = static_cast<int>(std::ceil(p.x)) + 1, y1 = static_cast<int>(std::ceil(p.y)) + 1;
            if (!any) {
                region = {x0, y0, x1 - x0, y1 - y0};
                any = true;
                continue;
            }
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
    // The count must be a multiple of three, because three indices are read at each step.
    // Neighbouring triangles of the same level are joined into one run, which keeps their order
    // and saves calls.
    for (int from = 0; from < indexCount;) {
        const int level = PictureLevels::LevelFor(vertices, indices + from, 3, picture.width, picture.height);
        int to = from + 3;
        while (to < indexCount && PictureLevels::LevelFor(vertices, indices + to, 3, picture.width, picture.height) == level) to += 3;
        // `from` counts indices, not triangles. A false from the callback ends the walk, leaving
        // the later runs undrawn.
        if (!each(levels.Level(generation, picture, level), from, to - from)) return;
        from = to;
    }
}

// The pixels a batch may touch, with a pixel to spare all round.
SDL_Rect Bounds(const SDL_Vertex* vertices, int vertexCount) {
    // Needs at least one vertex. Callers test AllClear first, which is true for an empty batch and
    // so keeps it from getting here.
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (int v = 1; v < vertexCount; ++v) {
        left = std::min(left, vertices[v].position.x), right = std::max(right, vertices[v].position.x);
        top = std::min(top, vertices[v].position.y), bottom = std::max(bottom, vertices[v].position.y);
    }
    // The width is rounded up separately from the left edge, so it needs 3 spare rather than 2.
    // From 10.4 to 20.6 the box starts at 9 and is ceil(10.2) + 3 = 14 wide, ending with pixel 22.
    return SDL_Rect{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                    static_cast<int>(std::ceil(right - left)) + 3, static_cast<int>(std::ceil(bottom - top)) + 3};
}

bool AllClear(const SDL_Vertex* vertices, int vertexCount) {
    return std::all_of(vertices, vertices + vertexCount, [](const SDL_Vertex& v) { return v.color.a == 0; });
}
} // namespace

// Used when batches are drawn one after the other. A false result tells ReplayInto to hand the
// same command to SDL.
bool CpuRenderer::FillCommand(const FillPixels& target, const FrameDrawing& drawing, const Command& command,
                              const SDL_Rect& clip, const std::vector<FillCover>& covers) {
    const SDL_Vertex* vertices = drawing.vertices.data() + command.firstVertex;
    const int* indices = drawing.indices.data() + command.firstIndex;
    int indexCount = command.indexCount;
    if (indexCount == 0) {
        // Corners taken three by three.
        sequence_.resize(static_cast<std::size_t>(command.vertexCount));
        // The fill takes indices, so a batch without them gets 0, 1, 2 and so on. Corners left
        // over after the last whole triangle are dropped: 7 vertices give 6 indices.
        std::iota(sequence_.begin(), sequence_.end(), 0);
        indices = sequence_.data();
        indexCount = command.vertexCount - command.vertexCount % 3;
    }
    if (command.id == 0) {
        return SoftwareFill::Fill(target, nullptr, vertices, command.vertexCount, indices, indexCount, {255, 255, 255, 255},
                                  255, true, &clip, covers.data(), static_cast<int>(covers.size()));
    }
    FillPixels picture;
    SDL_Texture* locked = nullptr;
    // Fails when the slot is gone, holds another generation or cannot be locked. Nothing is locked
    // then, so there is nothing to undo.
    if (!PixelsOf(command, picture, locked)) return false;
    bool drawn = true;
    ForEachLevelRun(levels_, command.generation, vertices, indices, indexCount, picture,
                    [&](const FillPixels& source, int from, int count) {
                        drawn = SoftwareFill::Fill(target, &source, vertices, command.vertexCount, indices + from, count,
                                                   {255, 255, 255, 255}, 255, true, &clip, covers.data(),
                                                   static_cast<int>(covers.size()));
                        return drawn;
                    });
    // Unlocked whether or not the fill succeeded, since SDL may be asked next to draw from this
    // very texture.
    if (locked) SDL_UnlockTexture(locked);
    return drawn;
}

void CpuRenderer::DrawingThreads(int threads) {
    // Negative counts become 0, which keeps -1 free to mean that no number has been chosen yet.
    drawingThreads_ = std::max(0, threads);
    // Destroying the pool joins its threads. The next frame drawn in bands makes a new one with
    // the new count.
    workers_.reset();
}

// Works in two steps: one thread turns the commands into a flat list of jobs, then the bands only
// read that list. Pictures, levels and covers are looked up in the first step because those
// lookups change shared state without any lock here.
bool CpuRenderer::FillInBands(const FillPixels& target, const FrameDrawing& drawing, const SDL_Rect& area) {
    // Everything the threads read is worked out here first: which pixels each picture has
    // (locked once), its halved copies, the covers over each batch.
    jobs_.clear();
    jobCovers_.clear();
    locked_.clear();
    pictures_.clear();
    // The counting sequence is made long enough for the longest batch before any job points into
    // it. Growing it later could move it and leave earlier jobs with dangling pointers.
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
        // Must come before Bounds, which reads the first vertex: an empty batch counts as clear
        // and is skipped here.
        if (AllClear(vertices, command.vertexCount)) continue;
        FillJob job;
        job.vertices = vertices;
        job.vertexCount = command.vertexCount;
        job.indices = command.indexCount > 0 ? drawing.indices.data() + command.firstIndex : sequence_.data();
        job.indexCount = command.indexCount > 0 ? command.indexCount : command.vertexCount - command.vertexCount % 3;
        job.clip = clip;
        job.box = Bounds(vertices, command.vertexCount);
        const std::vector<FillCover>& over = covers_.Over(static_cast<int>(c), job.box);
        // Kept as an offset, not a pointer, because jobCovers_ may move in memory while later jobs
        // add to it.
        job.firstCover = jobCovers_.size();
        job.coverCount = over.size();
        jobCovers_.insert(jobCovers_.end(), over.begin(), over.end());
        if (command.id == 0) {
            jobs_.push_back(job);
            continue;
        }
        // Several batches often share one picture, and its texture must not be locked again while
        // it is still locked, so the pixels found first are reused for the rest of the frame.
        auto picture = std::find_if(pictures_.begin(), pictures_.end(), [&](const auto& known) { return known.first == command.id; });
        if (picture == pictures_.end()) {
            FillPixels pixels;
            SDL_Texture* locked = nullptr;
            if (!PixelsOf(command, pixels, locked)) {
                // One unreadable picture gives up the whole banded attempt. The textures locked so
                // far are still unlocked below.
                ready = false;
                break;
            }
            if (locked) locked_.push_back(locked);
            pictures_.emplace_back(command.id, pixels);
            picture = pictures_.end() - 1;
        }
        job.textured = true;
        const int* indices = job.indices;
        // Each run becomes a job of its own, with the same clip, box and covers but its own source
        // and index range. The lambda changes and copies the one `job`, so the base `indices` is
        // held apart from it.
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
        std::atomic<bool> failed{false};
        // Rounded up so that the last rows get a band too: 100 rows give (100 + 47) / 48 = 3
        // bands, of 48, 48 and 4 rows. An empty area gives 0 bands, and Run returns at once.
        const int bands = (area.h + BandRows - 1) / BandRows;
        workers_->Run(bands, [&](int band) {
            const SDL_Rect rows{area.x, area.y + band * BandRows, area.w, std::min(BandRows, area.y + area.h - (area.y + band * BandRows))};
            // Jobs run in list order within a band, so later shapes still land on top of earlier
            // ones. Bands share no rows, so two threads never write the same pixel.
            for (const FillJob& job : jobs_) {
                SDL_Rect clip{};
                if (SDL_IntersectRect(&job.clip, &rows, &clip) == SDL_FALSE || SDL_HasIntersection(&job.box, &clip) == SDL_FALSE) continue;
                if (!SoftwareFill::Fill(target, job.textured ? &job.source : nullptr, job.vertices, job.vertexCount, job.indices,
                                        job.indexCount, {255, 255, 255, 255}, 255, true, &clip, jobCovers_.data() + job.firstCover,
                                        static_cast<int>(job.coverCount))) {
                    // The band carries on with its other jobs; the caller clears the area and
                    // starts again anyway. The flag is atomic because several bands may set it at
                    // once.
                    failed.store(true);
                }
            }
        });
        drawn = !failed.load();
    }
    // Only after Run has returned, since the threads may read these textures' pixels until then.
    // This is also reached when preparing the jobs failed.
    for (SDL_Texture* texture : locked_) SDL_UnlockTexture(texture);
    locked_.clear();
    return drawn;
}

// Usually answered from what the loader worked out ahead. Pictures that came without it are
// measured here, on the drawing thread.
int CpuRenderer::OpaqueInset(std::uint64_t generation, const FillPixels& picture) {
    if (auto it = insets_.find(generation); it != insets_.end()) return it->second;
    // Worked out once a picture.
    const int inset = FrameCovers::OpaqueInset(picture);
    insets_.emplace(generation, inset);
    return inset;
}

bool CpuRenderer::ReplayInto(SDL_Surface* surface, const FrameDrawing& drawing, const SDL_Rect* region) {
    const Uint32 format = surface->format->format;
    // The fill writes 32-bit pixels in these two layouts only. A size other than the gathered one
    // means the surface changed after BeginFrame, and Replay then goes through SDL.
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || surface->w != drawing.width ||
        surface->h != drawing.height) {
        return false;
    }
    SDL_RenderFlush(Handle());  // anything SDL still has to draw goes first
    const bool mustLock = SDL_MUSTLOCK(surface);
    if (mustLock && SDL_LockSurface(surface) != 0) return false;
    // SDL gives the pitch in bytes and the fill counts in pixels of four bytes, hence the
    // division.
    FillPixels target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4, false};
    const SDL_Rect screen{0, 0, surface->w, surface->h};
    SDL_Rect area = screen;
    // A region wholly off the surface leaves an empty area, so the clears and fills below touch
    // nothing.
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
    // A clip change replaces the one before it instead of narrowing it, so it starts from the
    // whole area again. Storing the result per command lets the later passes take commands without
    // replaying the clips.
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
            // Only indexed batches are offered as covers. Those left out are still drawn as usual;
            // they just hide nothing.
            if (command.clip || command.indexCount == 0 || clips_[c].w <= 0) continue;
            const SDL_Vertex* vertices = drawing.vertices.data() + command.firstVertex;
            // One vertex below full opacity would let what lies behind show through, so the whole
            // batch is ruled out as a cover. For pictures the inset then limits the cover to the
            // part that is opaque.
            if (!std::all_of(vertices, vertices + command.vertexCount, [](const SDL_Vertex& v) { return v.color.a == 255; })) continue;
            if (command.id == 0) {
                covers_.Add(static_cast<int>(c), vertices, drawing.indices.data() + command.firstIndex, command.indexCount,
                            nullptr, 0, clips_[c]);
                continue;
            }
            FillPixels picture;
            SDL_Texture* locked = nullptr;
            if (!PixelsOf(command, picture, locked)) continue;
            covers_.Add(static_cast<int>(c), vertices, drawing.indices.data() + command.firstIndex, command.indexCount,
                        &picture, OpaqueInset(command.generation, picture), clips_[c]);
            if (locked) SDL_UnlockTexture(locked);
        }
    }
    // Chosen at the first frame drawn this way: 4 cores give 3 threads, and a single core gives 0,
    // which goes straight to the loop further down.
    if (drawingThreads_ < 0) drawingThreads_ = BandWorkers::Suggested();
    if (drawingThreads_ > 0) {
        if (FillInBands(target, drawing, area)) {
            if (mustLock) SDL_UnlockSurface(surface);
            return true;
        }
        // A batch only SDL can draw: the frame is drawn again one batch after the other.
        clearArea();
    }
    // From here the frame is drawn on this thread alone, in command order, so that SDL can take a
    // single batch in its proper turn.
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
        SDL_RenderSetClipRect(Handle(), &clip);
        sdlDrew = true;
        DrawWithSdl(TextureFor(command), vertices, command.vertexCount,
                    command.indexCount > 0 ? drawing.indices.data() + command.firstIndex : nullptr, command.indexCount);
        // SDL may only have queued the batch. It must reach the pixels now, or it would land on
        // top of shapes the fill draws after it.
        SDL_RenderFlush(Handle());
        if (mustLock && SDL_LockSurface(surface) != 0) return true;
        // Locking again may give a different address, so the old pointer is not relied on.
        target.pixels = static_cast<std::uint32_t*>(surface->pixels);
    }
    if (mustLock) SDL_UnlockSurface(surface);
    if (sdlDrew) SDL_RenderSetClipRect(Handle(), nullptr);
    return true;
}

// ReplayInto returns false before showing anything of its own, so the SDL path can start from the
// clear without leftovers to care about.
void CpuRenderer::Replay(const FrameDrawing& drawing, const SDL_Rect* region) {
    if (surface_) {
        if (SDL_Surface* surface = surface_(); surface != nullptr && ReplayInto(surface, drawing, region)) return;
    }
    if (region == nullptr) {
        SDL_RenderSetClipRect(Handle(), nullptr);
        SDL_SetRenderDrawColor(Handle(), drawing.clear.r, drawing.clear.g, drawing.clear.b, drawing.clear.a);
        SDL_RenderClear(Handle());
    } else {
        // The clear ignores the clip: the region is filled with the clear colour instead.
        SDL_RenderSetClipRect(Handle(), region);
        // Without blending the clear colour replaces the old pixels even when its alpha is below
        // 255. Blending is put back for what follows.
        SDL_SetRenderDrawBlendMode(Handle(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Handle(), drawing.clear.r, drawing.clear.g, drawing.clear.b, drawing.clear.a);
        SDL_RenderFillRect(Handle(), region);
        SDL_SetRenderDrawBlendMode(Handle(), SDL_BLENDMODE_BLEND);
    }
    bool hidden = false;  // the clip in force lies wholly outside the region
    for (const Command& command : drawing.commands) {
        if (command.clip) {
            hidden = false;
            if (region == nullptr) {
                SDL_RenderSetClipRect(Handle(), command.hasClip ? &command.clipRect : nullptr);
            } else if (!command.hasClip) {
                // With no clip of its own, a shape is still held to the region: pixels outside it
                // are kept from the last frame and must not be blended over twice.
                SDL_RenderSetClipRect(Handle(), region);
            } else {
                SDL_Rect both{};
                // When the two do not meet, SDL's clip stays as it was, so shapes have to be
                // skipped until the next clip change.
                hidden = SDL_IntersectRect(&command.clipRect, region, &both) == SDL_FALSE;
                if (!hidden) SDL_RenderSetClipRect(Handle(), &both);
            }
            continue;
        }
        if (hidden) continue;
        Submit(TextureFor(command), command.generation, drawing.vertices.data() + command.firstVertex, command.vertexCount,
               command.indexCount > 0 ? drawing.indices.data() + command.firstIndex : nullptr, command.indexCount);
    }
    shapes_.EndFrame();
}

void CpuRenderer::Submit(SDL_Texture* texture, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
    // Blended, shapes with no opacity anywhere leave every pixel as it was (a fade at its end).
    if (AllClear(vertices, vertexCount)) return;
    // The cache is asked first, and a false from it means the batch was not drawn and goes to SDL
    // directly.
    if (cacheShapes_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(Handle(), &w, &h);
        if (shapes_.Draw(texture, generation, vertices, vertexCount, indices, indexCount, w, h)) return;
    }
    DrawWithSdl(texture, vertices, vertexCount, indices, indexCount);
}

void CpuRenderer::DrawWithSdl(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
    const int result = SDL_RenderGeometry(Handle(), texture, vertices, vertexCount, indices, indexCount);
    if (result != 0 && !drawFailureReported_) {
        drawFailureReported_ = true;  // once: it would repeat every frame
        Log::Error(std::string("Shapes could not be drawn: ") + SDL_GetError());
    }
}

void CpuRenderer::EndFrame() {
    bool drawn = true;
    if (gathering_ && Deferred()) {
        // Texts or pictures were left for the next frames: this one is not shown, and the
        // surface keeps the last frame shown.
        gathering_ = false;
        // The last drawing and drawAll_ are left untouched, so the next complete frame is compared
        // with the last one that was replayed.
        lastRegion_ = {};
    } else if (gathering_) {
        gathering_ = false;
        const FrameDrawing& now = drawing_;
        const FrameDrawing& before = lastDrawing_;
        // Any of these changes affects pixels that no shape covers, so comparing shapes would not
        // be enough.
        bool all = drawAll_ || now.width != before.width || now.height != before.height || now.clear.r != before.clear.r ||
                   now.clear.g != before.clear.g || now.clear.b != before.clear.b || now.clear.a != before.clear.a;
        SDL_Rect region{};
        bool any = false;
        if (!all) {
            // The shapes in front and behind that are the same in both frames; the ones between
            // differ, and the part of the surface they cover (before and now) is drawn afresh.
            const std::size_t n = now.commands.size(), m = before.commands.size();
            // Matches are counted from both ends, and the second count stops where the first ended
            // so that no command is counted twice. If command 2 of 6 changes colour, front is 2
            // and back is 3, leaving just that one. Two equal lists leave nothing between, and
            // `any` stays false.
            std::size_t front = 0;
            while (front < n && front < m && SameCommand(now, front, before, front)) ++front;
            std::size_t back = 0;
            while (back < n - front && back < m - front && SameCommand(now, n - 1 - back, before, m - 1 - back)) ++back;
            // The old shapes count as well as the new: where a shape has moved away, what was
            // behind it must be drawn again. A clip change in either stretch makes the region
            // unknowable, so everything is drawn.
            all = !Cover(now, front, n - back, region, any) || !Cover(before, front, m - back, region, any);
            if (!all && any) {
                const SDL_Rect screen{0, 0, now.width, now.height};
                SDL_Rect inside{};
                // The frames differ only off the surface, so there is nothing to show.
                if (SDL_IntersectRect(&region, &screen, &inside) == SDL_FALSE) {
                    any = false;
                } else {
                    // Cut to the surface first, so that the share is measured on visible pixels.
                    // On 1000 by 1000, a region of 800 by 900 gives 7,200,000 against 7,000,000
                    // and everything is drawn.
                    region = inside;
                    // Most of the surface: drawing it all is as cheap.
                    all = static_cast<long long>(region.w) * region.h * 10 > static_cast<long long>(now.width) * now.height * 7;
                }
            }
        }
        drawn = all || any;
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
        // This frame becomes the one to compare with, and the old vectors are reused after
        // BeginFrame clears them. `now` and `before` are references, so after this line they name
        // each other's contents.
        std::swap(drawing_, lastDrawing_);
    } else {
        shapes_.EndFrame();
    }
    levels_.EndFrame();
    FinishFrame(drawn);
}

SDL_Texture* CpuRenderer::MakeTexture(SDL_Surface*& surface) {
    // A picture is kept as a streaming texture of 32-bit pixels,
    // which the CPU fill reads from and which copies to the screen's own pixel layout
    // without reordering bytes (pictures come from the loader in that layout already).
    surface = PictureLoader::Kept(surface);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(Handle(), surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    // The pixels are copied into the texture, so the caller may free the surface afterwards. A
    // texture that could not be filled is destroyed rather than returned empty.
    if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    return texture;
}

TextureInfo CpuRenderer::AdoptSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    if (surface_) {
        // Drawn by the CPU fill, the pixels are the texture: nothing is copied or cleared.
        surface = PictureLoader::Kept(surface);
        if (surface == nullptr) return {};
        // A surface that needs locking cannot be read directly by the fill, so it goes on to
        // become a texture instead. The null texture in the slot marks the pixels as kept.
        if (SDL_MUSTLOCK(surface) == SDL_FALSE) return {NewId(nullptr, surface), surface->w, surface->h};
    }
    const TextureInfo info = Adopt(MakeTexture(surface));
    // MakeTexture may have swapped the surface for a converted one or for null, so it is the
    // current pointer that is freed.
    if (surface) SDL_FreeSurface(surface);
    return info;
}

bool CpuRenderer::PixelsOf(const Command& command, FillPixels& pixels, SDL_Texture*& locked) {
    locked = nullptr;
    const Slot* slot = command.id != 0 ? SlotOf(command.id) : nullptr;
    // The slot may have been given new pixels since the command was gathered. The generation shows
    // that, and the id alone would not.
    if (!slot || slot->generation != command.generation) return false;
    if (const SDL_Surface* kept = slot->kept) {
        pixels = PictureLevels::Pixels(kept);
        return true;
    }
    // `locked` is set only when a texture really was locked, so callers unlock exactly when it is
    // not null.
    if (slot->texture == nullptr || !PictureLevels::Lock(slot->texture, pixels)) return false;
    locked = slot->texture;
    return true;
}

SDL_Texture* CpuRenderer::TextureFor(const Command& command) {
    Slot* slot = command.id != 0 ? SlotOf(command.id) : nullptr;
    if (!slot || slot->generation != command.generation) return nullptr;
    if (slot->texture == nullptr && slot->kept != nullptr) {
        // Pixels kept for the CPU fill, wanted by SDL after all (a batch the fill cannot
        // draw): they become a texture of SDL's from now on.
        SDL_Surface* surface = std::exchange(slot->kept, nullptr);
        // The slot's kept pointer is already null, so from here PixelsOf locks the texture
        // instead. If no texture could be made, the slot has neither and the picture's pixels are
        // gone.
        slot->texture = Blended(MakeTexture(surface));
        if (surface) SDL_FreeSurface(surface);
    }
    return slot->texture;
}

void CpuRenderer::DrawTriangles(std::uint32_t texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    std::uint64_t generation = 0;
    int textureWidth = 0, textureHeight = 0;
    if (texture != 0) {
        const Slot* slot = SlotOf(texture);
        // An unknown texture draws nothing, rather than falling back to plain colour.
        if (!slot) return;
        generation = slot->generation;
        if (const SDL_Surface* kept = slot->kept) {
            textureWidth = kept->w;
            textureHeight = kept->h;
        } else {
            SDL_QueryTexture(slot->texture, nullptr, nullptr, &textureWidth, &textureHeight);
        }
    }
    scratch_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[static_cast<std::size_t>(i)] = SDL_Vertex{SDL_FPoint{v.position.x, v.position.y},
                                                           SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                                                           SDL_FPoint{v.uv.x, v.uv.y}};
    }
    if (texture != 0) {
        int surfaceWidth = 0, surfaceHeight = 0;
        SDL_GetRendererOutputSize(Handle(), &surfaceWidth, &surfaceHeight);
        softwareTriangles_.Fit(scratch_, indices, indexCount, textureWidth, textureHeight, surfaceWidth, surfaceHeight,
                               fittedIndices_);
        if (fittedIndices_.empty()) return;
        // The vertex count is taken from scratch_ again, because Fit is handed the vector itself
        // and may leave a different number of corners in it.
        Geometry(texture, generation, scratch_.data(), static_cast<int>(scratch_.size()), fittedIndices_.data(),
                 static_cast<int>(fittedIndices_.size()));
    } else {
        Geometry(texture, generation, scratch_.data(), vertexCount, indices, indexCount);
    }
}

void CpuRenderer::Geometry(std::uint32_t id, std::uint64_t generation, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount) {
    Command command;
    command.id = id;
    command.generation = generation;
    if (gathering_) {
        // Vertices and indices are copied, since the caller's arrays and scratch_ are reused by
        // the next call. Indices are stored unshifted and count from the command's own first
        // vertex, which is why each replay adds firstVertex to the vertex pointer.
        command.firstVertex = static_cast<int>(drawing_.vertices.size());
        command.vertexCount = vertexCount;
        command.firstIndex = static_cast<int>(drawing_.indices.size());
        // A count of 0 is how the replay knows that the batch has no index list and takes its
        // corners in order.
        command.indexCount = indices != nullptr ? indexCount : 0;
        drawing_.vertices.insert(drawing_.vertices.end(), vertices, vertices + vertexCount);
        if (indices != nullptr) drawing_.indices.insert(drawing_.indices.end(), indices, indices + indexCount);
        drawing_.commands.push_back(command);
        return;
    }
    Submit(TextureFor(command), generation, vertices, vertexCount, indices, indexCount);
}

// While gathering, a clip is recorded in line with the shapes, because it governs those that
// follow it.
void CpuRenderer::Clip(const SDL_Rect* clip) {
    if (gathering_) {
        Command command;
        command.clip = true;
        command.hasClip = clip != nullptr;
        if (clip != nullptr) command.clipRect = *clip;
        drawing_.commands.push_back(command);
        return;
    }
    SDL_RenderSetClipRect(Handle(), clip);
}

void CpuRenderer::SetClip(const Rect* clip) {
    if (!clip) {
        Clip(nullptr);
        return;
    }
    // Rounded outwards so that partly covered pixels stay inside: x 10.3 with a right edge of 15.7
    // becomes 10 to 16, 6 pixels wide.
    const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->Right())), y1 = static_cast<int>(std::ceil(clip->Bottom()));
    // An empty or negative rectangle still becomes one pixel wide and high, so SDL never gets an
    // empty clip from here.
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    Clip(&r);
}
