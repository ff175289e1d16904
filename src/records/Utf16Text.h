#pragma once
#include <string>
#include <string_view>

// The save file's scrambler works on 16-bit text units, so the UTF-8 text of the file is
// turned into UTF-16 and back. Both directions are strict: malformed input (a stray
// continuation byte, an overlong form, an encoded surrogate, a lone surrogate) throws
// std::runtime_error with a description instead of being patched over.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Throws std::runtime_error, as Utf8ToUtf16 would, when text is not valid UTF-8.
void ValidateUtf8(std::string_view text);
