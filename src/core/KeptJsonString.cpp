#include "core/KeptJsonString.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "records/JsonText.h"

namespace {
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many leading bytes a and b share, compared a block at a time.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
    constexpr std::size_t BLOCK = 256;
    const std::size_t most = std::min(a.size(), b.size());
    std::size_t at = 0;
    while (at + BLOCK <= most && std::memcmp(a.data() + at, b.data() + at, BLOCK) == 0) at += BLOCK;
    while (at < most && a[at] == b[at]) ++at;
    return at;
}

// How many trailing bytes a and b share, at most `most`.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t most) {
    constexpr std::size_t BLOCK = 256;
    std::size_t length = 0;
    while (length + BLOCK <= most &&
           std::memcmp(a.data() + a.size() - length - BLOCK, b.data() + b.size() - length - BLOCK, BLOCK) == 0) {
        length += BLOCK;
    }
    while (length < most && a[a.size() - length - 1] == b[b.size() - length - 1]) ++length;
    return length;
}
} // namespace

std::size_t KeptJsonString::EscapedAt(std::size_t at) const {
    auto mark = std::upper_bound(marks_.begin(), marks_.end(), at, [](std::size_t raw, const Mark& m) { return raw < m.raw; });
    --mark;  // the first mark is at 0
    return mark->escaped + JsonStringContentLength(std::string_view(raw_).substr(mark->raw, at - mark->raw));
}

void KeptJsonString::Update(const std::string& text) {
    if (known_ && text == raw_) return;
    // The stretch that differs: text[begin, newEnd) in place of raw_[begin, oldEnd), both cut
    // at whole characters so that the stretch is escaped as it would be within the whole.
    std::size_t begin = 0, suffix = 0;
    if (known_) {
        begin = CommonPrefix(raw_, text);
        while (begin > 0 && ((begin < text.size() && IsContinuation(text[begin])) ||
                             (begin < raw_.size() && IsContinuation(raw_[begin])))) {
            --begin;
        }
        suffix = CommonSuffix(raw_, text, std::min(raw_.size(), text.size()) - begin);
        while (suffix > 0 && (IsContinuation(text[text.size() - suffix]) || IsContinuation(raw_[raw_.size() - suffix]))) {
            --suffix;
        }
    }
    const std::size_t oldEnd = known_ ? raw_.size() - suffix : 0;
    const std::size_t newEnd = text.size() - suffix;
    const std::size_t escapedBegin = known_ ? EscapedAt(begin) : 0;
    const std::size_t escapedOldEnd = known_ ? EscapedAt(oldEnd) : 0;

    // The new stretch, escaped a mark's spacing at a time so that it gets its marks.
    std::string middle;
    std::vector<Mark> middleMarks;
    {
        JsonTextBuffer out(middle);
        std::size_t at = begin;
        while (at < newEnd) {
            std::size_t end = std::min(newEnd, at + MARK_SPACING);
            while (end < newEnd && IsContinuation(text[end])) ++end;
            out.StringContent(std::string_view(text).substr(at, end - at));  // raises for text that is not UTF-8
            at = end;
            if (at < newEnd) middleMarks.push_back({at, 0});
        }
    }
    // The escaped offsets of the new marks, from the stretch's start.
    {
        std::size_t raw = begin, escaped = escapedBegin;
        for (Mark& mark : middleMarks) {
            escaped += JsonStringContentLength(std::string_view(text).substr(raw, mark.raw - raw));
            raw = mark.raw;
            mark.escaped = escaped;
        }
    }

    std::vector<Mark> marks;
    marks.reserve(marks_.size() + middleMarks.size());
    for (const Mark& mark : marks_) {
        if (mark.raw <= begin) marks.push_back(mark);
    }
    marks.insert(marks.end(), middleMarks.begin(), middleMarks.end());
    if (known_) {
        const std::size_t escapedNewEnd = escapedBegin + middle.size();
        for (const Mark& mark : marks_) {
            // Marks in the common end move with it; those in the old stretch are gone.
            if (mark.raw > begin && mark.raw >= oldEnd) {
                marks.push_back({mark.raw - oldEnd + newEnd, mark.escaped - escapedOldEnd + escapedNewEnd});
            }
        }
    }

    // Only the stretch is replaced: a record added at the end moves nothing.
    const bool wasKnown = known_;
    known_ = false;  // stays so if a replacement below runs out of memory
    if (wasKnown) {
        raw_.replace(begin, oldEnd - begin, text, begin, newEnd - begin);
        escaped_.replace(escapedBegin, escapedOldEnd - escapedBegin, middle);
    } else {
        raw_ = text;
        escaped_ = std::move(middle);
    }
    marks_ = std::move(marks);
    known_ = true;
}

void KeptJsonString::AppendTo(std::string& out, const std::string& text) {
    Update(text);
    out += '"';
    out += escaped_;
    out += '"';
}
