/*
 * Works out a sound's playing time from its raw bytes without decoding any audio. AudioClipLength
 * picks a parser by the leading tags: the WAV one divides the data size by the byte rate, the Ogg
 * one divides the last sample position by the sample rate. Bytes that fit neither lead to a
 * GameError carrying the file name.
 */
#include "platform/AudioClipLength.h"

#include <cstring>

#include "platform/GameError.h"

namespace {
// Little-endian, as both formats store their numbers. There is no bounds check here, so callers
// first make sure that the bytes exist.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

std::uint64_t Le64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint64_t{Le32(b, at)} | (std::uint64_t{Le32(b, at + 4)} << 32);
}

bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

float WavLength(const std::vector<std::uint8_t>& b, const std::string& name) {
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Le32(b, at + 4);
        const std::size_t body = at + 8;
        if (TagAt(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) break;
            byteRate = Le32(b, body + 8);
        } else if (TagAt(b, at, "data")) {
            // The byte rate comes from the fmt chunk, so data found before it cannot be timed;
            // leaving the loop ends in the throw.
            if (byteRate == 0) break;
            // A streamed file may leave the size unset; count what is really there.
            const std::size_t available = b.size() - body;
            const std::size_t dataSize = std::min<std::size_t>(size, available);
            return static_cast<float>(static_cast<double>(dataSize) / byteRate);
        }
        at = body + size + (size & 1u); // chunks are padded to an even length
    }
    throw GameError("Unreadable WAV sound file: " + name);
}

float OggVorbisLength(const std::vector<std::uint8_t>& b, const std::string& name) {
    // The first page holds the identification header: 0x01 "vorbis", version, channels, rate.
    if (b.size() < 28) throw GameError("Unreadable Ogg sound file: " + name);
    const std::size_t segments = b[26];
    // The page header is 27 bytes, the last being the number of segment table entries that follow,
    // so with 1 entry the packet starts at 28.
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 0x01 || !TagAt(b, packet + 1, "vorbis")) {
        throw GameError("Unsupported Ogg sound file (not Vorbis): " + name);
    }
    const std::uint32_t rate = Le32(b, packet + 12);
    if (rate == 0) throw GameError("Unreadable Ogg sound file: " + name);
    // The last page's granule position is the number of samples in the stream.
    for (std::size_t at = b.size() - 14; at > 0; --at) {
        if (TagAt(b, at, "OggS")) {
            const std::uint64_t samples = Le64(b, at + 6);
            // All bits set means that no packet ends on this page, so the search goes on towards
            // the page before.
            if (samples == ~std::uint64_t{0}) continue;
            // 96000 samples at a rate of 48000 give 2 seconds.
            return static_cast<float>(static_cast<double>(samples) / rate);
        }
    }
    throw GameError("Unreadable Ogg sound file: " + name);
}
} // namespace

float AudioClipLength(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
    if (TagAt(bytes, 0, "RIFF") && TagAt(bytes, 8, "WAVE")) return WavLength(bytes, fileName);
    if (TagAt(bytes, 0, "OggS")) return OggVorbisLength(bytes, fileName);
    throw GameError("Unsupported sound file: " + fileName);
}
