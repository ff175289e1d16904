#include "records/JsonText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "records/Utf16Text.h"

namespace {
// The text is looked at sixteen bytes at a time.
constexpr unsigned BLOCK = 16;

// How each byte is written: 0 copied, 1 escaped, 2 the start of a multi-byte character.
constexpr std::array<unsigned char, 256> BYTE_KIND = [] {
    std::array<unsigned char, 256> kind{};
    for (int c = 0; c < 0x20; ++c) kind[static_cast<std::size_t>(c)] = 1;
    kind['"'] = 1;
    kind['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) kind[static_cast<std::size_t>(c)] = 2;
    return kind;
}();

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character starting at p (a byte of 0x80 or more), or 0
// when it is malformed: the rules of Utf8ToUtf16 (no overlong form, no surrogate, nothing
// beyond U+10FFFF).
std::size_t CharacterLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    const auto left = static_cast<std::size_t>(end - p);
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3) return 0;
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return p[1] >= low && p[1] <= high && IsContinuation(p[2]) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4) return 0;
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= low && p[1] <= high && IsContinuation(p[2]) && IsContinuation(p[3]) ? 4 : 0;
    }
    return 0;
}

// The escape of each byte that has one (\" \\ \b \f \n \r \t, the other control characters as
// \u00xx), padded to eight bytes so that it is written with one copy.
struct Escape {
    char text[8];
    unsigned char length;
};
constexpr std::array<Escape, 256> ESCAPES = [] {
    std::array<Escape, 256> escapes{};
    constexpr char hex[] = "0123456789abcdef";
    for (int c = 0; c < 0x20; ++c) {
        escapes[static_cast<std::size_t>(c)] = {{'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]}, 6};
    }
    const auto shortEscape = [&](unsigned char c, char letter) { escapes[c] = {{'\\', letter}, 2}; };
    shortEscape('"', '"');
    shortEscape('\\', '\\');
    shortEscape('\b', 'b');
    shortEscape('\f', 'f');
    shortEscape('\n', 'n');
    shortEscape('\r', 'r');
    shortEscape('\t', 't');
    return escapes;
}();

// Writes the escape of c at w (eight bytes, of which the escape's are kept) and returns the
// position after it.
char* WriteEscape(char* w, unsigned char c) {
    std::memcpy(w, ESCAPES[c].text, 8);
    return w + ESCAPES[c].length;
}

// Bit i set for each byte tmp[i] of the 16 that is not copied as it is: a byte of a multi-byte
// character, a control character, the quote or the backslash. Names, ids, numbers and the
// deck's indentation come in runs of such plain bytes between them.
unsigned SpecialBytes(const unsigned char* block) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    // Compared as signed bytes, those of 0x80 and more are below 0x20 too.
    const __m128i control = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
    const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, backslash))));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < BLOCK; ++i) mask |= static_cast<unsigned>(BYTE_KIND[block[i]] != 0) << i;
    return mask;
#endif
}

// The longest escape is six bytes (\u00xx); a text is written a piece at a time so that the
// room made ahead stays small.
constexpr std::size_t LONGEST_ESCAPE = 6;
constexpr std::size_t PIECE = 1024;
} // namespace

void JsonTextBuffer::Grow(std::size_t count) {
    // Room already allocated is used first; past it the room doubles.
    out_.resize(std::max({written_ + count, 2 * out_.size(), out_.capacity()}));
}

void JsonTextBuffer::String(std::string_view text) {
    if (text.size() <= BLOCK) {
        // Keys, ids and names: most have nothing to escape and are copied in one go.
        unsigned char block[BLOCK] = {};
        std::memcpy(block, text.data(), text.size());
        if ((SpecialBytes(block) & ((1u << text.size()) - 1)) == 0) {
            Room(BLOCK + 2);
            char* const w = out_.data() + written_;
            w[0] = '"';
            std::memcpy(w + 1, block, BLOCK);
            w[1 + text.size()] = '"';
            written_ += text.size() + 2;
            return;
        }
    }
    Put('"');
    StringContent(text);
    Put('"');
}

void JsonTextBuffer::StringContent(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    // One block of the text and room to read sixteen bytes from anywhere in it.
    unsigned char block[2 * BLOCK] = {};
    while (p < end) {
        // Room for every byte escaped, for a character running past the piece's end, and for
        // the sixteen bytes that a block copy writes ahead (an escape writes eight).
        const auto* const pieceEnd = p + std::min<std::size_t>(PIECE, static_cast<std::size_t>(end - p));
        Room(LONGEST_ESCAPE * static_cast<std::size_t>(pieceEnd - p) + BLOCK);
        char* const start = out_.data() + written_;
        char* w = start;
        while (pieceEnd - p >= static_cast<std::ptrdiff_t>(BLOCK)) {
            std::memcpy(block, p, BLOCK);
            unsigned special = SpecialBytes(block);
            std::memcpy(w, block, BLOCK);
            if (special == 0) {
                w += BLOCK;
                p += BLOCK;
                continue;
            }
            // The block is written as it is, then again after each escape from the byte that
            // follows it; done counts the bytes of the block already dealt with.
            unsigned done = 0;
            while (special != 0) {
                const auto at = static_cast<unsigned>(std::countr_zero(special));
                w += at - done;
                const unsigned char c = block[at];
                if (BYTE_KIND[c] == 1) {
                    w = WriteEscape(w, c);
                    done = at + 1;
                } else {
                    const std::size_t length = CharacterLength(p + at, end);
                    if (length == 0) {
                        written_ += static_cast<std::size_t>(w - start);
                        ValidateUtf8(text);  // throws, naming the fault and its position
                        throw std::runtime_error("Malformed text: invalid UTF-8");
                    }
                    std::memcpy(w, p + at, length);
                    w += length;
                    done = at + static_cast<unsigned>(length);
                    if (done >= BLOCK) break;
                }
                special &= ~0u << done;
                std::memcpy(w, block + done, BLOCK);
            }
            if (done < BLOCK) {
                w += BLOCK - done;
                done = BLOCK;
            }
            p += done;
        }
        // The last few bytes of the piece, one at a time.
        while (p < pieceEnd) {
            const unsigned char c = *p;
            const unsigned char kind = BYTE_KIND[c];
            if (kind == 0) {
                *w++ = static_cast<char>(c);
                ++p;
            } else if (kind == 1) {
                w = WriteEscape(w, c);
                ++p;
            } else {
                const std::size_t length = CharacterLength(p, end);
                if (length == 0) {
                    written_ += static_cast<std::size_t>(w - start);
                    ValidateUtf8(text);  // throws, naming the fault and its position
                    throw std::runtime_error("Malformed text: invalid UTF-8");
                }
                std::memcpy(w, p, length);
                w += length;
                p += length;
            }
        }
        written_ += static_cast<std::size_t>(w - start);
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    JsonTextBuffer buffer(out);
    buffer.String(text);
}

std::size_t JsonStringContentLength(std::string_view text) {
    std::size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        length += BYTE_KIND[byte] == 1 ? ESCAPES[byte].length : 1;
    }
    return length;
}
