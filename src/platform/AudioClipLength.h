#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The playing time of a sound file in seconds, read from its header alone: RIFF WAVE (PCM or
// any format with a byte rate) and Ogg Vorbis (from the last page's sample position).
// Throws GameError naming `fileName` when the bytes are neither, or are cut short.
float AudioClipLength(const std::vector<std::uint8_t>& bytes, const std::string& fileName);
