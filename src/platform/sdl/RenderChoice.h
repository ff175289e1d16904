#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How the window draws: on the graphics card through SDL's accelerated renderer, or on the
// processor by our own fill straight into the window's pixels.
enum class RenderPath { Gpu, Cpu };

// What the player (or `--renderer`) asks for: the window's own pick, or one path outright.
enum class RendererPreference { Auto, Gpu, Cpu };

// "auto", "gpu" or "cpu"; nothing for any other word.
std::optional<RendererPreference> RendererPreferenceNamed(std::string_view name);
const char* RenderPathName(RenderPath path);

// True for a GL whose "graphics card" is itself a program on the processor (Mesa's llvmpipe,
// softpipe and swrast, SwiftShader, Windows' GDI Generic, Apple's software renderer): drawing
// through it only adds a texture round trip to what our fill does anyway.
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct RenderChoice {
    RenderPath path = RenderPath::Cpu;
    // One line on why, for the log: "the OpenGL renderer "llvmpipe (LLVM 15.0.6, 256 bits)" draws on the processor".
    std::string reason;
};

// The window's renderer. `renderDriver` is SDL_RENDER_DRIVER when set (a developer naming
// SDL's driver outright), `glRenderer` asks a probe context for the name of the GL renderer
// (glGetString(GL_RENDERER)), nothing when the machine has no GL at all; it is asked only when
// the choice depends on it. `graphicsDevice` is false where the system shows no graphics card's
// device at all (Linux without /dev/dri or /dev/nvidia0): any GL there is a software one, and
// making a context only to hear so costs a tenth of a second of the launch.
RenderChoice ChooseRenderPath(RendererPreference preference, std::string_view renderDriver,
                              const std::function<std::optional<std::string>()>& glRenderer,
                              bool graphicsDevice = true);

// Whether this system shows a graphics card's device (always on systems where we cannot tell).
bool GraphicsDeviceSeen();
