#pragma once
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// JSON text appended to the end of a string, written through a pointer into room made ahead
// instead of one capacity check per character: the record texts and the save file are
// almost all short pieces, and the checks would cost more than the copying.
//
// The strings are escaped exactly as the save file's texts have always been written: the
// quote, the backslash and the control characters below U+0020 are escaped (\b \f \n \r \t,
// the others as \u00xx), everything else is copied as it is. Text that is not valid UTF-8 is
// refused with std::runtime_error (see ValidateUtf8), because the file must always read back.
class JsonTextBuffer {
public:
    // Appends to out; out holds exactly what was written once the buffer is gone (part of
    // the text if a write raised).
    explicit JsonTextBuffer(std::string& out) : out_(out), written_(out.size()) {}
    ~JsonTextBuffer() { out_.resize(written_); }
    JsonTextBuffer(const JsonTextBuffer&) = delete;
    JsonTextBuffer& operator=(const JsonTextBuffer&) = delete;

    void Put(char c) {
        Room(1);
        out_[written_++] = c;
    }
    // Text copied as it is.
    void Raw(std::string_view text) {
        Room(text.size());
        text.copy(out_.data() + written_, text.size());
        written_ += text.size();
    }
    void Spaces(std::size_t count) {
        Room(count);
        std::memset(out_.data() + written_, ' ', count);
        written_ += count;
    }
    template <class Integer>
    void Number(Integer number) {
        Room(24);
        char* at = out_.data() + written_;
        written_ += static_cast<std::size_t>(std::to_chars(at, at + 24, number).ptr - at);
    }
    // The text as a JSON string, quotes included.
    void String(std::string_view text);
    // The same without the quotes: what stands between them.
    void StringContent(std::string_view text);

private:
    void Room(std::size_t count) {
        if (out_.size() - written_ < count) Grow(count);
    }
    void Grow(std::size_t count);

    std::string& out_;
    std::size_t written_;  // out_ beyond this is room made ahead, not text
};

// Appends text to out as a JSON string (see JsonTextBuffer::String).
void AppendJsonString(std::string& out, std::string_view text);

// How many bytes text takes between the quotes of its JSON string (see JsonTextBuffer::String).
std::size_t JsonStringContentLength(std::string_view text);
