/*
 * Checks how the drawing path, processor or graphics card, is chosen when the window opens, and
 * which words name a preference. A stated preference decides first, then a named SDL render
 * driver, then the lack of a graphics device, and only when none of these settles it is the GL
 * probe called and judged by the renderer name it returns. The probe is passed in as a function,
 * so the tests can supply names and see whether it was asked at all. The choice also carries a
 * reason in words, which is compared by a piece of its text.
 */
#include "platform/sdl/RenderChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
// One situation and its expected outcome: the fields up to gl, together with device, go into the
// choice, and path, why and probed are what should come out.
struct Case {
    const char* name;
    RendererPreference preference;
    const char* renderDriver;       // SDL_RENDER_DRIVER, "" when unset
    std::optional<std::string> gl;  // the probe's GL renderer, nothing: no GL
    RenderPath path;
    const char* why;                // a piece of the logged reason
    bool probed;                    // the GL probe was asked
    // It stands last with a default so that only the rows without a device need to give it.
    bool device = true;             // the system shows a graphics card's device
};

TEST(RenderChoice, TheWindowPicksItsRendererFromTheGlItWouldGet) {
    // Software renderers are known by their names, whatever the capitals. A mention of LLVM or
    // Mesa alone does not make one: the AMD row names LLVM and the Intel row Mesa, and both are
    // cards. An empty name counts as no GL. In several rows that expect no probe, the GL given
    // would lead to the opposite path, so a choice that listened to it would fail.
    const Case cases[] = {
        {"Mesa's llvmpipe", RendererPreference::Auto, "", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderPath::Cpu,
         "draws on the processor", true},
        {"Mesa's softpipe", RendererPreference::Auto, "", "softpipe", RenderPath::Cpu, "draws on the processor", true},
        {"old Mesa swrast", RendererPreference::Auto, "", "Mesa DRI swrast", RenderPath::Cpu, "processor", true},
        {"Mesa's software rasterizer in capitals", RendererPreference::Auto, "", "Software Rasterizer", RenderPath::Cpu,
         "processor", true},
        {"SwiftShader", RendererPreference::Auto, "", "Google SwiftShader", RenderPath::Cpu, "processor", true},
        {"Windows without a driver", RendererPreference::Auto, "", "GDI Generic", RenderPath::Cpu, "processor", true},
        {"an Intel card", RendererPreference::Auto, "", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderPath::Gpu,
         "graphics card", true},
        {"an AMD card", RendererPreference::Auto, "", "AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)",
         RenderPath::Gpu, "graphics card", true},
        {"an NVIDIA card", RendererPreference::Auto, "", "NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderPath::Gpu,
         "graphics card", true},
        {"no GL at all", RendererPreference::Auto, "", std::nullopt, RenderPath::Cpu, "no OpenGL", true},
        {"a GL with no name", RendererPreference::Auto, "", "", RenderPath::Cpu, "no OpenGL", true},
        {"--renderer cpu on a card", RendererPreference::Cpu, "", "NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderPath::Cpu,
         "--renderer cpu", false},
        {"--renderer gpu on llvmpipe", RendererPreference::Gpu, "", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderPath::Gpu,
         "--renderer gpu", false},
        {"--renderer gpu without GL", RendererPreference::Gpu, "", std::nullopt, RenderPath::Gpu, "--renderer gpu", false},
        {"SDL's software renderer named", RendererPreference::Auto, "software", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
         RenderPath::Cpu, "SDL_RENDER_DRIVER=software", false},
        {"SDL's GL renderer named on llvmpipe", RendererPreference::Auto, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)",
         RenderPath::Gpu, "SDL_RENDER_DRIVER=opengl", false},
        {"--renderer cpu beats a named driver", RendererPreference::Cpu, "opengl", std::nullopt, RenderPath::Cpu,
         "--renderer cpu", false},
        // No card's device at all: whatever GL answers is a software one, and nobody asks it.
        {"no graphics card's device", RendererPreference::Auto, "", "llvmpipe (LLVM 15.0.6, 256 bits)", RenderPath::Cpu,
         "no graphics card", false, false},
        {"--renderer gpu without a device", RendererPreference::Gpu, "", std::nullopt, RenderPath::Gpu, "--renderer gpu",
         false, false},
        {"a named driver without a device", RendererPreference::Auto, "opengl", std::nullopt, RenderPath::Gpu,
         "SDL_RENDER_DRIVER=opengl", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool probed = false;
        // The function notes that it was called, because making a GL context just to ask its name
        // is work that a choice already settled must not cause.
        const RenderChoice choice = ChooseRenderPath(c.preference, c.renderDriver, [&] {
            probed = true;
            return c.gl;
        }, c.device);
        EXPECT_EQ(choice.path, c.path) << choice.reason;
        EXPECT_NE(choice.reason.find(c.why), std::string::npos) << choice.reason;
        EXPECT_EQ(probed, c.probed) << "a GL context is made only when the choice depends on it";
        // The reason can quote the GL's name only if the probe was asked and returned one that is
        // not empty.
        if (c.gl && !c.gl->empty() && c.probed) {
            EXPECT_NE(choice.reason.find(*c.gl), std::string::npos) << "names the GL";
        }
    }
}

TEST(RenderChoice, OnlyTheThreeWordsNameAPreference) {
    EXPECT_EQ(RendererPreferenceNamed("auto"), RendererPreference::Auto);
    EXPECT_EQ(RendererPreferenceNamed("gpu"), RendererPreference::Gpu);
    EXPECT_EQ(RendererPreferenceNamed("cpu"), RendererPreference::Cpu);
    // The match is exact: capitals, a trailing space and SDL's own driver names are all refused. A
    // refused word gives an empty result and does not fall back to Auto, so the caller can tell a
    // mistyped word from a chosen one.
    for (const char* word : {"", "GPU", "software", "opengl", "cpu "}) EXPECT_FALSE(RendererPreferenceNamed(word)) << word;
}
} // namespace
