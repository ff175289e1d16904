/*
 * Sends each line to the installed sink, or to standard error when there is none. Info, Warning
 * and Error all pass through Write. ScopedLogCapture swaps in its own sink and puts the previous
 * one back, so nested captures must end in reverse order.
 */
#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}
} // namespace

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

std::string Log::Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Backs up while the byte at the cut is a UTF-8 continuation byte. With a limit of 80 and a
    // two-byte character at bytes 79 and 80, the cut moves to 79.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

// lines_ is declared before previous_, so it is already built when the sink goes live.
ScopedLogCapture::ScopedLogCapture()
    : previous_(Log::SetSink([this](LogLevel level, const std::string& text) {
          lines_.push_back({level, text});
      })) {}

ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous_)); }

int ScopedLogCapture::Count(const std::string& needle) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.text.find(needle) != std::string::npos) ++n;
    }
    return n;
}
