#pragma once
// Writing a sound to disk as a 16-bit PCM WAV file, mono or with interleaved channels.
#include <filesystem>
#include <vector>

namespace soundgen {

// Writes samples in [-1, 1] (anything beyond is clamped) as 16-bit PCM; with two channels the
// samples are left and right in turn. Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate, int channels = 1);

}  // namespace soundgen
