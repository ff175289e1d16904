#pragma once
#include <cstdint>

// The browser half of the web back end (guildhall_web.js), as the C++ half calls it.
extern "C" {
void web_canvas_init();
int web_canvas_width();
int web_canvas_height();
void web_begin_frame(int r, int g, int b);
void web_end_frame();
std::uint32_t web_texture_from_rgba(const std::uint8_t* pixels, int width, int height);
// The texture of the packed picture at `file`: empty until the page has fetched and decoded it.
std::uint32_t web_picture_texture(const char* file, int width, int height);
// How many pictures the frames drawn since the last call wanted but did not have yet.
int web_pictures_missed();
void web_texture_release(std::uint32_t id);
// The canvas's measurements of text in a font (face 1: display, else body) at px pixels.
double web_text_width(int face, int bold, int italic, int px, const char* text);
double web_line_skip(int face, int bold, int italic, int px);
// A texture of width x height with the laid-out pieces drawn, lineHeight pixels a line.
std::uint32_t web_text_texture(const char* piecesJson, int face, int px, int lineHeight, int width, int height);
void web_draw_triangles(std::uint32_t texture, const float* positions, const std::uint8_t* colors, int count,
                        const int* indices, int indexCount);
void web_set_clip(int on, float x, float y, float w, float h);
void web_audio_set(int player, const char* path, float volume, float pitch, int loop);
void web_audio_play(int player);
void web_audio_stop(int player);
double web_now();
void web_storage_mount(const char* folder);
void web_storage_flush();
int web_storage_busy();
void web_fonts_load(const char* listJson);
void web_page_started();
void web_frame_time(double milliseconds);
void web_page_failed(const char* message);
}
