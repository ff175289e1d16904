/*
 * Decides whether the window draws on the graphics card or the processor, and gives a line saying
 * why. ChooseRenderPath goes from the most explicit wish to the costliest question: the
 * preference, the named SDL driver, the device check, and last the GL renderer's name, which
 * IsSoftwareRasteriser judges.
 */
#include "platform/sdl/RenderChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which plain chars above 127 can be.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}
} // namespace

// The match is exact, case included: "GPU" gives nothing.
std::optional<RendererPreference> RendererPreferenceNamed(std::string_view name) {
    if (name == "auto") return RendererPreference::Auto;
    if (name == "gpu") return RendererPreference::Gpu;
    if (name == "cpu") return RendererPreference::Cpu;
    return std::nullopt;
}

const char* RenderPathName(RenderPath path) { return path == RenderPath::Gpu ? "gpu" : "cpu"; }

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Matched anywhere in the lowered name, so these words must stay in lower case. "llvmpipe
    // (LLVM 15.0.6, 256 bits)" matches on its first word.
    static constexpr std::array<std::string_view, 7> Software{
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic", "software renderer"};
    const std::string name = Lowered(glRenderer);
    return std::any_of(Software.begin(), Software.end(),
                       [&name](std::string_view word) { return name.find(word) != std::string::npos; });
}

RenderChoice ChooseRenderPath(RendererPreference preference, std::string_view renderDriver,
                              const std::function<std::optional<std::string>()>& glRenderer, bool graphicsDevice) {
    if (preference == RendererPreference::Cpu) return {RenderPath::Cpu, "asked for with --renderer cpu"};
    if (preference == RendererPreference::Gpu) return {RenderPath::Gpu, "asked for with --renderer gpu"};
    if (!renderDriver.empty()) {
        const std::string named = "SDL_RENDER_DRIVER=" + std::string(renderDriver);
        if (Lowered(renderDriver) == "software") return {RenderPath::Cpu, named + " asks for SDL's software renderer"};
        return {RenderPath::Gpu, named + " names SDL's renderer"};
    }
    // Tested before the probe is called, so no GL context is made just to be turned down.
    if (!graphicsDevice) return {RenderPath::Cpu, "the system shows no graphics card (no /dev/dri, no /dev/nvidia0)"};
    // A missing probe counts as a machine without OpenGL.
    const std::optional<std::string> name = glRenderer ? glRenderer() : std::nullopt;
    if (!name || name->empty()) return {RenderPath::Cpu, "no OpenGL is available"};
    if (IsSoftwareRasteriser(*name)) return {RenderPath::Cpu, "the OpenGL renderer \"" + *name + "\" draws on the processor"};
    return {RenderPath::Gpu, "the OpenGL renderer \"" + *name + "\" is a graphics card"};
}

bool GraphicsDeviceSeen() {
#ifdef __linux__
    std::error_code error;
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}
