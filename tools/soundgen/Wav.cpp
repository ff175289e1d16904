/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * out in one go. The header fields and samples all pass through the same little-endian helpers, so
 * the bytes do not depend on the host's byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>((v >> 8) & 0xFFu));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFFu);
    PutU16(out, v >> 16);
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate, int channels) {
    constexpr std::uint32_t kBytesPerSample = 2;
    // The sample count already covers both channels, so it is not multiplied by channels again.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto count = static_cast<std::uint32_t>(channels);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    PutU32(bytes, 16);  // size of the format block
    PutU16(bytes, 1);   // integer PCM
    PutU16(bytes, count);
    PutU32(bytes, rate);
    PutU32(bytes, rate * kBytesPerSample * count);  // bytes per second
    PutU16(bytes, kBytesPerSample * count);         // bytes per frame
    PutU16(bytes, 16);                      // bits per sample
    bytes += "data";
    PutU32(bytes, dataBytes);
    for (float s : samples) {
        // Clamping comes before the conversion, as a larger value would not fit 16 bits. Scaling
        // by 32767 maps -1 to -32767 and 0.5 to 16384.
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutU16(bytes, static_cast<std::uint16_t>(value));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it is caught here too.
    if (!file) {
        throw std::runtime_error("Unable to write sound file " + path.string());
    }
}

}  // namespace soundgen
