/*
 * Converts text between UTF-8 and UTF-16 and checks UTF-8 without keeping a converted copy. The
 * check steps over ASCII itself and passes every other run of bytes to the decoder, so the rules
 * for valid sequences live in one place. Faults in either direction end in one helper that throws,
 * so no partial result is returned.
 */
#include "records/Utf16Text.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {
// The position counts bytes when decoding UTF-8 and 16-bit units when encoding from UTF-16.
[[noreturn]] void Malformed(const char* what, size_t at) {
    throw std::runtime_error(std::string("Malformed text: ") + what + " at position " + std::to_string(at));
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
} // namespace

void ValidateUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // Plain ASCII, eight bytes at a time: almost all of a save file.
        while (i + 8 <= n) {
            std::uint64_t block;
            // Copied rather than read through a cast pointer, since the text may start at an
            // unaligned address.
            std::memcpy(&block, text.data() + i, 8);
            // The mask tests the top bit of all eight bytes at once, so byte order does not
            // matter. On a hit, the single steps below walk up to the byte that caused it.
            if (block & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // Find the end of the non-ASCII run and let the strict decoder judge it.
        size_t end = i;
        while (end < n && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
        // Called only for its exception. Every byte of a multi-byte sequence has its top bit set,
        // so cutting at ASCII never splits a valid one.
        Utf8ToUtf16(text.substr(i, end - i));
        i = end;
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        // Lowest code point that needs this length; C0 80 decodes to 0, below 0x80, and is refused
        // as overlong.
        std::uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
            smallest = 0x10000;
        } else {
            Malformed("invalid UTF-8 lead byte", i);
        }
        // The bytes left include the lead, so they must exceed extra. Tested first, because the
        // loop below reads that far ahead.
        if (n - i <= static_cast<size_t>(extra)) Malformed("truncated UTF-8 sequence", i);
        for (int k = 1; k <= extra; ++k) {
            const auto byte = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if (!IsContinuation(byte)) Malformed("invalid UTF-8 continuation byte", i + static_cast<size_t>(k));
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (byte & 0x3F);
        }
        if (code < smallest) Malformed("overlong UTF-8 sequence", i);
        if (code >= 0xD800 && code <= 0xDFFF) Malformed("UTF-8 encoded surrogate", i);
        if (code > 0x10FFFF) Malformed("code point beyond U+10FFFF", i);
        if (code >= 0x10000) {
            // The remaining 20 bits split into two halves of ten: 0x1F600 becomes 0xF600, giving
            // D83D and DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        std::uint32_t code = utf16[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= n || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) Malformed("lone high surrogate", i);
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint32_t>(utf16[i + 1]) - 0xDC00);
            // Steps over the low half just used, which would otherwise be reported as a lone
            // surrogate on the next round.
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            Malformed("lone low surrogate", i);
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}
