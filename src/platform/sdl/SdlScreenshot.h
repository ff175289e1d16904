#pragma once
#include <filesystem>

struct SDL_Renderer;

// Reads what the renderer has drawn so far and writes it as a PNG file.
// Throws std::runtime_error when the pixels cannot be read or the file cannot be written.
void SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file);
