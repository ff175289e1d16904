// Per-frame cost of drawing a screen of about 150 parts with text at 1080 x 1920:
//   BM_SceneDrawCalls    the game's own work per frame (walking the scene, building the
//                        geometry) against a renderer that draws nothing;
//   BM_SoftwareFrame     a whole frame rasterised by SDL's software renderer offscreen, the
//                        path of headless screenshots (an upper bound for the window);
//   BM_CpuParts          what each part of the CPU path saves, one whole frame of that screen
//                        at a time: /0 SDL's software renderer with the shape cache, /1 without;
//                        drawn by our fill into the window's pixels /2 with everything, /3
//                        without leaving out what opaque shapes hide, /4 on the frame's own
//                        thread only;
//   BM_HitTest           finding the part under the finger;
//   BM_CardFirstFrame    the first frame of that screen, with a table picture of the window's
//                        size under it, on the card's renderer (SDL's OpenGL renderer in an
//                        offscreen window; Mesa's GL here): the processor's time of the frame
//                        that makes every texture at once (/0) against the window's, which
//                        does not wait for the pictures' decoding and spends 6 ms at most on
//                        textures (/1); "frames to whole" counts the frames until one is shown.
// "allocs/frame" counts heap allocations per frame once the caches are warm: it should be 0.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/ScrollList.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "platform/cpu/CpuRenderer.h"
#include "platform/sdl/GpuRenderer.h"
#include "ui/Style.h"

namespace {
// Constant-initialised, so it is ready before any static constructor runs; the BENCHMARK
// registrations below already go through operator new before main.
std::atomic<long long> allocations{0};
} // namespace

// Counting replacements of the global allocator; the pairing of malloc and free is theirs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough, because only the total matters and no other data is published
    // through it. The default operator new[] forwards here, so array allocations are counted too,
    // while memory a C library takes straight from malloc is not.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as out of memory here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form has to be replaced along with the plain one, since every block comes from malloc;
// free needs no size.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
// A renderer that only counts what it is asked to draw.
class NullRenderer : public Renderer {
public:
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 1920; }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    // The three texture methods return fixed ids and sizes computed by arithmetic alone, so no
    // image is uploaded and no font is measured during the timing.
    TextureInfo SpriteTexture(const Sprite& s) override { return {1, s.Width(), s.Height()}; }
    TextureInfo CornerTexture(int radius, int blur) override {
        // The side is always odd: radius 20 with blur 4 gives q = 25 and a texture of 51 x 51.
        const int q = radius + blur + 1;
        return {2, 2 * q + 1, 2 * q + 1};
    }
    TextureInfo TextTexture(const TextRequest& r) override {
        return {3, static_cast<int>(r.boxWidth * 0.6f), static_cast<int>(r.pixelSize * 1.25f)};
    }
    // Adds up over the renderer's whole life and is never reset, so whoever reads it must divide
    // by every draw made, warm-up included.
    void DrawTriangles(std::uint32_t, const Vertex*, int, const int*, int indexCount) override { triangles += indexCount / 3; }
    void SetClip(const Rect*) override {}
    long long triangles = 0;
};

// Writes a one-colour picture into a fixed folder under the temp directory and returns that folder
// as the package root, so that "portrait/male12.png" resolves there. Each benchmark calls it again
// and overwrites the same file.
std::filesystem::path MakePortrait() {
    const auto dir = std::filesystem::temp_directory_path() / "guildhall-render-bench";
    std::filesystem::create_directories(dir / "portrait");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF8A5A3Cu);
    IMG_SavePNG(s, (dir / "portrait/male12.png").string().c_str());
    SDL_FreeSurface(s);
    return dir;
}

// The main screen's kind of load: a wooden background, a header, a card with a portrait and
// coloured text, a list of 24 rows, buttons and settings controls.
void BuildScreen(Scene& scene) {
    scene.Backdrop().Add<Image>("Background.wood").SetFill(Style::Wood).Stretch().alpha = 1.0f;
    Image& header = scene.Root().Add<Image>("Header.back");
    header.SetFill(Style::WoodDark).Place({0.5f, 0}, {0, 0}, {1080, Style::HeaderHeight}, {0.5f, 0});
    header.shadowColor = Style::Shadow;
    const char* headerTexts[] = {"Day\n12", "1250", "<color=#006400>+50</color>", "Level 3"};
    // The anchors 0.125, 0.375, 0.625 and 0.875 are the centres of four equal columns.
    for (int i = 0; i < 4; ++i) {
        Label& l = header.Add<Label>("Header.text" + std::to_string(i), headerTexts[i]);
        l.Place({0.125f + 0.25f * i, 0.5f}, {0, 0}, {250, 160});
        l.color = Style::TextOnWood;
        l.fontSize = Style::FontLarge;
    }
    Image& card = scene.Root().Add<Image>("Deck.card");
    card.SetFill(Style::Parchment, Style::RadiusCard).Place({0.5f, 0.5f}, {0, -200}, {900, 800});
    card.gradientBottom = Style::ParchmentShade;
    card.outlineWidth = Style::OutlineCard;
    card.outlineColor = Style::ParchmentEdge;
    card.shadowColor = Style::Shadow;
    card.rotation = -4.0f;
    card.Add<Image>("Deck.portrait").SetImage("portrait/male12.png").Place({0, 0}, {40, 40}, {240, 240}, {0, 0});
    for (int i = 0; i < 10; ++i) {
        // Colour and bold tags in each line make the text path handle several styled runs, not
        // just one plain string.
        Label& l = card.Add<Label>("Deck.line" + std::to_string(i),
                                   "Trait <color=#006400><b>Strong</b></color> and <color=#8B0000>Greedy</color>?");
        l.Place({0, 0}, {300, 40.0f + 60.0f * i}, {560, 56}, {0, 0});
        l.fontSize = Style::FontSmall;
        l.hAlign = HAlign::Left;
    }
    ScrollList& list = scene.Root().Add<ScrollList>("QuestListPopup.list");
    list.Place({0.5f, 1}, {0, -200}, {1000, 700}, {0.5f, 1});
    // Each row brings five nodes (itself, icon, two labels, button), so the list supplies 120 of
    // the 147 nodes added by name here. At 120 high, 24 rows come to 2880 against a list height of
    // 700.
    for (int i = 0; i < 24; ++i) {
        Image& row = list.Content().Add<Image>("QuestListPopup.row" + std::to_string(i));
        row.SetFill(Style::ParchmentLight, Style::RadiusSmall);
        row.offsetMin = {0, 0};
        row.offsetMax = {0, 120};
        row.Add<Image>("QuestListPopup.icon" + std::to_string(i)).SetImage("portrait/male12.png").Place({0, 0.5f}, {20, 0}, {96, 96}, {0, 0.5f});
        Label& name = row.Add<Label>("QuestListPopup.name" + std::to_string(i), "<b>Goblin Warren</b>");
        name.Place({0, 0}, {140, 10}, {500, 50}, {0, 0});
        name.hAlign = HAlign::Left;
        Label& days = row.Add<Label>("QuestListPopup.days" + std::to_string(i), "<color=#8B0000>3</color> days left");
        days.Place({0, 0}, {140, 60}, {500, 50}, {0, 0});
        days.hAlign = HAlign::Left;
        days.fontSize = Style::FontSmall;
        Button& go = row.Add<Button>("QuestListPopup.go" + std::to_string(i));
        go.SetFill(Style::WaxRed, Style::RadiusButton).Place({1, 0.5f}, {-20, 0}, {180, 90}, {1, 0.5f});
    }
    for (int i = 0; i < 3; ++i) {
        Button& b = scene.Root().Add<Button>("Main.button" + std::to_string(i));
        b.SetFill(Style::ButtonWood, Style::RadiusButton).Place({0.2f + 0.3f * i, 1}, {0, -60}, {280, 110}, {0.5f, 1});
        b.shadowColor = Style::Shadow;
        Label& l = b.Add<Label>("Main.button" + std::to_string(i) + ".label", "Roster");
        l.Stretch();
        l.color = Style::ButtonText;
    }
    scene.Root().Add<Toggle>("Settings.toggle").Place({0.2f, 0.9f}, {0, 0}, {160, 80});
    scene.Root().Add<Slider>("Settings.slider").Place({0.6f, 0.9f}, {0, 0}, {400, 80});
    // One update with no time passing, done here so that callers can draw or hit-test the scene
    // straight away.
    scene.Update(0.0f);
}

// Counts the node itself plus its whole subtree, so a leaf gives 1.
int CountNodes(const Node& n) {
    int count = 1;
    for (const auto& c : n.Children()) count += CountNodes(*c);
    return count;
}

void BM_SceneDrawCalls(benchmark::State& state) {
    // The root is set before BuildScreen, which names pictures relative to it.
    PackageFiles::SetRoot(MakePortrait());
    Scene scene;
    BuildScreen(scene);
    NullRenderer renderer;
    SceneRenderer drawer;
    drawer.Draw(scene, renderer); // warm the buffers
    // Read after the warm-up draw, so building the screen and first growing the buffers stay out
    // of allocs/frame.
    const long long before = allocations.load();
    for (auto _ : state) {
        drawer.Draw(scene, renderer);
        benchmark::DoNotOptimize(renderer.triangles);
    }
    state.counters["nodes"] = CountNodes(scene.Root()) + CountNodes(scene.Backdrop());
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    // The extra 1 is the warm-up draw, whose triangles the renderer also counted: 1000 iterations
    // mean 1001 draws.
    state.counters["triangles/frame"] = static_cast<double>(renderer.triangles) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_SceneDrawCalls)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame(benchmark::State& state) {
    PackageFiles::SetRoot(MakePortrait());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        CpuRenderer renderer(sdl);
        Scene scene;
        BuildScreen(scene);
        SceneRenderer drawer;
        for (int i = 0; i < 3; ++i) drawer.Draw(scene, renderer); // fonts, text and corner textures made
        const long long before = allocations.load();
        const int texturesBefore = renderer.TextureCount();
        for (auto _ : state) drawer.Draw(scene, renderer);
        state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
        state.counters["new textures"] = renderer.TextureCount() - texturesBefore;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_CardFirstFrame(benchmark::State& state) {
    const bool held = state.range(0) == 1;
    const auto root = MakePortrait();
    PackageFiles::SetRoot(root);
    SDL_Surface* table = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < table->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(table->pixels) + y * table->pitch);
        for (int x = 0; x < table->w; ++x) row[x] = 0xFF000000u | static_cast<Uint32>((x * 7 + y * 3) & 0xFF) << 16 | 0x3311u;
    }
    IMG_SavePNG(table, (root / "table.png").string().c_str());
    SDL_FreeSurface(table);
    if (SDL_VideoInit("offscreen") != 0) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    int driver = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl") driver = i;
    }
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1080, 1920, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* gl = window && driver >= 0 ? SDL_CreateRenderer(window, driver, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!gl) {
        state.SkipWithError("no OpenGL renderer");
    } else {
        long long frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            {
                // A fresh renderer and screen each time: every picture and text is new, and the
                // pictures start decoding on the loader thread as the screen is built.
                GpuRenderer renderer(gl);
                renderer.HoldFrames(held);
                Scene scene;
                scene.Backdrop().Add<Image>("Test.table").SetImage("table.png").Stretch();
                BuildScreen(scene);
                scene.Update(0.0f);
                SceneRenderer drawer;
                state.ResumeTiming();
                drawer.Draw(scene, renderer);
                SDL_RenderFlush(gl);
                state.PauseTiming();
                ++frames;
                while (!renderer.LastFrameDrawn()) {
                    drawer.Draw(scene, renderer);
                    ++frames;
                }
            }
            state.ResumeTiming();
        }
        state.counters["frames to whole"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
        SDL_DestroyRenderer(gl);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_VideoQuit();
}
BENCHMARK(BM_CardFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CpuParts(benchmark::State& state) {
    const int way = static_cast<int>(state.range(0));
    const auto root = MakePortrait();
    PackageFiles::SetRoot(root);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        CpuRenderer renderer(sdl);
        if (way >= 2) {
            renderer.SkipUnchangedFrames(true);
            renderer.DrawInto([surface] { return surface; });
        }
        renderer.CacheShapes(way != 1);
        renderer.SkipCoveredPixels(way != 3);
        if (way == 4) renderer.DrawingThreads(0);
        static const char* const names[] = {"sdl, shape cache", "sdl, no shape cache", "fill, all", "fill, no covers",
                                            "fill, one thread"};
        state.SetLabel(names[way]);
        Scene scene;
        BuildScreen(scene);
        scene.Update(0.0f);
        SceneRenderer drawer;
        // Until every texture is made and a frame drawn whole is shown.
        for (int i = 0; i < 30 || !renderer.LastFrameDrawn(); ++i) {
            renderer.Invalidate();
            drawer.Draw(scene, renderer);
        }
        for (auto _ : state) {
            renderer.Invalidate();  // every frame drawn whole
            drawer.Draw(scene, renderer);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_CpuParts)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Needs no renderer, only the updated scene, and probes down the vertical centre line, since 540
// is half of 1080.
void BM_HitTest(benchmark::State& state) {
    PackageFiles::SetRoot(MakePortrait());
    Scene scene;
    BuildScreen(scene);
    float y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.HitTest({540, y}));
        // Steps through 0, 37, 74 and so on to 1887 and 1924, then starts again: 53 different
        // heights, so the time averages over header, card, list and buttons instead of one lucky
        // spot.
        y = y > 1900 ? 0 : y + 37;
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
} // namespace

// Supplies the main function that runs the three benchmarks registered above, or those picked by
// the library's command-line filter.
BENCHMARK_MAIN();
